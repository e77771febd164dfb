/*
 * Exercises a whole ledger over a folder on disk: opening it, finding its chains, streaming ranges
 * of records and deleting its files. Open takes the folder's lock unless the ledger is light,
 * recovers from a journal left there and brings up the chains in table order; Close frees the
 * folder again. Lookups by type work only between those two calls. Delete works on the folder last
 * opened, so it still has a target after an Open that failed. The tests that touch chains hold the
 * ledger's Monitor while they do so.
 */
#include "blockchain/Blockchain.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "LedgerGenerator.h"
#include "blockchain/Account.h"
#include "blockchain/ChainStream.h"
#include "blockchain/Ico.h"
#include "blockchain/LedgerJournal.h"
#include "blockchain/Master.h"
#include "blockchain/NftChains.h"
#include "blockchain/RawTransactionChain.h"
#include "blockchain/StorageChains.h"
#include "blockchain/Token.h"
#include "lib/Folder.h"
#include "lib/StreamUtils.h"
#include "support/Json.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, not an error, so a missing chain file shows
// up as a mismatch against the expected bytes.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The test framework builds a new fixture for each test, so no test sees the folder of another.
class BlockchainTest : public ::testing::Test {
 protected:
  // Only builds a path. The sibling folder with the "-parts" suffix also lies inside FDir.
  std::string Data(const char* name = "data") const { return FDir / name; }
  test::TempDir FDir;
};

TEST_F(BlockchainTest, FreshFolderHoldsEveryChainWithItsZeroRecord) {
  TBlockchain ledger;
  // Declared after the ledger, so it is destroyed first and the monitor is released while the
  // ledger still exists.
  const std::lock_guard chainsLock(ledger.Monitor());
  EXPECT_FALSE(ledger.Opened());
  ledger.Open("testnet", Data(), nullptr, false);
  ASSERT_TRUE(ledger.Opened());
  ASSERT_EQ(ledger.Chains().size(), kChainTable.size());
  for (size_t i = 0; i < kChainTable.size(); ++i) {
    const TChainInfo& info = kChainTable[i];
    // The position in Chains() follows the position in kChainTable, which is not the same thing as
    // the chain's ID.
    const TChain& chain = *ledger.Chains()[i];
    SCOPED_TRACE(std::string(info.DataName));
    EXPECT_EQ(chain.DataName(), info.DataName);
    EXPECT_EQ(chain.ID(), info.ID);
    EXPECT_EQ(chain.Distributed(), info.Kind != TChainKind::Dynamic);
    // The comparison covers length and content: each file must hold exactly one record of
    // BlockSize bytes, all zero.
    const auto bytes = ReadFile(Data() + "/" + std::string(info.DataName));
    EXPECT_EQ(bytes, std::vector<uint8_t>(info.BlockSize, 0));
  }
  EXPECT_EQ(ledger.PartDataPath(), Data() + "-parts");
  // Open works out the path of the parts but creates neither that folder nor the rawtx-data file.
  EXPECT_FALSE(fs::exists(Data() + "-parts"));
  EXPECT_FALSE(fs::exists(Data() + "/rawtx-data"));
  EXPECT_FALSE(ledger.Sparse());
}

