/*
 * Checks the records that games and lotteries store in the fixed result data of a block, and what
 * is read back from them. The first test pins byte positions, since records are copied in and out
 * as raw bytes. The next ones cover the number types, where parsing refuses a wrong shape and
 * IsValid separately judges the values. The last turns coin and dice records into the status, text
 * and amounts shown to a player.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contracts/GameRecords.h"
#include "contracts/GameResults.h"
#include "contracts/LotteryNumbers.h"
#include "contracts/LotteryRecords.h"
#include "support/Json.h"
#include "support/Raises.h"

namespace norvex::test {
namespace {

using nlohmann::ordered_json;

TEST(GameRecordsTest, RecordsKeepTheirBytesInTheResultData) {
  TResultCoinData coin{};
  coin.WinSide = 1;
  coin.ErrorCode = 6;
  coin.DataType = kGameResult;
  coin.BetChoice = 0;
  // Eight different bytes make the byte order visible: the lowest, 0x08, must come first, at
  // offset 8.
  coin.BetAmount = 0x0102030405060708u;
  coin.Currency = TCurrency::FromString("KOB");
  const TResultData data = ToResultData(coin);
  EXPECT_EQ(data.Data[0], 1);
  EXPECT_EQ(data.Data[1], 6);
  EXPECT_EQ(data.Data[2], 58);
  EXPECT_EQ(data.Data[8], 0x08);
  EXPECT_EQ(data.Data[24], 'K');
  // The coin record ends at byte 32, and the rest of the result data must stay zero.
  for (size_t i = 32; i < data.Data.size(); ++i) EXPECT_EQ(data.Data[i], 0) << i;
  EXPECT_EQ(FromResultData<TResultCoinData>(data).BetAmount, coin.BetAmount);

  // NewRecord sets the kind that LotteryKind later reads from the raw data, which is how a reader
  // knows which record type to use.
  auto start = NewRecord<TTessaroStartData>(kLotteryStart);
  start.WinNumbers = TTessaroNumbers::FromString("1234567");
  const TResultData startData = ToResultData(start);
  EXPECT_EQ(LotteryKind(startData), kLotteryStart);
  // The seven digits are stored as characters in bytes 23 to 29, so a field added before them
  // would shift both checks.
  EXPECT_EQ(startData.Data[23], '1');
  EXPECT_EQ(startData.Data[29], '7');
}

TEST(GameRecordsTest, LottoNumbersForms) {
  const TLottoNumbers numbers = TLottoNumbers::FromJson(ParseJson("[1,2,3,4,5,6]"));
  EXPECT_EQ(numbers.ToString(), "[1,2,3,4,5,6]");
  EXPECT_EQ(DumpJson(numbers.ToJson()), "[1,2,3,4,5,6]");
  EXPECT_TRUE(numbers.Contains(4));
  EXPECT_FALSE(numbers.Contains(7));
  EXPECT_EQ(TLottoNumbers::FromBytes(std::vector<uint8_t>{1, 2, 3, 4, 5, 6}), numbers);
  // A wrong count and an entry that is no number both fail while parsing, before IsValid can be
  // asked. Raw bytes of the wrong length have their own message.
  EXPECT_RAISES(TLottoNumbers::FromJson(ParseJson("[1,2,3]")), ERequireException, "wrong numbers");
  EXPECT_RAISES(TLottoNumbers::FromJson(ParseJson("[1,2,3,4,5,\"x\"]")), ERequireException,
                "wrong numbers");
  EXPECT_RAISES(TLottoNumbers::FromBytes(std::vector<uint8_t>{1, 2}), ERequireException,
                "wrong number data");
}

// A ticket is a set: repeats and numbers outside 1 .. 49 are no ticket, and a repeated number
// counts once when matched.
TEST(GameRecordsTest, LottoTicketsAreSetsOfNumbers) {
  struct Case {
    const char* Json;
    bool Valid;
  };
  const Case cases[] = {
      {"[1,2,3,4,5,6]", true},    {"[49,48,47,46,45,44]", true}, {"[7,7,7,7,7,7]", false},
      {"[1,2,3,4,5,5]", false},   {"[0,1,2,3,4,5]", false},      {"[1,2,3,4,5,50]", false},
      {"[1,2,3,4,5,261]", false},  // 261 is 5 as a byte: a repeat
  };
  // Each of these has six numbers and therefore parses; only IsValid tells a ticket from a
  // non-ticket. The order of the numbers does not matter, as the descending row shows.
  for (const Case& c : cases)
    EXPECT_EQ(TLottoNumbers::FromJson(ParseJson(c.Json)).IsValid(), c.Valid) << c.Json;

  const auto win = TLottoNumbers::FromJson(ParseJson("[1,7,13,20,33,49]"));
  // The product counts the different numbers two sets share: six sevens match the single 7 once,
  // and 1, 7 and 13 give three.
  EXPECT_EQ(TLottoNumbers::FromJson(ParseJson("[7,7,7,7,7,7]")) * win, 1);
  EXPECT_EQ(TLottoNumbers::FromJson(ParseJson("[1,7,13,2,3,4]")) * win, 3);
  EXPECT_EQ(win * win, 6);
}

TEST(GameRecordsTest, DigitAndSymbolNumbers) {
  EXPECT_EQ(TFreeTessaroNumbers::FromString("12").ToString(), "12");
  // A short string leaves the remaining bytes zero, and ToString stops there. A string longer than
  // the field is cut, so a seventh digit is lost in the six-digit type but kept in the seven-digit
  // one.
  EXPECT_EQ(TFreeTessaroNumbers::FromString("12").Data[2], 0);
  EXPECT_EQ(TFreeTessaroNumbers::FromString("1234567").ToString(), "123456");
  EXPECT_EQ(TTessaroNumbers::FromString("1234567").ToString(), "1234567");
  EXPECT_EQ(TTessaroNumbers{}.ToString(), "");

  const auto dorvita = TDorvitaNumbers::FromJson(ParseJson(R"([1,2,3,4,5,6,"Z"])"));
  // The symbol is held as its character code, 90 for Z, and becomes a one-letter string again in
  // JSON.
  EXPECT_EQ(dorvita.Data[6], 90);
  EXPECT_EQ(DumpJson(dorvita.ToJson()), R"([1,2,3,4,5,6,"Z"])");
  EXPECT_TRUE(dorvita.IsValid());
  EXPECT_RAISES(TDorvitaNumbers::FromJson(ParseJson("[1,2,3,4,5,6]")), ERequireException,
                "wrong win_numbers");
  EXPECT_RAISES(TDorvitaNumbers::FromBytes(std::vector<uint8_t>{1}), ERequireException,
                "wrong number data");
  // These parse, having six numbers and a symbol, but break one rule each: a repeated number, 17
  // above the range, and a symbol that is not accepted.
  for (const char* invalid :
       {R"([1,1,1,1,1,1,"Z"])", R"([1,2,3,4,5,17,"Z"])", R"([1,2,3,4,5,6,"X"])"})
    EXPECT_FALSE(TDorvitaNumbers::FromJson(ParseJson(invalid)).IsValid()) << invalid;
}

TEST(GameRecordsTest, ScreenResultsOfCoinAndDice) {
  struct Case {
    uint8_t ErrorCode;
    TAmount WinAmount;
    TGameStatus Status;
    const char* CoinText;
    const char* DiceText;
  };
  // The error code decides first: the row with code 5 has a win amount and is still an error. Only
  // with code 0 does the amount separate a win from a loss. Codes 4 and 5 share one text, and the
  // two games word an unknown code differently, by a colon.
  const Case cases[] = {
      {0, 0, TGameStatus::LOSE, "", ""},
      {0, 98000000000, TGameStatus::WIN, "", ""},
      {1, 0, TGameStatus::ERROR, "Wrong parameters", "Wrong parameters"},
      {2, 0, TGameStatus::ERROR, "Wrong amount", "Wrong amount"},
      {3, 0, TGameStatus::ERROR, "Wrong user choice", "Wrong user choice"},
      {4, 0, TGameStatus::ERROR, "Error in transfer method", "Error in transfer method"},
      {5, 5, TGameStatus::ERROR, "Error in transfer method", "Error in transfer method"},
      {6, 0, TGameStatus::ERROR, "Your bid cannot raise balance", "Your bid cannot raise balance"},
      {7, 0, TGameStatus::ERROR, "Unknown error 7", "Unknown error: 7"},
  };
  for (const Case& c : cases) {
    TResultCoinData coin{};
    coin.WinSide = 1;
    coin.BetChoice = 1;
    coin.ErrorCode = c.ErrorCode;
    coin.WinAmount = c.WinAmount;
    coin.BetAmount = 100000000000;
    coin.Currency = TCurrency::FromString("TEV");
    const TCoinResult result = TCoinResult::From(coin);
    EXPECT_EQ(result.Status, c.Status) << int(c.ErrorCode);
    EXPECT_EQ(result.StatusText, c.CoinText);
    // Records hold ten decimals, so 100000000000 is shown as 10.
    EXPECT_EQ(result.BetAmount, 10.0L);
    EXPECT_EQ(result.CurrencySymbol, "TEV");
    EXPECT_EQ(result.WinSide, TCoinSide::Tail);

    TResultDiceData dice{};
    dice.ErrorCode = c.ErrorCode;
    dice.WinAmount = c.WinAmount;
    dice.WinNumber = 4;
    // 0x2C has bits 2, 3 and 5 set, and bit n stands for face n + 1, hence 3, 4 and 6.
    dice.BetChoice = 0x2C;
    const TDiceResult diceResult = TDiceResult::From(dice);
    EXPECT_EQ(diceResult.Status, c.Status);
    EXPECT_EQ(diceResult.StatusText, c.DiceText);
    EXPECT_EQ(diceResult.BetChoice, (std::vector<uint8_t>{3, 4, 6}));
    EXPECT_EQ(diceResult.WinNumber, 4);
  }
  // The text table of the current language.
  TResultCoinData coin{};
  coin.ErrorCode = 2;
  // The caller may pass its own lookup from text id to text; error code 2 asks for id 418.
  EXPECT_EQ(TCoinResult::From(coin, [](int32_t Id) { return "#" + std::to_string(Id); }).StatusText,
            "#418");
}

}  // namespace
}  // namespace norvex::test
