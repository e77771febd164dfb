/*
 * Pins the offsets and sizes of chain records at compile time, so a changed layout stops the
 * build, then checks zeroed blocks and hashing at run time. The parts depend on each other: since
 * padding is hashed, blocks with equal fields hash alike only when their gaps are equal too.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "TestChains.h"

namespace norvex::test {
namespace {

// Offsets and sizes of the chain format: every link depends on them.
using TBlock8 = TDataBlock<TPayload8>;
using TBlock4 = TDataBlock<TPayload4>;
using TBlock1 = TDataBlock<TPayload1>;
static_assert(offsetof(TBlock8, PreviousHash) == 8 && offsetof(TBlock8, Status) == 40);
static_assert(offsetof(TBlock8, Data) == 48 && offsetof(TBlock8, TimeEvent) == 96);
static_assert(sizeof(TBlock8) == 104);
static_assert(offsetof(TBlock4, Data) == 44 && offsetof(TBlock4, TimeEvent) == 88);
static_assert(sizeof(TBlock4) == 96);
// Data starts at 48, 44 or 41 in the three block types, yet TimeEvent stays on a multiple of 8:
// 96, 88 and 80.
static_assert(offsetof(TBlock1, Data) == 41 && offsetof(TBlock1, TimeEvent) == 80);
static_assert(sizeof(TBlock1) == 88 && sizeof(TBlock1::Gap2) == 7);
static_assert(offsetof(TStateBlock, Status) == 8 && offsetof(TStateBlock, Data) == 16);
static_assert(sizeof(TStateBlock) == 48);
static_assert(sizeof(TDynamicBlock<TPayload1>) == 48 &&
              offsetof(TDynamicBlock<TPayload1>, Data) == 9);
static_assert(TBlock8::LayoutIsExact() && TBlock4::LayoutIsExact() && TBlock1::LayoutIsExact());

TEST(ChainLayoutTest, NewBlockIsAllZero) {
  const TBlock1 block = TDataChain<TPayload1>::NewBlock();
  const uint8_t zero[sizeof block] = {};
  // Comparing raw memory also covers the gaps, which a comparison field by field would miss.
  EXPECT_EQ(std::memcmp(&block, zero, sizeof block), 0);
}

// The hash covers the padding: a stray byte in a gap is a different record.
TEST(ChainLayoutTest, HashCoversPadding) {
  const TBlock1 clean = TDataChain<TPayload1>::NewBlock();
  // Tries the first and the last of the seven gap bytes.
  for (size_t offset : {offsetof(TBlock1, Gap2), offsetof(TBlock1, Gap2) + 6}) {
    TBlock1 dirty = clean;
    reinterpret_cast<uint8_t*>(&dirty)[offset] ^= 1;
    EXPECT_FALSE(dirty.GetHash() == clean.GetHash()) << offset;
  }
  TBlock8 withGap = TTestChain::NewBlock();
  reinterpret_cast<uint8_t*>(&withGap)[41] = 1;  // between Status and Data
  EXPECT_FALSE(withGap.GetHash() == TTestChain::NewBlock().GetHash());
}

}  // namespace
}  // namespace norvex::test
