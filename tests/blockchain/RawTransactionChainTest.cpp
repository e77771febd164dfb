/*
 * Exercises a chain whose blocks have a fixed size while the request bytes they describe sit end
 * to end in a side file, located by an offset, a length and a hash in each block. The first half
 * stores requests directly or as a cached batch and checks that blocks and bytes are applied,
 * rolled back or dropped together. The second half sends a range through WriteTo into the ReadFrom
 * of another chain and checks that it arrives unchanged, or is refused whole when damaged. A new
 * chain already holds record 0, so the first stored request is block 1 and a chain without
 * requests has a count of 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "blockchain/ChainFile.h"
#include "blockchain/ChainStream.h"
#include "blockchain/RawTransactionChain.h"
#include "lib/Defer.h"
#include "lib/Log.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

using TBytes = std::vector<uint8_t>;
using TBlock = TRawTransactionChain::TBlock;

TBytes Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

using test::ReadFileBytes;
using test::WriteFileBytes;

// The request is saved before the block is added, because the offset, length and hash that belong
// to the bytes must be in the block by the time it is stored. This helper sets none of the three
// itself. Returns the index of the new block.
int64_t Execute(TRawTransactionChain& chain, int64_t accountID, const TBytes& request) {
  TBlock block = chain.NewBlock();
  block.Status = 1;
  block.TimeEvent.Data = 1700000000;
  block.Data.AccountID = accountID;
  chain.SaveRawTransaction(block.Data, request);
  return chain.Add(block);
}

class RawTransactionTest : public ::testing::Test {
 protected:
  // Both ends of the range are included, and the returned text finishes with the eight-byte end
  // mark.
  std::string WriteSection(TRawTransactionChain& chain, int64_t first, int64_t last) {
    chain.SetRangeStart(first);
    chain.SetRangeEnd(last);
    std::ostringstream out;
    chain.WriteTo(out);
    return out.str();
  }

  // Declared before the chain because members are built in order and destroyed in reverse: the
  // folder exists before Sender gets its path and outlives it.
  test::TempDir Dir;
  TRawTransactionChain Sender{Dir / "rawtx", false};
};

TEST_F(RawTransactionTest, ZeroRecordHasNoBytesAndOpensNothing) {
  EXPECT_TRUE(Sender.GetRawTransaction(0).empty());
  // Asking for record 0 must not create the side file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(Sender.FileNameRawData()));
}

TEST_F(RawTransactionTest, SignedRequestComesBackAsStored) {
  TRequestSign request;
  request.AccountID = 42;
  request.Request = Bytes("request text");
  request.Sign = Bytes("signature");
  TBlock block = Sender.NewBlock();
  block.Status = 1;
  Sender.SaveRequestSign(block.Data, request);
  Sender.Add(block);

  const TBlock stored = Sender.Get(1);
  EXPECT_EQ(stored.Data.AccountID, 42);
  // Length and hash cover the whole serialized request, not only its Request text.
  EXPECT_EQ(stored.Data.LenRawTx, std::ssize(request.ToBytes()));
  EXPECT_EQ(stored.Data.HashRawTx, TBlockHash::Create(request.ToBytes()));
  const TRequestSign back = Sender.GetRequestSign(1);
  EXPECT_EQ(back.AccountID, 42);
  EXPECT_EQ(back.Request, request.Request);
  EXPECT_EQ(back.Sign, request.Sign);
  // The key was left unset above, and an unset field comes back empty.
  EXPECT_TRUE(back.PublicKey.empty());
  EXPECT_TRUE(Sender.GetRequestSign(0).Request.empty());
}

TEST_F(RawTransactionTest, OffsetsWithinACachedBatch) {
  // Written straight to the file, so ten bytes are already there when the batch starts. The batch
  // must count on from them: "first" gets offset 10, and "second!" gets 10 + 5 = 15, although
  // neither is in the file yet.
  Execute(Sender, 1, Bytes("0123456789"));
  Sender.SetCachedUpdates(true);
  Execute(Sender, 2, Bytes("first"));
  Execute(Sender, 3, Bytes("second!"));

  const TBlock a = Sender.Get(2);
  const TBlock b = Sender.Get(3);
  EXPECT_EQ(a.Data.StartIndex, 10);
  EXPECT_EQ(a.Data.LenRawTx, 5);
  EXPECT_EQ(b.Data.StartIndex, 15);
  EXPECT_EQ(b.Data.LenRawTx, 7);
  EXPECT_EQ(a.Data.HashRawTx, TBlockHash::Create(Bytes("first")));
  EXPECT_EQ(a.Data.AccountID, 2);
  EXPECT_EQ(std::filesystem::file_size(Sender.FileNameRawData()), 10u);  // nothing yet

  Sender.ApplyUpdates();
  EXPECT_EQ(ReadFileBytes(Sender.FileNameRawData()), Bytes("0123456789firstsecond!"));
  EXPECT_EQ(Sender.GetRawTransaction(2), Bytes("first"));
  EXPECT_EQ(Sender.GetRawTransaction(3), Bytes("second!"));
  Sender.SetCachedUpdates(false);
  // Record 0 and the three requests.
  EXPECT_EQ(Sender.Count(), 4);
}

TEST_F(RawTransactionTest, RolledBackRequestLeavesNoBytes) {
  Sender.SetCachedUpdates(true);
  Sender.StartTransaction();
  Execute(Sender, 1, Bytes("kept"));
  Sender.CommitTransaction();
  Sender.StartTransaction();
  Execute(Sender, 2, Bytes("dropped"));
  // The pending bytes have to go together with the block. If the seven bytes of "dropped" stayed
  // behind, the next request would start at 11 instead of 4.
  Sender.RollbackTransaction();
  EXPECT_EQ(Sender.Count(), 2);

  Sender.StartTransaction();
  Execute(Sender, 3, Bytes("next"));
  Sender.CommitTransaction();
  EXPECT_EQ(Sender.Get(2).Data.StartIndex, 4);  // where the dropped request would have gone

  Sender.ApplyUpdates();
  EXPECT_EQ(ReadFileBytes(Sender.FileNameRawData()), Bytes("keptnext"));
  EXPECT_EQ(Sender.GetRawTransaction(2), Bytes("next"));
}

// The side file cannot be written: neither the bytes nor the blocks are dropped, so no block
// is ever stored without its bytes and a later apply stores both.
TEST_F(RawTransactionTest, FailedSideFileWriteKeepsBlocksAndBytesTogether) {
  Execute(Sender, 1, Bytes("first"));
  Sender.SetCachedUpdates(true);
  Execute(Sender, 2, Bytes("second"));
  const std::string side = Sender.FileNameRawData();
  std::filesystem::rename(side, side + ".away");
  std::filesystem::create_directory(side);  // opening it for writing fails
  EXPECT_THROW(Sender.ApplyUpdates(), EInOutError);
  // The directory is empty, so it can be removed and the real file, still holding "first", takes
  // its name back.
  std::filesystem::remove(side);
  std::filesystem::rename(side + ".away", side);

  // Nothing is added again before this second attempt, so block and bytes can only come from what
  // the failed one left in the cache.
  Sender.ApplyUpdates();
  Sender.SetCachedUpdates(false);
  EXPECT_EQ(Sender.Count(), 3);
  EXPECT_EQ(Sender.GetRawTransaction(2), Bytes("second"));
  EXPECT_EQ(ReadFileBytes(side), Bytes("firstsecond"));
}

TEST_F(RawTransactionTest, BytesSavedForABlockNeverAddedAreDropped) {
  Sender.SetCachedUpdates(true);
  Execute(Sender, 1, Bytes("one"));
  TBlock orphan = Sender.NewBlock();
  // These bytes get no block. The next saved request has to take their place at offset 3, right
  // after "one".
  Sender.SaveRawTransaction(orphan.Data, Bytes("never added"));
  Execute(Sender, 2, Bytes("two"));
  EXPECT_EQ(Sender.Get(2).Data.StartIndex, 3);
  // This time no request follows that could replace the bytes, so ApplyUpdates has to leave them
  // out by itself.
  Sender.SaveRawTransaction(orphan.Data, Bytes("also never added"));
  Sender.ApplyUpdates();
  EXPECT_EQ(ReadFileBytes(Sender.FileNameRawData()), Bytes("onetwo"));
}

TEST_F(RawTransactionTest, AbandonedCacheLeavesNoBytes) {
  Sender.SetCachedUpdates(true);
  Execute(Sender, 1, Bytes("abandoned"));
  // Leaving cached mode without applying discards the pending block and its bytes. The next
  // request therefore becomes block 1 again, and its bytes open the file.
  Sender.SetCachedUpdates(false);
  Sender.SetCachedUpdates(true);
  Execute(Sender, 2, Bytes("real"));
  Sender.ApplyUpdates();
  EXPECT_EQ(ReadFileBytes(Sender.FileNameRawData()), Bytes("real"));
  EXPECT_EQ(Sender.Get(1).Data.AccountID, 2);
}

TEST_F(RawTransactionTest, BytesNoBlockOwnsAreCutByTheNextRequest) {
  Execute(Sender, 1, Bytes("abc"));
  // The last block ends at offset 3, so the eight bytes behind it have no owner. Writing over them
  // without cutting the file would leave "abcdeFTOVER".
  ASSERT_TRUE(WriteFileBytes(Sender.FileNameRawData(),
                             Bytes("abcLEFTOVER")));  // a crash after the side file
  Execute(Sender, 2, Bytes("de"));
  EXPECT_EQ(Sender.Get(2).Data.StartIndex, 3);
  EXPECT_EQ(ReadFileBytes(Sender.FileNameRawData()), Bytes("abcde"));
}

TEST_F(RawTransactionTest, SectionCarriesEachBlockFollowedByItsBytes) {
  Execute(Sender, 1, Bytes("one"));
  Execute(Sender, 2, Bytes("three"));
  const std::string section = WriteSection(Sender, 1, 2);

  // An entry is an eight-byte index, a 112-byte block and then the request bytes. Two entries and
  // the end mark give 2 * 120 + 3 + 5 + 8 = 256 bytes.
  ASSERT_EQ(section.size(), 2 * (8 + 112) + 3 + 5 + 8);
  int64_t index;
  std::memcpy(&index, section.data(), 8);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(section.substr(8 + 112, 3), "one");
  // The first entry takes 8 + 112 + 3 = 123 bytes, so the second index starts there, unaligned,
  // and is copied out instead of being read through a pointer.
  std::memcpy(&index, section.data() + 8 + 112 + 3, 8);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(section.substr(2 * (8 + 112) + 3, 5), "three");
  std::memcpy(&index, section.data() + section.size() - 8, 8);
  EXPECT_EQ(index, kStreamEndMark);
}

TEST_F(RawTransactionTest, RoundTripStoresTheBytesAtTheSendersOffsets) {
  Execute(Sender, 1, Bytes("alpha"));
  // An empty request takes no room: its block and the one after it both start at offset 5.
  Execute(Sender, 2, Bytes(""));
  Execute(Sender, 3, Bytes("gamma-request"));
  std::istringstream in(WriteSection(Sender, 1, 3));

  TRawTransactionChain receiver(Dir / "client", false);
  receiver.ReadFrom(in);
  ASSERT_EQ(receiver.Count(), 4);
  for (int64_t i = 1; i <= 3; ++i) {
    const TBlock sent = Sender.Get(i);
    const TBlock got = receiver.Get(i);
    // Comparing whole blocks includes the start offset, so the receiver has to keep the sender's
    // value.
    EXPECT_EQ(std::memcmp(&sent, &got, sizeof sent), 0) << i;
    EXPECT_EQ(receiver.GetRawTransaction(i), Sender.GetRawTransaction(i)) << i;
  }
  EXPECT_EQ(ReadFileBytes(receiver.FileNameRawData()), ReadFileBytes(Sender.FileNameRawData()));
}

TEST_F(RawTransactionTest, ReceivedSectionUnderCachedUpdatesLandsOnApply) {
  Execute(Sender, 1, Bytes("alpha"));
  Execute(Sender, 2, Bytes("beta"));
  std::istringstream in(WriteSection(Sender, 1, 2));

  TRawTransactionChain receiver(Dir / "client", false);
  receiver.SetCachedUpdates(true);
  receiver.ReadFrom(in);
  // The count already includes the received blocks while they are only pending.
  EXPECT_EQ(receiver.Count(), 3);
  receiver.ApplyUpdates();
  EXPECT_EQ(ReadFileBytes(receiver.FileNameRawData()), Bytes("alphabeta"));
}

TEST_F(RawTransactionTest, ReceiverCutsBytesNoBlockOwns) {
  Execute(Sender, 1, Bytes("alpha"));
  std::istringstream in(WriteSection(Sender, 1, 1));

  TRawTransactionChain receiver(Dir / "client", false);
  // The receiver holds no block but record 0, so it expects a side file of size 0, which is also
  // where the first received block starts. The stale bytes must be cut before "alpha" is written.
  ASSERT_TRUE(WriteFileBytes(receiver.FileNameRawData(), Bytes("stale bytes")));
  SetLogFolder(Dir / "logs");
  // Resets the log folder when the scope ends, also if ReadFrom throws.
  auto logOff = Defer([] { SetLogFolder({}); });
  receiver.ReadFrom(in);
  EXPECT_EQ(ReadFileBytes(receiver.FileNameRawData()), Bytes("alpha"));
  const TBytes log = ReadFileBytes(Dir / "logs/rawtx.log");
  const std::string text(log.begin(), log.end());
  EXPECT_NE(text.find("] RawStream.Size = 0 Block.Data.StartIndex =0"), std::string::npos) << text;
  // One cut writes exactly one log line.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST_F(RawTransactionTest, HostileSectionsAreRejectedWithNothingStored) {
  Execute(Sender, 1, Bytes("alpha"));
  Execute(Sender, 2, Bytes("beta"));
  Execute(Sender, 3, Bytes("gamma"));
  const std::string good = WriteSection(Sender, 1, 3);
  // Entry k starts at the offsets below; within an entry the block follows the 8-byte index.
  const size_t entry1 = 0, entry2 = entry1 + 8 + 112 + 5, entry3 = entry2 + 8 + 112 + 4;
  // Both are counted from the start of an entry, at 96 and 104, index included. The second entry
  // starts at 125, so its length field is at 229.
  constexpr size_t kStart = 8 + 48 + 40, kLength = 8 + 48 + 48;

  // Works on a fresh copy of the good section each time, so one case never carries the damage of
  // another. The target may be unaligned, hence memcpy.
  auto withInt64 = [&](size_t at, int64_t value) {
    std::string s = good;
    std::memcpy(s.data() + at, &value, 8);
    return s;
  };
  // The second block really starts at 5, right after "alpha": a start of 2 overlaps it and 6
  // leaves a gap. The length near the largest integer would overflow as soon as more than 7 were
  // added to it. Cutting 12 bytes takes the end mark and the last four bytes of "gamma", so the
  // stream ends inside a request.
  struct {
    const char* Name;
    std::string Section;
    const char* Message;
  } const cases[] = {
      {"negative length", withInt64(entry2 + kLength, -1), "rawtx wrong raw transaction length"},
      {"length beyond the stream", withInt64(entry3 + kLength, int64_t{1} << 40),
       "stream read error"},
      {"length near the largest integer",
       withInt64(entry1 + kLength, std::numeric_limits<int64_t>::max() - 7), "stream read error"},
      {"bytes over the previous block's", withInt64(entry2 + kStart, 2),
       "rawtx wrong raw transaction offset"},
      {"bytes after a gap", withInt64(entry2 + kStart, 6), "rawtx wrong raw transaction offset"},
      {"bytes that do not hash to HashRawTx",
       [&] {
         std::string s = good;
         s[entry1 + 8 + 112] ^= 1;
         return s;
       }(),
       "rawtx wrong raw transaction hash"},
      {"block that does not link", withInt64(entry2 + 8 + 8, 1), "rawtx wrong previous hash"},
      {"section cut short", good.substr(0, good.size() - 12), "stream read error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new folder for each case keeps anything left by one failure from reaching the next.
    test::TempDir dir;
    TRawTransactionChain receiver(dir / "rawtx", false);
    std::istringstream in(c.Section);
    try {
      receiver.ReadFrom(in);
      ADD_FAILURE() << "accepted";
    } catch (const EStreamError& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
    // Only record 0 remains. Where the damage sits in the third entry, two good entries were read
    // before it, and they must not be stored either.
    EXPECT_EQ(receiver.Count(), 1);
    EXPECT_FALSE(std::filesystem::exists(receiver.FileNameRawData()));
  }
}

TEST_F(RawTransactionTest, LightModeConsumesTheSectionAndStoresNothing) {
  Execute(Sender, 1, Bytes("alpha"));
  Execute(Sender, 2, Bytes("beta"));
  std::string stream = WriteSection(Sender, 1, 2);
  // A value placed right behind the section. Reading it back afterwards proves that ReadFrom
  // stopped exactly after the end mark, neither short of it nor beyond.
  const int64_t after = 12345;
  stream.append(reinterpret_cast<const char*>(&after), 8);

  TRawTransactionChain light(Dir / "light", true);
  std::vector<int64_t> seen;
  // The callback must still see each block, in order, though none is stored.
  light.SetOnUpdateBlock([&](TChain&, const TBlock& block) { seen.push_back(block.ID); });
  std::istringstream in(stream);
  light.ReadFrom(in);
  EXPECT_EQ(seen, (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(StreamReadInt64(in), after);
  EXPECT_EQ(light.Count(), 1);
  EXPECT_FALSE(std::filesystem::exists(light.FileNameRawData()));
}

TEST_F(RawTransactionTest, WriteToFailsWhenTheSideFileIsShort) {
  Execute(Sender, 1, Bytes("alpha"));
  Execute(Sender, 2, Bytes("beta"));
  // The full file has 5 + 4 = 9 bytes. Seven leave "alpha" whole and only two bytes of "beta", so
  // reading record 2 and sending the range must fail while record 1 stays readable.
  std::filesystem::resize_file(Sender.FileNameRawData(), 7);
  Sender.SetRangeStart(1);
  Sender.SetRangeEnd(2);
  std::ostringstream out;
  EXPECT_THROW(Sender.WriteTo(out), EInOutError);
  EXPECT_THROW(Sender.GetRawTransaction(2), EInOutError);
  EXPECT_EQ(Sender.GetRawTransaction(1), Bytes("alpha"));
}

}  // namespace
}  // namespace norvex
