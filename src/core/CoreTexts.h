// The core's user-facing texts: ids of the text table (GetText), and the few of the core's own.
#pragma once

#include <cstdint>

namespace norvex::texts {

inline constexpr int32_t kRemoveStorage = 245;
inline constexpr int32_t kChainWillBeDeleted = 301;
inline constexpr int32_t kVersionNotAllowed = 448;
inline constexpr int32_t kYouWillBeCharged = 389;
inline constexpr int32_t kShortPIN = 413;
inline constexpr int32_t kUnknownFileFormat = 539;
inline constexpr int32_t kUnknownDataFormat = 540;
inline constexpr int32_t kMinimumStake = 616;
inline constexpr int32_t kInsufficientFunds = 417;
inline constexpr int32_t kWrongAmount = 418;
inline constexpr int32_t kCannotStartServer = 450;
inline constexpr int32_t kRestartApplication = 534;
inline constexpr int32_t kWrongPassword = 544;
inline constexpr int32_t kEmptyPassword = 545;
inline constexpr int32_t kWrongEmail = 546;
inline constexpr int32_t kDifferentPasswords = 547;

inline constexpr int32_t kPrivateKeyInactive = 220;
inline constexpr int32_t kNoAccountData = 277;
inline constexpr int32_t kPrivateKeyChanged = 308;
inline constexpr int32_t kKeyDecryptionError = 541;
inline constexpr int32_t kAccountAlreadyExist = 1008;
inline constexpr int32_t kRemoteServerError = 1009;
// The recipient of a light transfer comes from a remote node's plain-HTTP answer, so the user
// sees the account it resolved to before anything is signed.
inline constexpr const char* kConfirmLightTransfer = "Send %s %s to account %s?";

inline constexpr int32_t kFileNotFound = 254;
inline constexpr int32_t kTokenFileMustBeDefined = 955;
inline constexpr int32_t kTitleMustBeNotEmpty = 956;
inline constexpr int32_t kWrongRoyalty = 957;
inline constexpr int32_t kWrongSupply = 958;
inline constexpr int32_t kInvalidURI = 959;

}  // namespace norvex::texts
