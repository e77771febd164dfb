// The small persistent key/value store of a network: one file per key in its "values" folder.
//
// A value file holds the value's bytes only (UTF-8 text, or the raw little-endian bytes of a
// fixed-size value). Writes are atomic: a temporary file in the same folder, fsync, rename.
// Files are private to the user (mode 0600): some keys hold tokens and secrets.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace norvex {

class TValuesStorage {
 public:
  // Sets the folder; creates and reads nothing.
  void Open(const std::string& valuesPath) { FValuesPath = valuesPath; }
  const std::string& ValuesPath() const noexcept { return FValuesPath; }

  // Writes the whole content of the key's file, creating the folder when missing.
  void Save(const std::string& uniqueName, const std::vector<uint8_t>& bytes) const;
  // The file's content, or empty when there is no such file.
  std::vector<uint8_t> Get(const std::string& uniqueName) const;

  void SetValue(const std::string& key, const std::string& value) const;
  void SetValue(const std::string& key, const char* value) const {
    SetValue(key, std::string(value));
  }
  template <typename T>
  requires std::is_trivially_copyable_v<T>
  void SetValue(const std::string& key, const T& value) const {
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    Save(key, bytes);
  }

  // Text: the file's UTF-8 text, empty when missing. Fixed-size: the value from the file's first
  // bytes, zero when missing; a shorter file fills only the bytes it has (the rest stay zero).
  template <typename T>
  T GetValue(const std::string& key) const {
    const std::vector<uint8_t> bytes = Get(key);
    if constexpr (std::is_same_v<T, std::string>) {
      return std::string(bytes.begin(), bytes.end());
    } else {
      static_assert(std::is_trivially_copyable_v<T>);
      T value{};
      if (!bytes.empty())
        std::memcpy(&value, bytes.data(), bytes.size() < sizeof(T) ? bytes.size() : sizeof(T));
      return value;
    }
  }

 private:
  std::string FilePath(const std::string& uniqueName) const;

  std::string FValuesPath;
};

bool IsMainnet(const std::string& networkName);

}  // namespace norvex
