// The body of one framed message: a 13-byte header and packages, each a typed block of bytes.
//
// Header: qt (int32 LE, the package count) and 9 reserved zero bytes. Package: size (int32 LE),
// typ (int32 LE), then size bytes of data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace norvex {

struct TPackage {
  int32_t typ = 0;
  std::vector<uint8_t> obj;

  bool operator==(const TPackage&) const = default;
};

using TPackages = std::vector<TPackage>;

class TNetStream {
 public:
  static constexpr std::size_t kHeaderSize = 13;
  static constexpr std::size_t kPackageHeaderSize = 8;
  // Empty packages that stand for a damaged body's missing ones; the list stops growing here so a
  // forged count cannot exhaust memory. Packages actually present are always read.
  static constexpr std::size_t kMaxMissingPackages = 1 << 12;

  TNetStream() = default;
  explicit TNetStream(std::vector<uint8_t> bytes) : FBytes(std::move(bytes)) {}

  // Starts the body anew with the header.
  void WriteHeader(int32_t packagesCount);
  void WritePackage(int32_t size, int32_t typ, const void* obj);
  void WritePackage(int32_t typ, const std::vector<uint8_t>& obj);

  // Appends the body's packages in wire order. A package that cannot be read in full, or whose
  // size is negative, and every one after it, comes out empty (typ 0, no data).
  void ReadPackages(TPackages& packages) const;
  TPackages ReadPackages() const;

  void Assign(const uint8_t* data, std::size_t size) { FBytes.assign(data, data + size); }
  void Clear() { FBytes.clear(); }
  const std::vector<uint8_t>& Bytes() const { return FBytes; }
  std::size_t Size() const { return FBytes.size(); }

 private:
  std::vector<uint8_t> FBytes;
};

// Text payloads travel as their UTF-8 bytes, with no terminator or length of their own.
std::vector<uint8_t> StringToBytes(const std::string& text);
std::string BytesToString(const std::vector<uint8_t>& bytes);

// A body with the header (qt = 1) and one package.
TNetStream CreatePackageStream(const void* data, int32_t dataSize, int32_t dataType);
TNetStream CreatePackageStream(const std::vector<uint8_t>& data, int32_t dataType);
TNetStream CreatePackageStream(const std::string& data, int32_t dataType);

}  // namespace norvex
