// A ledger stream as a peer may send it, read into a fresh small ledger per input: never a crash,
// a rejected stream never leaves a journal behind, and the ledger reopens and validates.
//
// With NORVEX_FUZZ_SEEDS set to a folder, the start writes valid streams that continue the
// template ledger there (the seed corpus).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzFolder.h"
#include "LedgerGenerator.h"
#include "blockchain/Blockchain.h"
#include "blockchain/ChainStream.h"
#include "blockchain/LedgerJournal.h"

namespace {

namespace fs = std::filesystem;
using norvex::TBlockchain;

const std::string& Root() {
  return norvex::fuzz::ProcessFolder("fuzz-ledger");
}

std::string Folder(const char* name) {
  return Root() + "/" + name;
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
  const int64_t from = ledger.Chain<norvex::TMasterChain>().Count();
  for (int batch = 0; batch < 3; ++batch) {
    ledger.RememberCount();
    ApplyBatch(ledger, generator, 2 + batch);
    ledger.RangeEndToCount();
    std::ostringstream out;
    ledger.WriteTo(out);
    WriteSeed(seeds, "batch-" + std::to_string(batch), out.str());
  }
  std::ostringstream all;
  ledger.GetBlocks(from, all);
  WriteSeed(seeds, "all-new-blocks", all.str());
  std::ostringstream again;
  ledger.GetBlocks(1, again);
  WriteSeed(seeds, "whole-history", again.str());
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
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
      ledger.ReadFrom(in);
      ledger.Reindex();
    } catch (const norvex::EStreamError&) {
      if (norvex::TLedgerJournal(path).Exists()) std::abort();
    } catch (const norvex::Exception&) {
      // Blocks that link but cannot be replayed: cut away again.
      if (norvex::TLedgerJournal(path).Exists()) std::abort();
    }
  }
  TBlockchain ledger;
  Open(ledger, path);
  ledger.Validate();  // raises, and so stops the run, on a ledger left inconsistent
  return 0;
}
