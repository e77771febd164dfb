// Text helpers of the NFT views: item captions, property text and marketplace addresses, and
// the preview file types a forge accepts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace norvex {

// In this order; ".pdf" is listed twice.
inline constexpr std::array<std::string_view, 28> kNftPromoFileTypes = {
    ".mp3",  ".wav", ".mp4",  ".webm", ".jpg", ".jpeg", ".png", ".webp", ".gif", ".doc",
    ".docx", ".xls", ".xlsx", ".pdf",  ".txt", ".rar",  ".zip", ".tar",  ".pdf", ".sketch",
    ".svg",  ".ai",  ".eps",  ".cdr",  ".stl", ".obj",  ".stp", ".step"};

// Extension with its dot, compared without regard to case.
bool IsNftPromoFileType(std::string_view Extension);

// The NFT's name, with " #" and the number when the NFT has two or more items.
std::string NftItemCaption(const std::string& Name, uint64_t TotalSupply, uint64_t ItemNumber);

// "label: value" pairs joined by ", ". Keys is a JSON object of key -> label, or labels separated
// by "," for the keys "a", "b", ...; Values is a JSON object of key -> value. Text that is not
// JSON gives an empty result instead of an error.
std::string NftPropertyText(const std::string& Keys, const std::string& Values);

// S holds "://".
bool IsFullAddress(std::string_view S);
// Base and Path with one "/" between them when neither brings it.
std::string JoinAddress(const std::string& Base, const std::string& Path);
// A bid's reference as an address: full addresses stay, paths go under the marketplace base.
std::string MarketplaceAddress(const std::string& Base, const std::string& Ref);

// The extension of a file name: the last "." and what follows, "" without one.
std::string NftFileExtension(const std::string& FileName);

}  // namespace norvex
