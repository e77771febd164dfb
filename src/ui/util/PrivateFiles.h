// Files the screens hand to the desktop (previews, shared and opened NFT files): they go into a
// folder only this user can enter, are created 0600, never replace a file and take only a safe
// base name, whatever name the ledger or the user gave them.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace norvex::ui {

// A new folder of mode 0700 inside Parent; raises EInOutError.
std::string MakePrivateFolder(const std::string& Parent);
// The process's own private folder under the system's temporary folder, made on first use.
std::string PrivateTempFolder();

// The last path component of Name with control characters (NUL included) dropped, no leading
// dot and at most kMaxBaseName bytes (the extension kept, no split character); Fallback when
// nothing usable is left.
std::string SafeBaseName(const std::string& Name, const std::string& Fallback);
inline constexpr std::size_t kMaxBaseName = 120;

// Writes Bytes into Folder under SafeBaseName(Name) as a new 0600 file; an existing name gets
// " (2)", " (3)"... before its extension. Returns the path; raises EInOutError and leaves no
// partial file.
std::string WritePrivateFile(const std::string& Folder, const std::string& Name,
                             std::span<const uint8_t> Bytes);
// The same with the contents of Source.
std::string CopyToPrivateFile(const std::string& Source, const std::string& Folder,
                              const std::string& Name);

// A forge's previews are written into a folder of that name inside the private folder: a shared
// or opened copy may carry any name the ledger gave, so only the folder tells a preview apart.
inline constexpr std::string_view kPreviewFolderName = "previews";
// How old a preview left by another run must be before it is taken for a leftover: a second
// instance of the program may still be forging with its own.
inline constexpr std::chrono::hours kPreviewLeftoverAge{24};

// The previews' folder inside PrivateTempFolder, made (0700) when missing; raises EInOutError.
std::string PreviewFolder();
// Removes a file written into a previews' folder; any other path is left alone.
void RemovePreviewFile(const std::string& Path);
// In the private folders of earlier runs under Parent (ours: mode 0700, our user), removes
// previews and partial writes older than MinAge, then each folder left empty and as old; shared
// and opened copies stay for the user.
void SweepPreviewLeftovers(const std::string& Parent, std::chrono::seconds MinAge);

// A file the desktop would run rather than show: a launcher or script by its name, or one that
// starts as a script or a program.
bool IsLauncherFile(const std::string& Path);

}  // namespace norvex::ui
