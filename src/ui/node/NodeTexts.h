// The node screens' texts: ids into the text table.
#pragma once

namespace norvex::ui::node_text {

// Gives compile-time names to the numbers a node screen hands to the text lookup, so the wording
// itself stays in the table. The numbers are keys that must match the table's entries; their order
// here carries no meaning.
inline constexpr int kOnline = 146;
inline constexpr int kLastConnection = 147;
inline constexpr int kGoToExplorer = 154;
inline constexpr int kNodeSettings = 156;
inline constexpr int kOffline = 158;
inline constexpr int kNodeStatistics = 168;
inline constexpr int kExport = 349;
inline constexpr int kUpdateNode = 441;
inline constexpr int kOff = 607;
inline constexpr int kOn = 608;
inline constexpr int kStatsLastConnection = 180;
inline constexpr int kNetworkStatus = 181;
inline constexpr int kCurrentNodeStatus = 182;
inline constexpr int kConnected = 93;
inline constexpr int kShowFiles = 733;
inline constexpr int kCurrentVersion = 297;
inline constexpr int kAvailableVersion = 310;
inline constexpr int kUpdate = 296;

}  // namespace norvex::ui::node_text
