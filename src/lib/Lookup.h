// Membership tests and lookups in parallel arrays. Texts compare ignoring the case of the
// letters a to z only; every other character must be equal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace norvex {

constexpr bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The first index whose item equals the text, -1 when none. Items: any range of texts.
template <typename Range>
int IndexOfText(std::string_view text, const Range& items) {
  int index = 0;
  for (const auto& item : items) {
    if (SameTextAscii(text, item)) return index;
    ++index;
  }
  return -1;
}

inline bool InArray(std::string_view text, std::initializer_list<std::string_view> items) {
  return IndexOfText(text, items) != -1;
}

inline bool InArrayInt64(int64_t value, std::initializer_list<int64_t> items) {
  for (const int64_t item : items)
    if (item == value) return true;
  return false;
}

// The value at the key's index in `keys`; false (value untouched) when the key is missing or
// `values` has no element at that index.
template <typename Keys, typename T>
bool TryLookup(std::string_view key, const Keys& keys, std::span<const T> values, T& value) {
  const int index = IndexOfText(key, keys);
  if (index < 0 || static_cast<size_t>(index) >= values.size()) return false;
  value = values[static_cast<size_t>(index)];
  return true;
}

template <typename Keys>
bool TryLookupFloat(std::string_view key, const Keys& keys, std::span<const long double> values,
                    long double& value) {
  return TryLookup(key, keys, values, value);
}

template <typename Keys>
long double LookupFloat(std::string_view key, const Keys& keys, std::span<const long double> values,
                        long double defaultValue) {
  TryLookup(key, keys, values, defaultValue);
  return defaultValue;
}

template <typename Keys>
bool TryLookupInteger(std::string_view key, const Keys& keys, std::span<const int32_t> values,
                      int32_t& value) {
  return TryLookup(key, keys, values, value);
}

template <typename Keys>
int32_t LookupInteger(std::string_view key, const Keys& keys, std::span<const int32_t> values,
                      int32_t defaultValue) {
  TryLookup(key, keys, values, defaultValue);
  return defaultValue;
}

}  // namespace norvex