TEST_F(BlockchainTest, ChainsByIDAndByDataName) {
  TBlockchain ledger;
  const std::lock_guard chainsLock(ledger.Monitor());
  ledger.Open("testnet", Data(), nullptr, false);
  struct Case {
    int32_t ID;
    const char* DataName;  // nullptr: no chain
  };
  // 13 is a gap among the used IDs, while 35 and -1 lie just outside the IDs tried here, so a
  // plain range check on the ID would not be enough.
  const Case byID[] = {{33, "rawtx"},     {0, "accounts-state"},  {1, "accounts"},
                       {34, "validator"}, {7, "tokens-transfer"}, {13, nullptr},
                       {35, nullptr},     {-1, nullptr}};
  for (const Case& c : byID) {
    if (c.DataName == nullptr) {
      try {
        ledger.ChainByID(c.ID);
        ADD_FAILURE() << c.ID;
      } catch (const Exception& e) {
        EXPECT_EQ(e.what(), "unknown chain: " + std::to_string(c.ID));
      }
    } else {
      EXPECT_EQ(ledger.ChainByID(c.ID).DataName(), c.DataName);
    }
  }
  // Comparing addresses shows that the lookup returns the ledger's own chain object, not an equal
  // one.
  EXPECT_EQ(&ledger.ChainByDataName("master"), ledger.Chains().back().get());
  EXPECT_EQ(&ledger.ChainBy("nodes-state"), ledger.Chains()[16].get());
  // Names match exactly: a different case, an empty string and a trailing blank all fail.
  // rawtx-data is the name of a file in the folder, not of a chain.
  for (const char* name : {"Master", "", "master ", "rawtx-data"}) {
    try {
      ledger.ChainByDataName(name);
      ADD_FAILURE() << name;
    } catch (const Exception& e) {
      EXPECT_EQ(e.what(), std::string("unknown chain: ") + name);
    }
  }
}

TEST_F(BlockchainTest, ChainsByType) {
  TBlockchain ledger;
  const std::lock_guard chainsLock(ledger.Monitor());
  EXPECT_THROW(ledger.Chain<TMasterChain>(), ERequireException);
  ledger.Open("testnet", Data(), nullptr, false);
  // The data name cannot be derived from the class name: TStateIcoChain maps to tokens-fee-state.
  const std::pair<const TChain*, const char*> cases[] = {
      {&ledger.Chain<TAccountChain>(), "accounts"},
      {&ledger.Chain<TSignIntoChain>(), "accounts-signinto"},
      {&ledger.Chain<TStateIcoChain>(), "tokens-fee-state"},
      {&ledger.Chain<TIcoDetailChain>(), "tokens-detail"},
      {&ledger.Chain<TStoragesSettingsChain>(), "storages_settings"},
      {&ledger.Chain<TNftCoauthorsChain>(), "nft-coauthors"},
      {&ledger.Chain<TRawTransactionChain>(), "rawtx"},
      {&ledger.Chain<TMasterChain>(), "master"},
  };
  for (const auto& [chain, name] : cases) EXPECT_EQ(chain->DataName(), name);
  ledger.Close();
  EXPECT_THROW(ledger.Chain<TAccountChain>(), ERequireException);
}

TEST_F(BlockchainTest, ConfigurationSwitchesDiscard) {
  struct Case {
    const char* Config;
    bool Sparse;
  };
  // Only the JSON boolean true switches Sparse on. A missing key, null or a string such as "yes"
  // leaves it off, and Open does not raise an error for them.
  const Case cases[] = {{"{}", false},
                        {R"({"blockchain":{}})", false},
                        {R"({"blockchain":{"discard":null}})", false},
                        {R"({"blockchain":{"discard":false}})", false},
                        {R"({"blockchain":{"discard":"yes"}})", false},
                        {R"({"blockchain":{"discard":true}})", true}};
  // The same ledger is opened again on each pass without a Close, so Open has to cope with a
  // ledger that is already open and take over the new configuration.
  TBlockchain ledger;
  for (const Case& c : cases) {
    const auto config = test::ParsePlainJson(c.Config);
    ledger.Open("testnet", Data(), &config, false);
    EXPECT_EQ(ledger.Sparse(), c.Sparse) << c.Config;
  }
}

