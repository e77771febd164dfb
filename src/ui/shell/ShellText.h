// The shell's texts: named ids into the text table.
#pragma once

#include <initializer_list>
#include <string>

namespace norvex::ui {

enum class TShellText : int {
  MBFrom = 95,
  Day = 148,
  Hour = 149,
  Minute = 150,
  Second = 151,
  UnderConstruction = 186,
  EnterValidPassword = 187,
  Copied = 271,
  WaitingBlockchainData = 478,
  ReceivedBlocks = 601,
  TimeLeft = 602,
  HoursShort = 604,
  MinutesShort = 605,
  SecondsShort = 606,
  CountFromCount = 662,
  DownloadBlockchain = 729,
  Process = 730,
  ImportFromFile = 997,
};

// The text in the current language.
std::string ShellText(TShellText Id);

// Replaces each "%s" in turn with the next argument; missing arguments leave the rest as is.
std::string FormatText(const std::string& Format, std::initializer_list<std::string> Args);

}  // namespace norvex::ui
