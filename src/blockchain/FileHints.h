// Whole-file passes over chain files: read-ahead hints, and a plain sequential reader for checks
// that run beside the chain objects (which hold their files while they validate them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace norvex {

// Asks the kernel to start reading the file from Offset to its end; never fails.
void PrefetchFile(const std::string& FileName, int64_t Offset = 0) noexcept;

// Calls Fn(record bytes) for every whole record of a dense chain file, in order, reading large
// blocks. File errors raise EInOutError.
void ForEachRecord(const std::string& FileName, size_t BlockSize,
                   const std::function<void(const uint8_t* Record)>& Fn);

}  // namespace norvex