TEST_F(BlockchainTest, SecondProcessCannotOpenTheFolder) {
  TBlockchain ledger;
  ledger.Open("testnet", Data(), nullptr, false);
  const pid_t child = fork();
  if (child == 0) {
    // Exit codes of the child: 0 for the expected panic, 1 if the folder opened after all, 2 for a
    // panic with another code or text, 3 for any other exception.
    int code = 1;
    try {
      TBlockchain other;
      other.Open("testnet", Data(), nullptr, false);
    } catch (const EPanicException& e) {
      code = e.Code() == kPanicGeneral &&
                     std::string(e.what()) == "data directory is locked \n\n" + Data()
                 ? 0
                 : 2;
    } catch (...) {
      code = 3;
    }
    // Leaves without running exit handlers or flushing buffers copied from the parent, and keeps
    // the child from going on with the remaining tests.
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal fails here too, since WIFEXITED is then false.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  // A light ledger takes no lock; after Close the folder is free again.
  TBlockchain light;
  light.Open("testnet", Data(), nullptr, true);
  ledger.Close();
  TBlockchain again;
  EXPECT_NO_THROW(again.Open("testnet", Data(), nullptr, false));
}

// A light ledger may read the files of a full one that keeps writing them: every read must see
// the file as it is now, not as it was at the first read.
TEST_F(BlockchainTest, LightLedgerSeesRecordsAFullOneRewrote) {
  TBlockchain full;
  full.Open("testnet", Data(), nullptr, false);
  const std::lock_guard fullLock(full.Monitor());
  auto& written = full.Chain<TStateTokenChain>();
  written.SetCount(3);
  auto block = written.Get(2);
  block.Data.Amount = 5;
  written.Update(2, block);

  TBlockchain light;
  light.Open("testnet", Data(), nullptr, true);
  const std::lock_guard lightLock(light.Monitor());
  // This first read matters: a light ledger that kept what it read would still answer 5 after the
  // rewrite to 7 below.
  ASSERT_EQ(light.Chain<TStateTokenChain>().Get(2).Data.Amount, 5);

  block.Data.Amount = 7;
  written.Update(2, block);
  EXPECT_EQ(light.Chain<TStateTokenChain>().Get(2).Data.Amount, 7);
}

TEST_F(BlockchainTest, DeleteKeepsTheLockAndRemovesTheParts) {
  TBlockchain ledger;
  ledger.Open("testnet", Data(), nullptr, false);
  fs::create_directories(Data() + "-parts");
  std::ofstream(Data() + "-parts/1-10000") << "part";
  // Not a chain of the table, yet Delete has to remove it along with the chain files.
  std::ofstream(Data() + "/rawtx-data") << "bytes";
  fs::create_directories(Data() + "/sub");
  ledger.Delete();
  EXPECT_TRUE(ledger.Opened());
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(Data())) left.push_back(e.path().filename());
  // Directory iteration has no defined order, so the names are sorted before comparing.
  std::sort(left.begin(), left.end());
  // The subfolder stays: Delete removes files from the data folder but leaves directories in it
  // alone.
  EXPECT_EQ(left, (std::vector<std::string>{".lock", "sub"}));
  EXPECT_FALSE(fs::exists(Data() + "-parts"));
  ledger.Close();
  TBlockchain never;
  never.Delete();  // never opened: no folder to delete
  EXPECT_TRUE(fs::exists(Data() + "/.lock"));
}

