/*
 * Packs typed byte blocks into one buffer and reads them back. A header with the package count
 * comes first, then each package as size, type and data. WriteHeader must run before WritePackage,
 * because it clears the buffer, and its count must match the packages that follow, because reading
 * goes by it.
 */
#include "net/NetStream.h"

#include <cstring>

namespace norvex {
namespace {

// Low byte first on any host: 258 becomes 2, 1, 0, 0.
void AppendInt32(std::vector<uint8_t>& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

int32_t ReadInt32(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<int32_t>(v);
}

}  // namespace

void TNetStream::WriteHeader(int32_t packagesCount) {
  FBytes.clear();
  AppendInt32(FBytes, packagesCount);
  // Zeros fill the header up to kHeaderSize, where reading expects the first package.
  FBytes.insert(FBytes.end(), kHeaderSize - 4, 0);
}

void TNetStream::WritePackage(int32_t size, int32_t typ, const void* obj) {
  AppendInt32(FBytes, size);
  AppendInt32(FBytes, typ);
  // With size 0 the pointer is not touched, so it may be null.
  if (size > 0) {
    const auto* p = static_cast<const uint8_t*>(obj);
    FBytes.insert(FBytes.end(), p, p + size);
  }
}

void TNetStream::WritePackage(int32_t typ, const std::vector<uint8_t>& obj) {
  WritePackage(static_cast<int32_t>(obj.size()), typ, obj.data());
}

// Appends to the caller's list without clearing it. With a count of 5 and two readable packages,
// it adds those two and then up to three default ones, capped by kMaxMissingPackages.
void TNetStream::ReadPackages(TPackages& packages) const {
  // A header that cannot be read in full counts as zero.
  if (FBytes.size() < kHeaderSize) return;
  const int32_t qt = ReadInt32(FBytes.data());
  if (qt <= 0) return;
  std::size_t pos = kHeaderSize;
  std::size_t missing = 0;
  bool damaged = false;
  for (int32_t i = 0; i < qt; ++i) {
    if (!damaged) {
      const std::size_t left = FBytes.size() - pos;
      if (left >= kPackageHeaderSize) {
        const int32_t size = ReadInt32(FBytes.data() + pos);
        const int32_t typ = ReadInt32(FBytes.data() + pos + 4);
        // Negative sizes are refused before the cast, which would make them huge; the limit keeps
        // pos within the buffer.
        if (size >= 0 && static_cast<std::size_t>(size) <= left - kPackageHeaderSize) {
          const uint8_t* data = FBytes.data() + pos + kPackageHeaderSize;
          packages.push_back(TPackage{typ, std::vector<uint8_t>(data, data + size)});
          pos += kPackageHeaderSize + static_cast<std::size_t>(size);
          continue;
        }
      }
      // Without a usable size the next package cannot be located, so parsing does not resume.
      damaged = true;
    }
    if (missing++ == kMaxMissingPackages) return;
    packages.push_back(TPackage{});
  }
}

TPackages TNetStream::ReadPackages() const {
  TPackages packages;
  ReadPackages(packages);
  return packages;
}

std::vector<uint8_t> StringToBytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string BytesToString(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TNetStream CreatePackageStream(const void* data, int32_t dataSize, int32_t dataType) {
  TNetStream stream;
  stream.WriteHeader(1);
  stream.WritePackage(dataSize, dataType, data);
  return stream;
}

TNetStream CreatePackageStream(const std::vector<uint8_t>& data, int32_t dataType) {
  return CreatePackageStream(data.data(), static_cast<int32_t>(data.size()), dataType);
}

TNetStream CreatePackageStream(const std::string& data, int32_t dataType) {
  return CreatePackageStream(data.data(), static_cast<int32_t>(data.size()), dataType);
}

}  // namespace norvex
