// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <sys/types.h>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace norvex {

// Writes the bytes to a temporary file beside the target, syncs it, renames it over the target
// and syncs the folder: a reader sees the old content or the new, never a part. Raises
// EInOutError on failure and leaves no temporary file behind.
void WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, mode_t mode = 0644);

// Reads the whole file into bytes. False when the file does not exist; raises
// EInOutError on any other failure.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace norvex
