/*
 * Checks that the transfer chain and the master chain stay in step. A transfer is first added to
 * its own chain, which completes the block, and the master chain then records the chain's ID, the
 * block's index and its hash. The fixture's helper performs both steps, and the tests follow the
 * result through hash checks, rollback, discard and a stream to another chain. Every test gets a
 * new fixture, so numbering starts again at 1 after the zero record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "blockchain/Master.h"
#include "blockchain/Transfer.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

class MasterTransferTest : public ::testing::Test {
 protected:
  // The ID set here is what the master records carry as ChainID, so it must be in place before the
  // first transfer.
  MasterTransferTest() { transfers.SetID(7); }

  // A transfer of delta from holding 1 to holding 2, as the token contract writes it.
  TDataBlock<TBlockTransfer> Transfer(TAmount delta, int64_t senderLast, int64_t receiverLast) {
    auto block = TTransferChain::NewBlock();
    block.Status = 1;
    block.Data.DataType = kTransferPlain;
    block.Data.Delta = delta;
    // The sender's balance is worked out from a fixed 1000 and not from earlier transfers: a delta
    // of 250 stores 750 here and 250 for the receiver. The last field links to the holding's
    // previous transfer, with 0 for none.
    block.Data.Tkn[0] = {1, 1000 - delta, senderLast};
    block.Data.Tkn[1] = {2, delta, receiverLast};
    block.TimeEvent = TUnixTime{1700000100};
    transfers.Add(block);
    master.AddBlock(transfers.ID(), block);
    return block;
  }

  // Flips a single bit of the last byte, so the result differs from any input and shows that the
  // comparison covers the hash to its end.
  static TBlockHash OtherHash(const TBlockHash& hash) {
    TBlockHash other = hash;
    other.Data[31] ^= 1;
    return other;
  }

  // Must stay ahead of the chains: their initialisers use it, and it has to outlive them.
  TempDir dir;
  TTransferChain transfers{dir / "tokens-transfer", false};
  TMasterChain master{dir / "master", false};
};

TEST_F(MasterTransferTest, NewLedgerHashIsTheZeroRecordHash) {
  // A new master chain already holds one record of 104 zero bytes, so it has a last hash before
  // any block is added.
  uint8_t zero[104] = {};
  EXPECT_TRUE(master.GetLastBlockHash() == TBlockHash::Create(zero, sizeof zero));
  EXPECT_NO_THROW(master.CheckLastBlockHash(master.GetLastBlockHash()));
}

TEST_F(MasterTransferTest, MasterRecordNamesTheTransfer) {
  const TBlockHash before = master.GetLastBlockHash();
  const auto transfer = Transfer(250, 0, 0);
  EXPECT_EQ(transfer.ID, 1);

  const auto record = master.Get(master.Count() - 1);
  EXPECT_EQ(record.Status, 1);
  EXPECT_EQ(record.Data.ChainID, 7);
  EXPECT_EQ(record.Data.BlockIndex, 1);
  EXPECT_TRUE(record.Data.BlockHash == transfers.Get(1).GetHash());
  EXPECT_EQ(record.TimeEvent.Data, 1700000100);
  EXPECT_FALSE(master.GetLastBlockHash() == before);
  EXPECT_TRUE(master.GetLastBlockHash() == record.GetHash());

  // The next transfer links to the hash the master record carries.
  const auto second = Transfer(10, transfer.ID, transfer.ID);
  EXPECT_TRUE(second.PreviousHash == record.Data.BlockHash);
  EXPECT_EQ(transfers.Get(2).Data.Tkn[0].LastBlock, 1);
}

TEST_F(MasterTransferTest, CheckLastBlockHash) {
  Transfer(1, 0, 0);
  const TBlockHash last = master.GetLastBlockHash();
  EXPECT_NO_THROW(master.CheckLastBlockHash(last));
  try {
    master.CheckLastBlockHash(OtherHash(last));
    FAIL();
  } catch (const ERequireException& e) {
    EXPECT_STREQ(e.what(), "master-chain wrong hash");
    EXPECT_EQ(e.Code(), 0);
  }
}

TEST_F(MasterTransferTest, CachedRecordsCheckAndRollBackTogether) {
  Transfer(1, 0, 0);
  const TBlockHash applied = master.GetLastBlockHash();
  // Without a ledger to coordinate them, each chain needs its own switch to caching and its own
  // transaction, and below its own rollback.
  for (TChain* chain : {static_cast<TChain*>(&transfers), static_cast<TChain*>(&master)}) {
    chain->SetCachedUpdates(true);
    chain->StartTransaction();
  }
  Transfer(2, 1, 1);
  const TBlockHash cached = master.GetLastBlockHash();
  EXPECT_FALSE(cached == applied);
  EXPECT_NO_THROW(master.CheckLastBlockHash(cached));

  transfers.RollbackTransaction();
  master.RollbackTransaction();
  // Record 0 and the applied transfer remain; the cached one had raised both counts to 3.
  EXPECT_EQ(transfers.Count(), 2);
  EXPECT_EQ(master.Count(), 2);
  EXPECT_TRUE(master.GetLastBlockHash() == applied);
}

TEST_F(MasterTransferTest, DiscardKeepsTheLastHash) {
  for (int i = 0; i < 5; ++i) Transfer(1, 0, 0);
  const TBlockHash last = master.GetLastBlockHash();
  master.Discard();
  EXPECT_TRUE(master.GetLastBlockHash() == last);
  // Record 0 and five transfers make 6, and the discard leaves that count alone, so the next
  // record gets index 6.
  EXPECT_EQ(master.Count(), 6);
  const auto next = Transfer(1, 0, 0);
  EXPECT_EQ(master.Get(6).Data.BlockIndex, next.ID);
}

TEST_F(MasterTransferTest, TransferRecordTravelsByteForByte) {
  const auto sent = Transfer(250, 0, 0);
  uint8_t raw[144];
  std::memcpy(raw, &sent, sizeof raw);
  EXPECT_EQ(raw[48], kTransferPlain);
  // 250 fits in one byte, so on a little-endian machine the first byte of the field holds the
  // whole value.
  EXPECT_EQ(raw[56], 250);  // Delta
  EXPECT_EQ(raw[64], 1);    // sender's holding
  EXPECT_EQ(raw[88], 2);    // receiver's holding
  EXPECT_EQ(raw[96], 250);  // receiver's balance
  // DataType takes one byte and Delta starts at 56. The seven bytes between them must be zero for
  // the whole-record comparison below to be dependable.
  for (size_t gap = 49; gap < 56; ++gap) EXPECT_EQ(raw[gap], 0);

  // The end of the range is inclusive: 1 to 1 sends exactly one record.
  transfers.SetRangeStart(1);
  transfers.SetRangeEnd(1);
  std::stringstream stream;
  transfers.WriteTo(stream);

  TempDir other;
  TTransferChain received(other / "tokens-transfer", false);
  received.ReadFrom(stream);
  ASSERT_EQ(received.Count(), 2);
  const auto copy = received.Get(1);
  EXPECT_EQ(std::memcmp(&copy, raw, sizeof raw), 0);
  EXPECT_TRUE(copy.GetHash() == master.Get(1).Data.BlockHash);
  EXPECT_RAISES(received.Update(1, copy), Exception, "updating block forbidden");
}

}  // namespace
}  // namespace norvex::test
