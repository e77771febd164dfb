// The faults a whole-file save must survive, and what the target holds after each: the old
// content, or the complete new one when only the folder's sync after the rename failed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/FaultFileEnv.h"

namespace norvex::ui::test {

struct TSaveFault {
  const char* Name;
  norvex::test::TFaultOp Op;
  int N;
  bool NewContent;
};

inline const TSaveFault kSaveFaults[] = {
    {"write", norvex::test::TFaultOp::Write, 1, false},
    {"file sync", norvex::test::TFaultOp::Sync, 1, false},
    {"rename", norvex::test::TFaultOp::Rename, 1, false},
    {"folder sync", norvex::test::TFaultOp::Sync, 2, true},
};

inline std::vector<std::string> FolderNames(const std::filesystem::path& Folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Folder))
    names.push_back(entry.path().filename().string());
  return names;
}

}  // namespace norvex::ui::test
