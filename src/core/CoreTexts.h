// The core's user-facing texts, in English until the text table of the screens exists.
#pragma once

namespace norvex::texts {

inline constexpr const char* kRemoveStorage = "Remove the storage?";  // 245
inline constexpr const char* kChainWillBeDeleted =
    "The blockchain will be deleted and loaded again when the program starts";  // 301
inline constexpr const char* kVersionNotAllowed =
    "The current version of the program does not allow you to work in this network. To continue "
    "working, update the program.";                                                           // 448
inline constexpr const char* kYouWillBeCharged = "You will be charged";                       // 389
inline constexpr const char* kShortPIN = "PIN shorter than 4 digits";                         // 413
inline constexpr const char* kUnknownFileFormat = "Unknown file format";                      // 539
inline constexpr const char* kUnknownDataFormat = "Unknown data format";                      // 540
inline constexpr const char* kMinimumStake = "A minimum balance of %s is required to stake";  // 616
inline constexpr const char* kInsufficientFunds = "Insufficient funds";                       // 417
inline constexpr const char* kWrongAmount = "Wrong amount";                                   // 418
inline constexpr const char* kCannotStartServer = "Cannot start server.";                     // 450
inline constexpr const char* kRestartApplication = "Restart application";                     // 534
inline constexpr const char* kWrongPassword = "Wrong password";                               // 544
inline constexpr const char* kEmptyPassword = "Empty password";                               // 545
inline constexpr const char* kWrongEmail = "Wrong email";                                     // 546
inline constexpr const char* kDifferentPasswords = "Different passwords";                     // 547

inline constexpr const char* kPrivateKeyInactive = "Private key inactive";  // 220
inline constexpr const char* kNoAccountData =
    "Sorry, could not find the data about existing accounts";  // 277
inline constexpr const char* kPrivateKeyChanged =
    "The private key has been changed for the account.";                      // 308
inline constexpr const char* kKeyDecryptionError = "Key decryption error";    // 541
inline constexpr const char* kAccountAlreadyExist = "Account already exist";  // 1008
inline constexpr const char* kRemoteServerError = "Remote server error";      // 1009
// The recipient of a light transfer comes from a remote node's plain-HTTP answer, so the user
// sees the account it resolved to before anything is signed.
inline constexpr const char* kConfirmLightTransfer = "Send %s %s to account %s?";

inline constexpr const char* kFileNotFound = "File not found";                        // 254
inline constexpr const char* kTokenFileMustBeDefined = "Token file must be defined";  // 955
inline constexpr const char* kTitleMustBeNotEmpty = "Title must be not empty";        // 956
inline constexpr const char* kWrongRoyalty = "Wrong royalty";                         // 957
inline constexpr const char* kWrongSupply = "Wrong supply";                           // 958
inline constexpr const char* kInvalidURI = "Invalid URI";                             // 959

}  // namespace norvex::texts
