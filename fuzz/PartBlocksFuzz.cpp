// A part package as a server sends it to a node catching up (its master count, then ledger
// sections), read as the node's part-block worker reads it into a fresh small ledger per input:
// a package too short for its prefix is refused, a section that does not continue the ledger
// stops the read, the data webhook reads what arrived into its batch, and the ledger reopens and
// validates.
//
// With NORVEX_FUZZ_SEEDS set to a folder, the start writes the part packages that continue the
// template ledger there (the seed corpus).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include <vector>
#include "FuzzFolder.h"
#include "LedgerGenerator.h"
#include "blockchain/Blockchain.h"
#include "blockchain/ChainStream.h"
#include "blockchain/LedgerJournal.h"
#include "lib/Types.h"
#include "net/PartPackage.h"
#include "queries/QueriesLedger.h"
#include "services/DataWebhook.h"

namespace {

namespace fs = std::filesystem;
using norvex::TBlockchain;

const std::string& Root() {
  return norvex::fuzz::ProcessFolder("fuzz-parts");
}

std::string Folder(const char* name) {
  return Root() + "/" + name;
}

int64_t MasterCount(TBlockchain& ledger) {
  std::lock_guard lock(ledger.Monitor());
  return ledger.Chain<norvex::TMasterChain>().Count();
}

void Open(TBlockchain& ledger, const std::string& path) {
  ledger.Open("testnet", path, nullptr, false);
}

void ApplyBatch(TBlockchain& ledger, norvex::test::TLedgerGenerator& generator, int requests) {
  ledger.SetCachedUpdates(true);
  generator.Execute(ledger, requests);
  ledger.ApplyUpdates();
  ledger.SetCachedUpdates(false);
}

void WriteSeed(const std::string& folder, const std::string& name, const std::string& bytes) {
  std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

// The template every input starts from, and (on request) the streams that continue it.
void MakeTemplate() {
  TBlockchain ledger;
  Open(ledger, Folder("template"));
  norvex::test::TLedgerGenerator generator(1);
  ledger.RememberCount();
  ApplyBatch(ledger, generator, 12);
  ledger.Reindex();
  const char* seeds = std::getenv("NORVEX_FUZZ_SEEDS");
  if (seeds == nullptr) return;
  // The continuation is written from a copy, so the template itself stays as it is.
  ledger.Close();
  fs::copy(Folder("template"), Folder("peer"), fs::copy_options::recursive);
  Open(ledger, Folder("peer"));
  generator.LoadBalances(ledger);
  const int64_t from = MasterCount(ledger);
  for (int batch = 0; batch < 3; ++batch) {
    ledger.RememberCount();
    ApplyBatch(ledger, generator, 2 + batch);
  }
  ledger.Reindex();
  // What the server answers a part request with, from the template's count and from the start.
  for (const int64_t start : {from, int64_t{1}}) {
    std::ostringstream out(std::ios::binary);
    ledger.GetPartBlocks(start, out);
    WriteSeed(seeds, "parts-from-" + std::to_string(start), out.str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeTemplate();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Folder("node");
  fs::remove_all(path);
  fs::copy(Folder("template"), path, fs::copy_options::recursive);
  {
    TBlockchain ledger;
    Open(ledger, path);
    ledger.RememberCount();
    const int64_t before = MasterCount(ledger);
    // As the part-block worker reads one package.
    bool read = false;
    try {
      const std::atomic<bool> aborted{false};
      (void)norvex::ReadPartPackage(ledger, std::vector<uint8_t>(data, data + size), aborted, read);
      ledger.Reindex();
      // The data webhook reads what arrived into its batch document.
      const int64_t after = MasterCount(ledger);
      if (after > before)
        (void)norvex::TDataWebhook::BuildBatch(
            norvex::TQueriesLedger(ledger).GetChanges(before, after - 1 - before).Changes);
    } catch (const norvex::Exception&) {
      if (read) ledger.Reindex();
      if (norvex::TLedgerJournal(path).Exists()) std::abort();
    }
  }
  TBlockchain ledger;
  Open(ledger, path);
  ledger.Validate();  // raises, and so stops the run, on a ledger left inconsistent
  return 0;
}
