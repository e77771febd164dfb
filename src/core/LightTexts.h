// The texts of the light-mode operations, in English until the text table of the screens exists.
#pragma once

namespace norvex::texts {

inline constexpr const char* kPrivateKeyInactive = "Private key inactive";  // 220
inline constexpr const char* kNoAccountData =
    "Sorry, could not find the data about existing accounts";  // 277
inline constexpr const char* kPrivateKeyChanged =
    "The private key has been changed for the account.";                      // 308
inline constexpr const char* kUnknownDataFormat = "Unknown data format";      // 540
inline constexpr const char* kKeyDecryptionError = "Key decryption error";    // 541
inline constexpr const char* kAccountAlreadyExist = "Account already exist";  // 1008
inline constexpr const char* kRemoteServerError = "Remote server error";      // 1009
// The recipient of a light transfer comes from a remote node's plain-HTTP answer, so the user
// sees the account it resolved to before anything is signed.
inline constexpr const char* kConfirmLightTransfer = "Send %s %s to account %s?";

}  // namespace norvex::texts
