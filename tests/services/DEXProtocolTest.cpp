/*
 * Compares the text form of DEX requests, responses and records with exact strings, and checks how
 * a received byte stream is cut into messages at CR. Most tests walk a table whose case name goes
 * into SCOPED_TRACE, so a failure says which row broke. The splitter tests feed bytes with Append
 * and then call Next until it stops returning Message, a loop that Drain wraps. Only CR ends a
 * message, so the LF of a CR LF pair becomes the first byte of the following message. That is why
 * the response tests accept a leading LF and many splitter tests end with one byte still buffered.
 */
#include "services/DEXProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/DEXServerTypes.h"

namespace norvex::test {
namespace {

// The cast matters where char is signed: a byte such as 0xD0 would otherwise be negative, compare
// below 0x80 and pass as ASCII.
bool IsAscii(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

TEST(DEXProtocolTest, RequestEnvelopeForms) {
  struct Case {
    const char* name;
    TDEXRequest request;
    const char* wire;
  };
  const Case cases[] = {
      {"no data: no params member", {"pair_list", ""}, R"({"method":"pair_list"})"},
      {"plain text: a JSON string", {"x", "not json"}, R"({"method":"x","params":"not json"})"},
      {"object embedded",
       {"pair_subsc", R"({"pair":"A/B"})"},
       R"({"method":"pair_subsc","params":{"pair":"A/B"}})"},
      {"number embedded", {"n", "3"}, R"({"method":"n","params":3})"},
      {"non-ASCII and controls escaped",
       {"m", "\xD0\x96\n"},
       R"({"method":"m","params":"\u0416\u000a"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = c.request.ToString();
    EXPECT_EQ(text, c.wire);
    EXPECT_TRUE(IsAscii(text));
  }
}

TEST(DEXProtocolTest, ResponseDataFromResult) {
  struct Case {
    const char* name;
    const char* wire;
    const char* method;
    const char* error;
    const char* data;
  };
  // Data is always text: the number 3 and the string "3" both arrive as 3, so a caller cannot tell
  // them apart. An object is written out again without its spaces and with non-ASCII characters
  // escaped, so Data need not equal the bytes received.
  const Case cases[] = {
      {"count as number", R"({"method":"order_count","error":"","result":3})", "order_count", "",
       "3"},
      {"count as string", R"({"method":"order_count","error":"","result":"3"})", "order_count", "",
       "3"},
      {"object re-serialised ASCII", "{\"method\":\"m\",\"result\":{ \"t\" : \"\xD0\x96\" }}", "m",
       "", R"({"t":"\u0416"})"},
      {"missing and null members", R"({"result":null})", "", "", ""},
      {"error kept", R"({"method":"login","error":"bad pass"})", "login", "bad pass", ""},
      {"leading LF of a CR LF stream", "\n{\"method\":\"a\"}", "a", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TDEXResponse r = TDEXResponse::FromString(c.wire);
    EXPECT_EQ(r.Method, c.method);
    EXPECT_EQ(r.Error, c.error);
    EXPECT_EQ(r.Data, c.data);
  }
  // The error member is written even when empty, whereas an empty Data leaves the result member
  // out altogether.
  EXPECT_EQ((TDEXResponse{"m", "", ""}.ToString()), R"({"method":"m","error":""})");
}

TEST(DEXProtocolTest, InvalidEnvelopesFail) {
  // The rows cover empty text, a cut-off object, a root that is not an object, plain text and a
  // method of the wrong type. Both readers must turn each of them into the same exception type, so
  // a caller needs one handler only.
  for (const char* text : {"", "{", "[1]", "not json", R"({"method":5})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(TDEXResponse::FromString(text), EDEXFormatError);
    EXPECT_THROW(TDEXRequest::FromString(text), EDEXFormatError);
  }
}

// A server message may nest arrays as deep as its length allows; re-serialising the result must
// fail cleanly instead of running the stack out.
TEST(DEXProtocolTest, DeeplyNestedResultFails) {
  // Every bracket is closed, so the 400000 characters are well-formed JSON and the nesting depth
  // is what the response and request readers have to refuse.
  const std::size_t depth = 200000;
  const std::string nested = std::string(depth, '[') + std::string(depth, ']');
  EXPECT_THROW(
      TDEXResponse::FromString(R"({"method":"pair_list","error":"","result":)" + nested + "}"),
      EDEXFormatError);
  EXPECT_THROW(TDEXRequest::FromString(R"({"method":"n.b","params":)" + nested + "}"),
               EDEXFormatError);
  EXPECT_THROW(TDexServerTokens::FromString(R"({"items":[)" + nested + "]}"), EDEXFormatError);
  // Ordinary nesting still reads.
  EXPECT_EQ(TDEXResponse::FromString(R"({"method":"m","result":{"a":[[[1]]]}})").Data,
            R"({"a":[[[1]]]})");
}

TEST(DEXProtocolTest, FloatText) {
  // Numbers carry up to 15 significant digits, so 1/3 ends after fifteen threes. The exponent has
  // a capital E, no plus sign and no leading zeros, as in 1E20 and 1E-7, and whole values such as
  // 42 have no decimal point.
  const std::pair<double, const char*> cases[] = {
      {0.1, "0.1"}, {1e-7, "1E-7"}, {1e20, "1E20"},
      {42, "42"},   {-2.5, "-2.5"}, {1.0 / 3, "0.333333333333333"},
      {0, "0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(DexFloatText(value), text) << value;
}

TEST(DEXProtocolTest, RecordKeyOrders) {
  // The whole text is compared, so the order of keys counts too, and it differs from the order of
  // the fields: version is the last field here but the first key. In the token record below, 1000
  // precedes 8 in the initialiser, yet d with 8 is written before s with 1000.
  EXPECT_EQ((TDEXServerAuthUser{42, "P", 107}.ToString()), R"({"version":107,"id":42,"pass":"P"})");
  EXPECT_EQ((TDexServerTokenInfo{7, 3, "ZORB", 1000, 8, 45000.5, 2}.ToString()),
            R"({"i":7,"a":3,"t":"ZORB","d":8,"s":1000,"dt":45000.5,"c":2})");
  EXPECT_EQ((TDexServerOrder{"b", "ZORB/KOB", 1.5, 0.25}.ToString()),
            R"({"dir":"b","pair":"ZORB/KOB","sum":1.5,"price":0.25})");
  EXPECT_EQ(TDexServerOrderCancel::ToString(9), R"({"id":9})");
  EXPECT_EQ(TDexServerOrderCancel::FromString(R"({"id":9})"), 9);
  // A default order book turns into empty text, not into an empty object.
  EXPECT_EQ(TDexServerOrderBook{}.ToString(), "");
}

TEST(DEXProtocolTest, NonAsciiSymbolStaysAsciiOnTheWire) {
  // The escape keeps the wire pure ASCII, and reading it must restore the same two UTF-8 bytes.
  // For the four-byte character further down, U+1F600 less 0x10000 leaves 0xF600; its upper ten
  // bits, 0x3D, give d83d and its lower ten, 0x200, give de00.
  const std::string text = TDEXServerPairStr{"\xD0\x96ORB/KOB"}.ToString();
  EXPECT_EQ(text, R"({"pair":"\u0416ORB/KOB"})");
  EXPECT_EQ(TDEXServerPairStr::FromString(text).Pair, "\xD0\x96ORB/KOB");
  // Beyond the basic plane as a surrogate pair.
  EXPECT_EQ(TDEXServerPairStr{"\xF0\x9F\x98\x80"}.ToString(), R"({"pair":"\ud83d\ude00"})");
}

TEST(DEXProtocolTest, CandlesTimeFrameTravelsAsAString) {
  // The candles member is a string that itself holds JSON, hence the escaped quotes: the reader
  // has to parse the outer object first and then the text inside it.
  const std::string asString =
      R"({"candles":"{\"pair\":\"A/B\",\"period\":2,\"start\":0,\"finish\":30}",)"
      R"("items":[{"date":45000.25,"min":1,"max":3,"open":2,"close":2.5,"sum":10,"time":99}]})";
  const auto candles = TDexServerCandles::FromString(asString);
  EXPECT_EQ(candles.DEXServerTimeFrame.Pair, "A/B");
  EXPECT_EQ(candles.DEXServerTimeFrame.Period, 2);
  EXPECT_EQ(candles.DEXServerTimeFrame.AEnd, 30);
  ASSERT_EQ(candles.DexServerCandle.size(), 1u);
  EXPECT_EQ(candles.DexServerCandle[0].Time, 99);
  EXPECT_EQ(candles.DexServerCandle[0].Volume, 10);
  // ToString has to write the time frame as a string again, because the reader refuses a plain
  // object there, as the last check shows.
  EXPECT_EQ(TDexServerCandles::FromString(candles.ToString()).DEXServerTimeFrame.Pair, "A/B");

  const std::string nested =
      R"({"candles":{"pair":"A/B","period":2,"start":0,"finish":30},"items":[]})";
  EXPECT_THROW(TDexServerCandles::FromString(nested), EDEXFormatError);
}

TEST(DEXProtocolTest, TradeNumberAndOrderNumber) {
  const auto trades = TDexServerTrades::FromString(
      R"({"pair":"A/B","items":[{"n":11,"id":5,"dir":"s","sum":2,"price":3,"create":1.5}]})");
  ASSERT_EQ(trades.Trades.size(), 1u);
  // The member n is the trade's own number and id is the order's. The differing values 11 and 5
  // would expose a swap.
  EXPECT_EQ(trades.Trades[0].ID, 11);
  EXPECT_EQ(trades.Trades[0].OrderID, 5);
  EXPECT_EQ(trades.Trades[0].Side, "s");
}

TEST(DEXProtocolTest, PairsReadSettingsAndKeepOrder) {
  const auto pairs = TDexServerPairs::FromString(
      R"({"settings":{"version":3,"max_orders":20,"lprice":150.5,"lcurrency":"KOB"},)"
      R"("items":[{"base":"ZORB","counter":"KOB","ratio":2},{"base":"HVN","counter":"KOB"}],)"
      R"("counters":[{"symbol":"KOB","status":1}]})");
  EXPECT_EQ(pairs.Config.Version, 3);
  EXPECT_EQ(pairs.Config.MaxOrders, 20);
  EXPECT_EQ(pairs.Config.ListingPrice, 150.5);
  EXPECT_EQ(pairs.Config.ListingCurrency, "KOB");
  ASSERT_EQ(pairs.Pairs.size(), 2u);
  // ZORB stays ahead of HVN as in the message; a reader that sorted by symbol would turn them
  // round.
  EXPECT_EQ(pairs.Pairs[0].SymbolBase, "ZORB");
  EXPECT_EQ(pairs.Pairs[0].Ratio, 2);
  EXPECT_EQ(pairs.Pairs[1].Ratio, 0);  // missing optional member
  ASSERT_EQ(pairs.Counters.size(), 1u);
  EXPECT_EQ(pairs.Counters[0].Status, 1);
}

TEST(DEXProtocolTest, RecordReadingFailures) {
  struct Case {
    const char* name;
    // A lambda without captures converts to a plain function pointer, so one table can drive
    // readers with different return types; the record read is discarded.
    void (*read)(const char*);
    const char* text;
  };
  // Most rows spoil one thing in otherwise readable text. The overflow row uses 4294967296, which
  // is 2 to the power 32: cut down to 32 bits it would pass silently as 0.
  const Case cases[] = {
      {"orders without pair", [](const char* t) { TDexServerInfoOrders::FromString(t); },
       R"({"items":[]})"},
      {"trades without items", [](const char* t) { TDexServerTrades::FromString(t); },
       R"({"pair":""})"},
      {"book without sell side", [](const char* t) { TDexServerOrderBook::FromString(t); },
       R"({"pair":"A/B","book_buy":[]})"},
      {"pairs without counters", [](const char* t) { TDexServerPairs::FromString(t); },
       R"({"items":[]})"},
      {"items not an array", [](const char* t) { TDexServerTokens::FromString(t); },
       R"({"items":{}})"},
      {"element not an object", [](const char* t) { TDexServerTokens::FromString(t); },
       R"({"items":[1]})"},
      {"text where a number is expected",
       [](const char* t) { TDexServerCandleUpdate::FromString(t); }, R"({"min":"1"})"},
      {"number where text is expected", [](const char* t) { TDEXServerPairStr::FromString(t); },
       R"({"pair":5})"},
      {"32-bit overflow", [](const char* t) { TDEXServerAuthUser::FromString(t); },
       R"({"id":4294967296})"},
      {"not an object", [](const char* t) { TDexServerTransfer::FromString(t); }, "[]"},
      {"not JSON", [](const char* t) { TDexServerPairConfig::FromString(t); }, "{"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(c.read(c.text), EDEXFormatError);
  }
}

TEST(DEXProtocolTest, MissingOptionalMembersReadAsZero) {
  // A member set to null is accepted like an absent one, whereas a value of the wrong type throws,
  // as the failure table above shows.
  const auto config = TDexServerPairConfig::FromString(R"({"pair":"A/B","price":null})");
  EXPECT_EQ(config.Pair, "A/B");
  EXPECT_EQ(config.Rate, 0);
  EXPECT_EQ(config.FeeBuy, 0);
  const auto transfer = TDexServerTransfer::FromString(R"({"i":12,"t":"ZORB","a":2.5})");
  EXPECT_EQ(transfer.ToAccount, 12);
  EXPECT_EQ(transfer.Amount, 2.5);
}

TEST(DEXProtocolTest, MethodCodes) {
  // Names are matched with case: order_book gives 101008, but Order_book gets 101010, the same
  // code as the unlisted-looking 2login. The spelling pair_unsunsc is matched as it stands.
  EXPECT_EQ(DexMethodCode("order_book"), "101008");
  EXPECT_EQ(DexMethodCode("login"), "101002");
  EXPECT_EQ(DexMethodCode("trade_update"), "101020");
  EXPECT_EQ(DexMethodCode("pair_unsunsc"), "101018");
  EXPECT_EQ(DexMethodCode("Order_book"), "101010");
  EXPECT_EQ(DexMethodCode("2login"), "101010");
}

// Stops at the first result other than Message, so it does not tell a buffer without a full
// message from one over the cap. The cap test therefore calls Next itself.
std::vector<std::string> Drain(TDEXMessageSplitter& splitter) {
  std::vector<std::string> out;
  std::string message;
  while (splitter.Next(message) == TDEXMessageSplitter::TNext::Message) out.push_back(message);
  return out;
}

TEST(DEXProtocolTest, SplitterCases) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::string> messages;
    std::size_t buffered;
  };
  // The first row is cut at its two CRs into A and LF B, and the final LF stays behind as the one
  // buffered byte. Consecutive CRs would give empty messages, which are dropped, and the seven
  // bytes of "partial" wait for a CR.
  const Case cases[] = {
      {"two in one read", {"A\r\nB\r\n"}, {"A", "\nB"}, 1},
      {"split across reads", {"{\"me", "thod\":1}", "\r"}, {"{\"method\":1}"}, 0},
      {"empty messages skipped", {"\r\rA\r\r"}, {"A"}, 0},
      {"lone LF waits", {"A\r\n"}, {"A"}, 1},
      {"no CR yet", {"partial"}, {}, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDEXMessageSplitter splitter;
    std::vector<std::string> got;
    // Draining after each read makes Next run on unfinished messages too, so it has to keep their
    // bytes for the next Append.
    for (const auto& read : c.reads) {
      splitter.Append(read);
      for (auto& m : Drain(splitter)) got.push_back(m);
    }
    EXPECT_EQ(got, c.messages);
    EXPECT_EQ(splitter.Buffered(), c.buffered);
  }
}

TEST(DEXProtocolTest, SplitMessagesStayReadable) {
  TDEXMessageSplitter splitter;
  splitter.Append("{\"method\":\"a\"}\r\n{\"method\":\"b\"}\r\n");
  const auto messages = Drain(splitter);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(TDEXResponse::FromString(messages[0]).Method, "a");
  // This message begins with the LF left from the first one; it parses because JSON allows
  // whitespace before a value.
  EXPECT_EQ(TDEXResponse::FromString(messages[1]).Method, "b");
}

TEST(DEXProtocolTest, SplitterCapStopsAnOverlongMessage) {
  // The cap counts the bytes before the CR: eight and a CR pass, while nine are refused without
  // waiting for a CR.
  TDEXMessageSplitter splitter(8);
  std::string message;
  splitter.Append("12345678\r");
  EXPECT_EQ(splitter.Next(message), TDEXMessageSplitter::TNext::Message);
  splitter.Append("123456789");
  EXPECT_EQ(splitter.Next(message), TDEXMessageSplitter::TNext::TooLong);
  // A late CR does not help: Next still reports TooLong and does not hand out the short message
  // behind it.
  splitter.Append("\r{}\r");
  EXPECT_EQ(splitter.Next(message), TDEXMessageSplitter::TNext::TooLong);
  // Reset drops the overlong bytes and the {} after them, so the next message is exactly "ok".
  splitter.Reset();
  splitter.Append("ok\r");
  EXPECT_EQ(splitter.Next(message), TDEXMessageSplitter::TNext::Message);
  EXPECT_EQ(message, "ok");
}

// Whatever the read sizes, the splitter yields the messages of the whole stream split at once;
// the reads straddle the buffer's compaction and long partial messages.
TEST(DEXProtocolTest, SplitterIsIndependentOfReadSizes) {
  std::string stream;
  std::vector<std::string> expected;
  for (int i = 0; i < 300; ++i) {
    // The padding runs from 0 to 499 characters, so small reads need many calls for one message
    // while a 4096-byte read brings in several.
    std::string message = "{\"method\":\"m" + std::to_string(i) + "\",\"pad\":\"" +
                          std::string(static_cast<std::size_t>(i * 37 % 500), 'x') + "\"}";
    // All but the first expected message start with the LF that ended the one before.
    expected.push_back((i == 0 ? "" : "\n") + message);
    stream += message + "\r\n";
  }
  // A read size of 1 also separates each CR from its LF.
  for (const std::size_t read : {1u, 7u, 64u, 1000u, 4096u}) {
    SCOPED_TRACE(read);
    TDEXMessageSplitter splitter;
    std::vector<std::string> got;
    for (std::size_t at = 0; at < stream.size(); at += read) {
      splitter.Append(std::string_view(stream).substr(at, read));
      for (auto& m : Drain(splitter)) got.push_back(m);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(splitter.Buffered(), 1u);
  }
}

TEST(DEXProtocolTest, SplitterStaysLinearOverManyMessages) {
  TDEXMessageSplitter splitter;
  std::size_t count = 0;
  std::string message;
  // No time is measured, so a cost that grows with the square of the count would show only as a
  // slow test. The checks cover the number of messages and that the buffer does not pile up.
  for (int i = 0; i < 20000; ++i) {
    splitter.Append("{\"method\":\"x\"}\r\n");
    while (splitter.Next(message) == TDEXMessageSplitter::TNext::Message) ++count;
  }
  EXPECT_EQ(count, 20000u);
  EXPECT_LE(splitter.Buffered(), 1u);
}

}  // namespace
}  // namespace norvex::test
