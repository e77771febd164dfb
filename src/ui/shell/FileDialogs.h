// Writing a file the user chose to save.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace norvex::ui {

// Replaces the file's content with Data as a whole: written beside it and renamed over it, so a
// failure leaves the old file as it was. Readable by the owner only: callers save keys with it.
// Raises EInOutError when the file cannot be written.
void SaveFileData(const std::string& Path, const std::vector<uint8_t>& Data);

}  // namespace norvex::ui
