#include "ui/shell/FileDialogs.h"

#include "lib/AtomicFile.h"

namespace norvex::ui {

void SaveFileData(const std::string& Path, const std::vector<uint8_t>& Data) {
  // Owner-only, written beside and renamed over; on the file layer so that faults can be tested.
  WriteFileAtomic(Path, Data, 0600);
}

}  // namespace norvex::ui
