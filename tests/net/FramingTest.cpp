/*
 * Covers both layers of the wire format: the package layout inside a message body, and the
 * reassembly of bodies from a byte stream cut at arbitrary points. A message is an eight-byte
 * little-endian length and then a body; the body starts with a 13-byte header whose first four
 * bytes are the package count. The helpers build expected bytes by hand, so the writer and reader
 * are not merely checked against each other. Reassemble plays the receiving side, appending pieces
 * and draining complete messages after each one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "net/MessageAssembler.h"
#include "net/NetStream.h"

namespace norvex::test {
namespace {

// Puts the length in front of a body as a sender would. The length excludes its own eight bytes,
// so a 23-byte body gives 31 bytes starting with 0x17.
std::vector<uint8_t> Framed(const TNetStream& body) {
  std::vector<uint8_t> out(8);
  const uint64_t length = body.Size();
  for (int i = 0; i < 8; ++i)
    out[static_cast<std::size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
  out.insert(out.end(), body.Bytes().begin(), body.Bytes().end());
  return out;
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return StringToBytes(text);
}

std::vector<uint8_t> Int32(int32_t v) {
  std::vector<uint8_t> out(4);
  std::memcpy(out.data(), &v, 4);  // the build hosts are little-endian, as the wire is
  return out;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(NetStreamTest, WritesTheExactWireBytes) {
  TNetStream body = CreatePackageStream(std::string("ab"), 702);
  // Count 1, nine zero bytes, then the package: its size 2, its type 702 and its data. The size
  // covers the data only, not the eight bytes of size and type.
  const std::vector<uint8_t> expected =
      Concat({Int32(1), std::vector<uint8_t>(9, 0), Int32(2), Int32(702), Bytes("ab")});
  EXPECT_EQ(body.Bytes(), expected);
  EXPECT_EQ(Framed(body).size(), 8 + 13 + 8 + 2u);
  EXPECT_EQ(Framed(body)[0], 13 + 8 + 2);
}

TEST(NetStreamTest, ReadPackagesTable) {
  const std::vector<uint8_t> header2 = Concat({Int32(2), std::vector<uint8_t>(9, 0)});
  const std::vector<uint8_t> header3 = Concat({Int32(3), std::vector<uint8_t>(9, 0)});
  struct Case {
    const char* name;
    std::vector<uint8_t> body;
    TPackages expected;
  };
  // The reader does not raise on a bad body. It returns as many packages as the count announces,
  // and those it cannot read stay empty; a body too short for its header, or a count of zero or
  // less, gives none. After a package that cannot be read the position of the next is unknown, so
  // the rest stay empty too, even where bytes remain.
  const Case cases[] = {
      {"two packages in wire order",
       Concat({header2, Int32(1), Int32(500), Bytes("x"), Int32(2), Int32(500), Bytes("yz")}),
       {{500, Bytes("x")}, {500, Bytes("yz")}}},
      {"count larger than the packages present",
       Concat({header3, Int32(1), Int32(723), Bytes("6")}),
       {{723, Bytes("6")}, {}, {}}},
      {"body under 13 bytes", Concat({Int32(1), std::vector<uint8_t>(5, 0)}), {}},
      {"empty body", {}, {}},
      {"zero count", Concat({Int32(0), std::vector<uint8_t>(9, 0), Int32(0), Int32(1)}), {}},
      {"negative count", Concat({Int32(-4), std::vector<uint8_t>(9, 0)}), {}},
      {"negative size empties it and the rest",
       Concat({header2, Int32(-1), Int32(500), Int32(1), Int32(500), Bytes("a")}),
       {{}, {}}},
      {"size beyond the body", Concat({header2, Int32(50), Int32(500), Bytes("abc")}), {{}, {}}},
      {"package header cut short",
       Concat({header2, Int32(0), Int32(720), Int32(1)}),
       {{720, {}}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TNetStream(c.body).ReadPackages(), c.expected);
  }
}

TEST(NetStreamTest, AForgedHugeCountCannotExhaustMemory) {
  // The count claims over two billion packages but only one follows. Creating an empty entry for
  // each missing one would use up memory, so their number is capped.
  const std::vector<uint8_t> body =
      Concat({Int32(INT32_MAX), std::vector<uint8_t>(9, 0), Int32(1), Int32(500), Bytes("q")});
  const TPackages packages = TNetStream(body).ReadPackages();
  // The one package really present comes on top of the cap for missing ones.
  ASSERT_EQ(packages.size(), 1 + TNetStream::kMaxMissingPackages);
  EXPECT_EQ(packages[0], (TPackage{500, Bytes("q")}));
  EXPECT_EQ(packages.back(), TPackage{});
}

// Feeds the stream in the given pieces and collects every delivered body.
std::vector<std::vector<uint8_t>> Reassemble(const std::vector<uint8_t>& stream,
                                             const std::vector<std::size_t>& cuts,
                                             uint64_t cap = 1 << 20, bool* tooLong = nullptr) {
  TMessageAssembler assembler(cap);
  std::vector<std::vector<uint8_t>> bodies;
  std::size_t from = 0;
  // The cuts are end offsets in rising order; adding the stream's size makes the final piece reach
  // the end. A cut at 0 or at the size just yields an empty piece.
  std::vector<std::size_t> ends = cuts;
  ends.push_back(stream.size());
  for (std::size_t end : ends) {
    assembler.Append(stream.data() + from, end - from);
    from = end;
    TNetStream body;
    // One piece can complete several messages, so the loop drains until more bytes are needed.
    // Stopping after the first would leave the others waiting for a later piece.
    for (;;) {
      const auto next = assembler.Next(body);
      // An oversized length ends the whole run, as there is no usable boundary from which to go on
      // reading. Bodies delivered earlier are still returned.
      if (next == TMessageAssembler::TNext::TooLong) {
        if (tooLong) *tooLong = true;
        return bodies;
      }
      // Leaves only the inner loop; the next piece is then appended.
      if (next == TMessageAssembler::TNext::NeedMore) break;
      bodies.push_back(body.Bytes());
    }
  }
  return bodies;
}

TEST(MessageAssemblerTest, EverySplitPointOfTwoMessagesDeliversBothOnceInOrder) {
  const TNetStream first = CreatePackageStream(std::string("first"), 702);
  const TNetStream second = CreatePackageStream(std::string("second body"), 703);
  const std::vector<uint8_t> stream = Concat({Framed(first), Framed(second)});
  const std::vector<std::vector<uint8_t>> expected{first.Bytes(), second.Bytes()};
  // One cut anywhere, including inside either length field.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    // Names the failing cut position in the output.
    SCOPED_TRACE(cut);
    EXPECT_EQ(Reassemble(stream, {cut}), expected);
  }
  // Byte by byte.
  std::vector<std::size_t> every;
  // Starts at 1 so that no piece is empty; Reassemble adds the last end itself.
  for (std::size_t i = 1; i < stream.size(); ++i) every.push_back(i);
  EXPECT_EQ(Reassemble(stream, every), expected);
}

TEST(MessageAssemblerTest, EdgeCases) {
  bool tooLong = false;
  std::vector<uint8_t> overCap = Framed(TNetStream(std::vector<uint8_t>(100, 1)));
  // The body is 100 bytes, so a cap of 99 refuses it and a cap of 100 lets it through: the limit
  // is inclusive and does not count the length field.
  EXPECT_TRUE(Reassemble(overCap, {}, 99, &tooLong).empty());
  EXPECT_TRUE(tooLong) << "a length above the cap is refused before its body is buffered";

  tooLong = false;
  EXPECT_EQ(Reassemble(overCap, {}, 100, &tooLong).size(), 1u);
  EXPECT_FALSE(tooLong);

  // An announced length of 2^64 - 1 (a negative size on a signed reader) is over any cap.
  tooLong = false;
  EXPECT_TRUE(Reassemble(std::vector<uint8_t>(8, 0xff), {}, 1 << 20, &tooLong).empty());
  EXPECT_TRUE(tooLong);

  // A zero-length message is delivered as an empty body.
  EXPECT_EQ(Reassemble(std::vector<uint8_t>(8, 0), {}), (std::vector<std::vector<uint8_t>>{{}}));
}

TEST(MessageAssemblerTest, ManyMessagesInOneBufferAllComeOut) {
  // Each framed message is 30 bytes: 8 for the length, 13 for the header, 8 for the package's size
  // and type, and 1 of data. The large number of repeats makes any cost that grows with the bytes
  // still buffered noticeable.
  const std::vector<uint8_t> one = Framed(CreatePackageStream(std::string("t"), 500));
  std::vector<uint8_t> stream;
  for (int i = 0; i < 20000; ++i) stream.insert(stream.end(), one.begin(), one.end());
  TMessageAssembler assembler(1 << 20);
  assembler.Append(stream.data(), stream.size());
  TNetStream body;
  int count = 0;
  while (assembler.Next(body) == TMessageAssembler::TNext::Message) ++count;
  EXPECT_EQ(count, 20000);
  // Nothing may stay behind once the last message is taken, or a long connection would keep
  // growing its buffer.
  EXPECT_EQ(assembler.Buffered(), 0u);
}

}  // namespace
}  // namespace norvex::test
