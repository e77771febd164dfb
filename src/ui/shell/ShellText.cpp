#include "ui/shell/ShellText.h"

namespace norvex::ui {

std::string ShellText(TShellText Id) {
  switch (Id) {
    case TShellText::MBFrom:
      return "MB from";
    case TShellText::Day:
      return "d";
    case TShellText::Hour:
      return "h";
    case TShellText::Minute:
      return "m";
    case TShellText::Second:
      return "s";
    case TShellText::UnderConstruction:
      return "Under construction";
    case TShellText::EnterValidPassword:
      return "Enter a valid 5 character password";
    case TShellText::Copied:
      return "Copied";
    case TShellText::WaitingBlockchainData:
      return "Waiting blockchain data";
    case TShellText::ReceivedBlocks:
      return "Received blocks %s";
    case TShellText::TimeLeft:
      return "%s left";
    case TShellText::HoursShort:
      return "h.";
    case TShellText::MinutesShort:
      return "min.";
    case TShellText::SecondsShort:
      return "sec.";
    case TShellText::CountFromCount:
      return "%s from %s";
    case TShellText::DownloadBlockchain:
      return "Download blockchain %s";
    case TShellText::Process:
      return "Process %s";
    case TShellText::ImportFromFile:
      return "Import from file";
  }
  return {};
}

std::string FormatText(const std::string& Format, std::initializer_list<std::string> Args) {
  std::string out;
  auto arg = Args.begin();
  for (size_t i = 0; i < Format.size(); ++i) {
    if (Format[i] == '%' && i + 1 < Format.size() && Format[i + 1] == 's' && arg != Args.end()) {
      out += *arg++;
      ++i;
    } else {
      out += Format[i];
    }
  }
  return out;
}

}  // namespace norvex::ui
