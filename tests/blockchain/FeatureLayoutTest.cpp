// Every feature chain as it lies on disk: a new file is one all-zero record of the chain's
// block size, and the frame puts Data and TimeEvent where the chain format fixes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blockchain/DistributedStorage.h"
#include "blockchain/FileChains.h"
#include "blockchain/NftChains.h"
#include "blockchain/NftItemChains.h"
#include "blockchain/NoteChain.h"
#include "blockchain/PaymentsChain.h"
#include "blockchain/RawTransactionChain.h"
#include "blockchain/RewardChain.h"
#include "blockchain/RoyaltyChain.h"
#include "blockchain/StakingChains.h"
#include "blockchain/StorageChains.h"
#include "blockchain/ValidatorChain.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

// One row of the table: the layout the format demands, beside the layout the compiler gave the
// block type. Keeping both as plain numbers lets unrelated block types share one array.
struct TLayoutCase {
  const char* DataName;
  size_t BlockSize;
  size_t DataOffset;
  size_t TimeOffset;  // 0 for state records, which carry no time
  bool Distributed;
  size_t ActualBlockSize;
  size_t ActualDataOffset;
  size_t ActualTimeOffset;
  // Hides the concrete chain class, so the test can open each chain through the base class.
  std::function<std::unique_ptr<TChain>(const std::string&)> Create;
};

// Fills the expected half from the arguments and the actual half from the chain's block type. A
// changed field in a block therefore shows as a difference from the literal numbers in the table.
template <typename TChainClass>
TLayoutCase Case(const char* dataName, size_t blockSize, size_t dataOffset, size_t timeOffset,
                 bool distributed) {
  using TBlock = typename TChainClass::TBlock;
  // Stays 0 for a block without TimeEvent, which matches the 0 given in the table for state
  // records.
  size_t time = 0;
  // The requires expression asks whether the block has the member. The discarded branch is not
  // instantiated, so state blocks compile although offsetof would name a member they lack.
  if constexpr (requires { &TBlock::TimeEvent; }) time = offsetof(TBlock, TimeEvent);
  return {
      dataName,
      blockSize,
      dataOffset,
      timeOffset,
      distributed,
      sizeof(TBlock),
      offsetof(TBlock, Data),
      time,
      [](const std::string& fileName) { return std::make_unique<TChainClass>(fileName, false); }};
}

// In the distributed rows Data starts at 48 and TimeEvent takes the last 8 bytes: storages has 288
// bytes, so its time is at 280 and 232 bytes lie between for Data. State rows have a 16-byte frame
// and no time, so Data of storages_state has 32 - 16 = 16 bytes.
const std::vector<TLayoutCase>& Cases() {
  static const std::vector<TLayoutCase> cases = {
      Case<TStoragesChain>("storages", 288, 48, 280, true),
      Case<TStoragesSettingsChain>("storages_settings", 88, 48, 80, true),
      Case<TStoragesStateChain>("storages_state", 32, 16, 0, false),
      Case<TFilesChain>("files", 4248, 48, 4240, true),
      Case<TFilesLocateChain>("files-locate", 104, 48, 96, true),
      Case<TFilesStateChain>("files-state", 24, 16, 0, false),
      Case<TNotesChain>("notes", 776, 48, 768, true),
      Case<TRoyaltyChain>("royalty", 80, 48, 72, true),
      Case<TStakingChain>("staking", 104, 48, 96, true),
      Case<TUnstakingChain>("unstaking", 72, 48, 64, true),
      Case<TStateStakingChain>("staking-state", 48, 16, 0, false),
      Case<TRewardChain>("reward", 104, 48, 96, true),
      Case<TPaymentsChain>("payments", 96, 48, 88, true),
      Case<TNftChain>("nft", 472, 48, 464, true),
      Case<TNftStateChain>("nft-state", 40, 16, 0, false),
      Case<TNftItemsChain>("nft-items", 248, 48, 240, true),
      Case<TNftConditionsChain>("nft-items-conditions", 96, 48, 88, true),
      Case<TNftOwnerChain>("nft-items-owner", 88, 48, 80, true),
      Case<TNftItemsStateChain>("nft-items-state", 56, 16, 0, false),
      Case<TNftBidsChain>("nft-bids", 232, 48, 224, true),
      Case<TNftCoauthorsChain>("nft-coauthors", 96, 48, 88, true),
      Case<TRawTransactionChain>("rawtx", 112, 48, 104, true),
      Case<TValidatorChain>("validator", 208, 48, 200, true),
      Case<TDynamicChain<TBlockFileData>>("storage-files", 32, 16, 0, false),
      Case<TDataChain<TBlockFileBlocks>>("storage-blocks", 96, 48, 88, true),
  };
  return cases;
}

// Changing a number here means that existing chain files no longer match the code.
TEST(FeatureLayoutTest, EveryChainFileStartsWithOneZeroRecordOfItsBlockSize) {
  test::TempDir dir;
  for (const TLayoutCase& c : Cases()) {
    SCOPED_TRACE(c.DataName);
    EXPECT_EQ(c.ActualBlockSize, c.BlockSize);
    EXPECT_EQ(c.ActualDataOffset, c.DataOffset);
    EXPECT_EQ(c.ActualTimeOffset, c.TimeOffset);

    const std::string fileName = dir / c.DataName;
    const std::unique_ptr<TChain> chain = c.Create(fileName);
    EXPECT_EQ(chain->DataName(), c.DataName);
    EXPECT_EQ(chain->Distributed(), c.Distributed);
    // The blank record 0 counts, so a chain without entries has a count of 1.
    EXPECT_EQ(chain->Count(), 1);
    // Ends the test on a mismatch, since the byte check below makes sense only for a file of
    // exactly this size.
    ASSERT_EQ(std::filesystem::file_size(fileName), c.BlockSize);
    // The chain is still open, so its first record must reach the file without waiting for a
    // close.
    std::ifstream in(fileName, std::ios::binary);
    // Filled with a nonzero byte so that anything the read leaves out cannot pass for a zero.
    std::vector<char> bytes(c.BlockSize, 'x');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\0'), static_cast<long>(c.BlockSize));
  }
}

}  // namespace
}  // namespace norvex
