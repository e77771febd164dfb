// TStaticArray<T>: a result array that grows by a fixed step, so a query collecting many results
// reallocates once per step rather than once per result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace norvex {

template <typename T>
class TStaticArray {
 public:
  explicit TStaticArray(int64_t Capacity) : FCapacity(Capacity > 0 ? Capacity : 1) { Clear(); }

  void Clear() {
    FLength = 0;
    Data.clear();
    Data.resize(static_cast<size_t>(FCapacity));
  }

  void Add(const T& Value) {
    if (FLength == static_cast<int64_t>(Data.size()))
      Data.resize(Data.size() + static_cast<size_t>(FCapacity));
    Data[static_cast<size_t>(FLength++)] = Value;
  }

  int64_t Length() const noexcept { return FLength; }
  int64_t Capacity() const noexcept { return FCapacity; }

  std::vector<T> ToArray() const {
    return std::vector<T>(Data.begin(), Data.begin() + static_cast<std::ptrdiff_t>(FLength));
  }
  std::vector<T> ToInverseArray() const {
    return std::vector<T>(Data.rbegin() + static_cast<std::ptrdiff_t>(Data.size()) -
                              static_cast<std::ptrdiff_t>(FLength),
                          Data.rend());
  }

  // Slots in use first; the rest are default values never read.
  std::vector<T> Data;

 private:
  int64_t FLength = 0;
  int64_t FCapacity;
};

}  // namespace norvex
