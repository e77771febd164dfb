// A new content for an existing file, written beside it and moved over it in one rename: a
// crash leaves the old file or the new one, never a half-written mix.
#pragma once

#include <cstddef>
#include <string>

#include "lib/PosixFile.h"

namespace norvex {

class TReplacementFile {
 public:
  // Creates (or truncates) Target + ".new". Raises EInOutError on failure.
  explicit TReplacementFile(std::string Target);
  // Removes the temporary file unless Commit succeeded.
  ~TReplacementFile();
  TReplacementFile(const TReplacementFile&) = delete;
  TReplacementFile& operator=(const TReplacementFile&) = delete;

  void Append(const void* Bytes, size_t Size);
  // Syncs the new content, renames it over the target and syncs the folder.
  void Commit();

 private:
  std::string FTarget;
  std::string FTemp;
  TFileDescriptor FFd;
};

}  // namespace norvex
