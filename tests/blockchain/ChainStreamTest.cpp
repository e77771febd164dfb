/*
 * Tests the binary section in which one chain passes a range of records to another. A section is a
 * run of entries, each an 8-byte index and the raw record, closed by an 8-byte end mark. WriteTo
 * produces it from the sender's range; ReadFrom checks the indexes and links and appends only what
 * continues its own chain. The fixture gives the sender records 0 to 9 and the receiver record 0
 * alone, and hand-built sections supply the input that WriteTo would not produce.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <vector>

#include "TestChains.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

constexpr size_t S = sizeof(TTestBlock);

// Raw section bytes, as a peer would send them.
struct TSection {
  std::vector<uint8_t> Bytes;
  // Stores the index apart from the block's own ID, so a test can make the two disagree. Returns
  // the section so that calls can be chained.
  TSection& Entry(int64_t index, const TTestBlock& block) {
    Put(&index, 8);
    Put(&block, S);
    return *this;
  }
  TSection& End() {
    const int64_t mark = kStreamEndMark;
    Put(&mark, 8);
    return *this;
  }
  void Put(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    Bytes.insert(Bytes.end(), b, b + n);
  }
};

std::vector<uint8_t> BytesOf(const std::stringstream& stream) {
  const std::string text = stream.str();
  return {text.begin(), text.end()};
}
std::stringstream StreamOf(const std::vector<uint8_t>& bytes) {
  return std::stringstream(std::string(bytes.begin(), bytes.end()),
                           std::ios::in | std::ios::out | std::ios::binary);
}
// Bytes not consumed yet.
size_t Remaining(std::stringstream& stream) {
  // Needs a stream that has not failed: tellg then returns -1 and the difference would be
  // meaningless.
  return stream.str().size() - static_cast<size_t>(stream.tellg());
}

class ChainStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { Fill(source, 9); }  // Count 10

  // Leaves the range set on the source, which later calls in the same test will see.
  std::vector<uint8_t> Write(int64_t start, int64_t end) {
    source.SetRangeStart(start);
    source.SetRangeEnd(end);
    std::stringstream stream;
    source.WriteTo(stream);
    return BytesOf(stream);
  }

  // The directories are declared before the chains, so they are destroyed after the chains that
  // keep files in them.
  TempDir dir;
  TempDir peer;
  TTestChain source{dir / "transfers", false};
  TTestChain target{peer / "transfers", false};
};

TEST_F(ChainStreamTest, RangeOperations) {
  source.RangeReset();
  EXPECT_FALSE(source.ExistRangeData());
  // An empty range starts at Count, one past the last index 9. The first RangeInclude then sets
  // both ends, and a later one only widens them.
  EXPECT_EQ(source.RangeStart(), 10);
  source.RangeInclude(4);
  EXPECT_EQ(std::make_pair(source.RangeStart(), source.RangeEnd()), std::make_pair(4l, 4l));
  source.RangeInclude(7);
  EXPECT_EQ(std::make_pair(source.RangeStart(), source.RangeEnd()), std::make_pair(4l, 7l));
  EXPECT_TRUE(source.ExistRangeData());
  // Copies the range into the bounds used by iteration; the range alone does not limit what a loop
  // visits.
  source.RangeStartToEnumerationStartIndex();
  source.RangeEndToEnumerationEndIndex();
  EXPECT_EQ(Visited(source), (std::vector<int64_t>{4, 5, 6, 7}));
}

TEST_F(ChainStreamTest, WriteToSizes) {
  struct Case {
    int64_t start, end;
    size_t entries;
  };
  // An end equal to Count stops at the last record, so 8 to 10 yields records 8 and 9. An end of 0
  // means up to the last record, so 0 to 0 yields all ten.
  for (const Case c : {Case{8, 9, 2}, Case{8, 10, 2}, Case{0, 0, 10}, Case{9, 9, 1}}) {
    const auto bytes = Write(c.start, c.end);
    EXPECT_EQ(bytes.size(), c.entries * (8 + S) + 8) << c.start << ".." << c.end;
    int64_t first, mark;
    std::memcpy(&first, bytes.data(), 8);
    std::memcpy(&mark, bytes.data() + bytes.size() - 8, 8);
    EXPECT_EQ(first, c.start);
    EXPECT_EQ(mark, kStreamEndMark);
  }
  EXPECT_EQ(source.RangeStart(), 9);  // WriteTo leaves the range alone
}

TEST_F(ChainStreamTest, WriteToPastCountPanicsAndWritesNothing) {
  source.SetRangeStart(8);
  // The count is 10 and an end of 10 is still accepted, so 11 is the first end that fails.
  source.SetRangeEnd(11);
  std::stringstream stream;
  try {
    source.WriteTo(stream);
    FAIL();
  } catch (const EPanicException& e) {
    EXPECT_STREQ(e.what(), "chain \"transfers\": data not found (index=11)");
    EXPECT_EQ(e.Code(), 2);
  }
  EXPECT_TRUE(stream.str().empty());
  EXPECT_EQ(source.OpenCount(), 0);
  EXPECT_EQ(Visited(source).size(), 10u);  // the bounds were not left behind
}

TEST_F(ChainStreamTest, RoundTripByteForByte) {
  auto stream = StreamOf(Write(1, 0));  // every record after record 0
  // The section begins at record 1, so it fits only because both chains have the same record 0 for
  // it to link to.
  target.ReadFrom(stream);
  EXPECT_EQ(Remaining(stream), 0u);
  ASSERT_EQ(target.Count(), 10);
  EXPECT_NO_THROW(target.Validate());
  EXPECT_EQ(std::filesystem::file_size(peer / "transfers"), 10 * S);
  std::ifstream a(dir / "transfers", std::ios::binary), b(peer / "transfers", std::ios::binary);
  // The comparison stops at the end of the first file; the size check above is what rules out
  // extra bytes in the second.
  EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b)));
  // The receiver writes the same section back.
  target.SetRangeStart(1);
  target.SetRangeEnd(0);
  std::stringstream echo;
  target.WriteTo(echo);
  EXPECT_EQ(echo.str(), stream.str());
}

TEST_F(ChainStreamTest, ReadFromStoresOnlyTheNextIndexes) {
  const auto all = source.GetRange(0, 9);
  struct Case {
    std::vector<int64_t> indexes;
    int64_t wantCount;
  };
  const Case cases[] = {
      {{3, 4, 5, 6, 7}, 8},  // 3 .. 5 are already here (Count 6): 6 and 7 appended
      {{7, 8}, 6},           // a gap: nothing
      {{6, 8, 9}, 7},        // 6 appended, then a gap
      {{}, 6},               // only the end mark
  };
  for (const Case& c : cases) {
    TempDir d;
    TTestChain chain(d / "transfers", false);
    Fill(chain, 5);  // the same records as the source's first six
    TSection section;
    for (int64_t i : c.indexes) section.Entry(i, all[size_t(i)]);
    auto stream = StreamOf(section.End().Bytes);
    chain.ReadFrom(stream);
    EXPECT_EQ(chain.Count(), c.wantCount);
    // Entries that are not stored are still read up to the end mark, which leaves the stream at
    // whatever follows the section.
    EXPECT_EQ(Remaining(stream), 0u);
    EXPECT_NO_THROW(chain.Validate());
  }
}

TEST_F(ChainStreamTest, ReadFromIntoCachedChainGoesToTheCache) {
  target.SetCachedUpdates(true);
  auto stream = StreamOf(Write(1, 0));
  target.ReadFrom(stream);
  EXPECT_EQ(target.Count(), 10);
  // Count includes the nine cached records, but the file still holds only record 0.
  EXPECT_EQ(std::filesystem::file_size(peer / "transfers"), S);
  TTestBlock next = MakeBlock(10);
  target.Add(next);  // links to the last received record
  // Moves the cached records to the file before caching is switched off, so Validate sees all
  // eleven.
  target.ApplyUpdates();
  target.SetCachedUpdates(false);
  EXPECT_NO_THROW(target.Validate());
}

// A bad section is the peer's fault: EStreamError, and the receiving file is untouched.
TEST_F(ChainStreamTest, HostileSectionsAreRejectedWhole) {
  const auto good = source.GetRange(0, 9);
  using TMutate = std::function<void(TSection&)>;
  auto entries = [&](TSection& s, int64_t from, int64_t to) {
    for (int64_t i = from; i <= to; ++i) s.Entry(i, good[size_t(i)]);
  };
  struct Case {
    const char* name;
    TMutate build;
    const char* message;
  };
  const Case cases[] = {
      {"ID differs from index",
       [&](TSection& s) {
         entries(s, 1, 3);
         TTestBlock b = good[4];
         b.ID = 5;
         s.Entry(4, b).End();
       },
       "transfers wrong block index"},
      {"ID 0 is not re-linked",
       [&](TSection& s) {
         entries(s, 1, 2);
         TTestBlock b = good[3];
         // A zero ID with a zero link looks like a block fresh from NewBlock, which Add would
         // number and link. From a stream it has to be refused.
         b.ID = 0;
         b.PreviousHash = TBlockHash{};
         s.Entry(3, b).End();
       },
       "transfers wrong block index"},
      {"broken link",
       [&](TSection& s) {
         entries(s, 1, 4);
         TTestBlock b = good[5];
         b.PreviousHash.Data[0] ^= 1;
         s.Entry(5, b);
         entries(s, 6, 9);
         s.End();
       },
       "transfers wrong previous hash"},
      {"changed payload breaks the next link",
       [&](TSection& s) {
         entries(s, 1, 1);
         TTestBlock b = good[2];
         // Record 2 keeps a correct ID and link, so the change shows only at record 3, whose
         // PreviousHash was taken from the original record 2. Without that entry nothing would
         // contradict it.
         b.Data.BlockIndex = 77;
         s.Entry(2, b);
         entries(s, 3, 3);
         s.End();
       },
       "transfers wrong previous hash"},
      {"truncated record",
       [&](TSection& s) {
         entries(s, 1, 3);
         s.Bytes.resize(s.Bytes.size() - 10);
       },
       "stream read error"},
      {"missing end mark", [&](TSection& s) { entries(s, 1, 2); }, "stream read error"},
      {"huge index then nothing",
       [&](TSection& s) {
         // One below the end mark, so it counts as an index and the reader goes on to look for a
         // record that is not there.
         const int64_t huge = kStreamEndMark - 1;
         s.Put(&huge, 8);
       },
       "stream read error"},
  };
  for (const Case& c : cases) {
    TempDir d;
    TTestChain chain(d / "transfers", false);
    TSection section;
    c.build(section);
    auto stream = StreamOf(section.Bytes);
    try {
      chain.ReadFrom(stream);
      // Records the failure and goes on to the next case, where FAIL would leave the whole test.
      ADD_FAILURE() << c.name;
    } catch (const EStreamError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
    // Several cases begin with good entries, such as records 1 to 4 before the broken link, and
    // not even those are kept.
    EXPECT_EQ(std::filesystem::file_size(d / "transfers"), S) << c.name;
    EXPECT_EQ(chain.Count(), 1) << c.name;
    EXPECT_EQ(chain.OpenCount(), 0) << c.name;
  }
}

TEST_F(ChainStreamTest, LightModeAnnouncesWithoutStoring) {
  TTestChain light(peer / "light", true);
  std::vector<int64_t> announced;
  light.SetOnUpdateBlock([&](TChain& sender, const TTestBlock& block) {
    EXPECT_EQ(&sender, &light);
    announced.push_back(block.ID);
  });
  auto stream = StreamOf(Write(5, 7));
  // The light chain holds only record 0, so for a storing chain 5 to 7 would be a gap and be
  // dropped; here the blocks are still announced in order.
  light.ReadFrom(stream);
  EXPECT_EQ(announced, (std::vector<int64_t>{5, 6, 7}));
  EXPECT_EQ(light.Count(), 1);
  EXPECT_EQ(Remaining(stream), 0u);
}

}  // namespace
}  // namespace norvex::test