// A ledger whose recovery fails at Open is closed; Delete is still the way out: it removes the
// files of the folder it was opened on, under that folder's lock, and the next Open starts empty.
TEST_F(BlockchainTest, DeleteOfALedgerThatFailedItsRecovery) {
  {
    // The inner scope destroys this ledger and so frees the folder. Otherwise the next Open would
    // fail on the lock with kPanicGeneral instead of reaching the journal.
    TBlockchain ledger;
    ledger.Open("testnet", Data(), nullptr, false);
  }
  std::ofstream(Data() + "/.journal") << "not a journal\n";
  fs::create_directories(Data() + "-parts");
  std::ofstream(Data() + "-parts/1-10000") << "part";
  TBlockchain ledger;
  try {
    ledger.Open("testnet", Data(), nullptr, false);
    ADD_FAILURE() << "opened";
  } catch (const EPanicException& e) {
    EXPECT_EQ(e.Code(), kPanicChainIntegrity) << e.what();
  }
  ASSERT_FALSE(ledger.Opened());
  EXPECT_EQ(ledger.LastDataPath(), Data());

  // Another holder of the folder keeps its files.
  int holder = -1;
  // Succeeds only because the failed Open has given up its lock.
  ASSERT_TRUE(LockDirectory(Data(), holder));
  try {
    ledger.Delete();
    ADD_FAILURE() << "deleted under another's lock";
  } catch (const EPanicException& e) {
    EXPECT_EQ(e.Code(), kPanicGeneral) << e.what();
  }
  UnlockDirectory(holder);
  EXPECT_TRUE(fs::exists(Data() + "/.journal"));

  ledger.Delete();
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(Data())) left.push_back(e.path().filename());
  EXPECT_EQ(left, (std::vector<std::string>{".lock"}));
  EXPECT_FALSE(fs::exists(Data() + "-parts"));
  // The same object can be opened again once Delete has removed the broken journal.
  ledger.Open("testnet", Data(), nullptr, false);
  EXPECT_TRUE(ledger.Opened());
}

TEST_F(BlockchainTest, RangesAfterRememberCountAreEmptyAndWriteNothing) {
  TBlockchain ledger;
  const std::lock_guard chainsLock(ledger.Monitor());
  ledger.Open("testnet", Data(), nullptr, false);
  test::TLedgerGenerator generator(1);
  generator.Execute(ledger, 20);
  ledger.RememberCount();
  ledger.RangeEndToCount();
  for (const auto& chain : ledger.Chains()) {
    // A range includes both ends, so an end one below the start means empty: with 21 records the
    // start is 21 and the end 20.
    EXPECT_EQ(chain->RangeStart(), chain->Count()) << chain->DataName();
    EXPECT_EQ(chain->RangeEnd(), chain->Count() - 1) << chain->DataName();
  }
  std::stringstream stream;
  ledger.WriteTo(stream);
  // A chain with an empty range does not even write its name, so the stream holds no bytes at all.
  EXPECT_TRUE(stream.str().empty());
  ledger.ReadFrom(stream);  // an empty stream changes nothing
}

TEST_F(BlockchainTest, ReadFromRefusesStateAndUnknownSections) {
  TBlockchain ledger;
  ledger.Open("testnet", Data(), nullptr, false);
  // Builds the smallest section: the chain's name followed directly by the end mark, with no
  // records between.
  const auto section = [](const std::string& name) {
    std::stringstream stream;
    StreamWriteString(stream, name);
    StreamWriteInt64(stream, kStreamEndMark);
    return stream;
  };
  struct Case {
    std::string Name, Message;
  };
  // The first two are real chains refused because they hold state; the other two names match no
  // chain.
  const Case cases[] = {{"tokens-state", "not a distributed chain: tokens-state"},
                        {"nodes-state", "not a distributed chain: nodes-state"},
                        {"Master", "unknown chain: Master"},
                        {"rawtx-data", "unknown chain: rawtx-data"}};
  for (const Case& c : cases) {
    auto stream = section(c.Name);
    try {
      ledger.ReadFrom(stream);
      ADD_FAILURE() << c.Name;
    } catch (const EStreamError& e) {
      EXPECT_EQ(e.what(), c.Message);
    }
  }
  // A name length no ledger stream carries.
  for (const int64_t length : {int64_t{1} << 40, int64_t{-8}}) {
    // The stream ends right after the length, with no name bytes behind it. Both 2^40 and a
    // negative length must end in ERequireException.
    std::stringstream stream;
    StreamWriteInt64(stream, length);
    EXPECT_THROW(ledger.ReadFrom(stream), ERequireException) << length;
  }
  // The master section alone, without records, is fine.
  auto master = section("master");
  EXPECT_NO_THROW(ledger.ReadFrom(master));
}

}  // namespace
}  // namespace norvex
