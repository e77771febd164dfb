// What the core's tests share: one application object, account keys made once per run, English
// texts whatever the machine's locale, and settings whose every outside address is loopback.
#pragma once

#include <QCoreApplication>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramFolders.h"
#include "crypto/Rsa.h"
#include "support/LoopbackPort.h"
#include "text/TextLanguage.h"

namespace norvex::test {

// The core's timers and calls to the main thread need one application object for the run.
inline void EnsureCoreApp() {
  static int argc = 1;
  static char name[] = "core_tests";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
}

// Account key n (0..7), the same for the whole run.
inline const std::vector<uint8_t>& KeyOf(int n) {
  static std::array<std::vector<uint8_t>, 8> keys;
  std::vector<uint8_t>& key = keys.at(static_cast<size_t>(n));
  if (key.empty()) key = GenerateAccountKey();
  return key;
}

// The core takes its language from the system's locale; the expected texts are English.
inline void PinEnglishLocale() {
  SetSystemLocaleSource([Locale = TSystemLocale{"en_US", "."}] { return Locale; });
}

// A core rooted at Root whose devnet peers, storage and cloud exchange are loopback ports
// nothing listens on.
inline TAppCoreSettings LoopbackCoreSettings(const std::filesystem::path& Root,
                                             const std::filesystem::path& Dir) {
  TAppCoreSettings settings;
  settings.DataPath = Root;
  PinProgramFolders(settings, Dir);
  settings.NetCore.SeedHosts = {{"devnet", {"127.0.0.1"}}};
  settings.NetCore.Port = FreeLoopbackPort();
  settings.Storage.WhitePort = FreeLoopbackPort();
  settings.Cloud = {"127.0.0.1", "127.0.0.1"};
  return settings;
}

}  // namespace norvex::test
