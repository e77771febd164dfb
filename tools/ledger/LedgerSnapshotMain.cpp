// norvex-snapshot: the chain snapshot of a closed or quiescent ledger, for a local network's
// stand-in server. Prints the master count the archive holds.
#include <iostream>
#include <string>

#include "ledger/LedgerSnapshot.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: norvex-snapshot <data-folder> <network> <out-folder> <base-url>\n"
                 "Writes <out-folder>/<network>.zip and <out-folder>/data.json, whose \"path\"\n"
                 "is <base-url>/<network>.zip.\n";
    return 2;
  }
  try {
    const auto snapshot = norvex::MakeLedgerSnapshot(argv[1], argv[2], argv[3], argv[4]);
    std::cout << snapshot.MasterCount << "\n";
  } catch (const std::exception& e) {
    std::cerr << "norvex-snapshot: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
