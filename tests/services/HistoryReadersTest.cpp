/*
 * Feeds hand-written explorer answers to the history readers and compares the rows they return.
 * Each test builds JSON text, parses it with ParseJson, passes it to one reader and checks hash,
 * amount, counterpart address, token and date. Amounts are signed from the wallet's side: incoming
 * is positive, outgoing negative, and the address names the other party. The readers keep no state
 * between calls, so the tests can run in any order. Answers of the wrong shape must raise
 * EHistoryFormatError, while some refusals reported by the explorer itself give an empty list.
 */
#include "services/HistoryReaders.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/TransactionCore.h"
#include "lib/Base58.h"
#include "support/Json.h"
#include "support/Raises.h"

namespace norvex {
namespace {

using test::ParseJson;
using test::Raises;

// The wallet and its counterpart, as TronGrid names them in hex and users in Base58.
constexpr const char* kWallet = "TWsm8HtU2A5eEzoT8ev8yaoFjHsXLLrckb";
// Has to stay the same address as kWallet: the tests pass the Base58 form to the reader and put
// this hex form in the entries, so a mismatch would turn the signs around.
constexpr const char* kWalletHex = "41e552f6487585c2b58bc2c9bb4492bc1f17132cd0";
constexpr const char* kOtherHex = "41891cdb91d149f23b1a45d9c5ca78a88d0cb44c18";

// Expected dates take the local-time conversion too, so the comparisons hold in whatever time zone
// the tests run.
TDateTime At(int64_t seconds) {
  return UnixToLocalDateTime(TUnixTime{seconds});
}

// Wraps one contract in the envelope of a TRX entry. The value is pasted in as raw JSON, so it
// must be a complete object such as {}, and the other texts must not need escaping.
std::string TrxEntry(const std::string& id, const std::string& result, const std::string& type,
                     const std::string& value, int64_t fee = 0) {
  // The 999 milliseconds tell cutting from rounding: cut, the time is 1700000000; rounded, it
  // would be 1700000001.
  return R"({"txID":")" + id + R"(","block_timestamp":1700000000999,"ret":[{"contractRet":")" +
         result + R"(","fee":)" + std::to_string(fee) + R"(}],"raw_data":{"contract":[{"type":")" +
         type + R"(","parameter":{"value":)" + value + "}}]}}";
}

// The amount goes in without quotes, so the caller picks its JSON type: 5000000000 becomes a
// number, while a text that brings its own quotes becomes a string. Both forms must be read.
std::string Transfer(const std::string& owner, const std::string& to, const std::string& amount) {
  return R"({"amount":)" + amount + R"(,"owner_address":")" + owner + R"(","to_address":")" + to +
         R"("})";
}

// Six entries go in and five rows come out, because the reverted transfer is dropped. Amounts are
// divided by 1000000, so 5000000000 gives 5000 and the call's fee of 345000 gives -0.345 with FEE
// in place of an address. A contract that is neither a transfer nor a call keeps its row, with
// amount 0 and no address.
TEST(ReadTrxHistory, EachKindOfEntry) {
  std::string upperWallet = kWalletHex;
  // The cast matters because toupper is undefined for negative char values. Digits pass through
  // unchanged.
  for (char& c : upperWallet) c = char(std::toupper(static_cast<unsigned char>(c)));
  const std::string answer =
      R"({"data":[)" +
      TrxEntry("in", "SUCCESS", "TransferContract", Transfer(kOtherHex, kWalletHex, "5000000000")) +
      "," +
      TrxEntry("out", "SUCCESS", "TransferContract",
               Transfer(kWalletHex, kOtherHex, "\"1500000\"")) +
      "," + TrxEntry("call", "SUCCESS", "TriggerSmartContract", "{}", 345000) + "," +
      TrxEntry("failed", "REVERT", "TransferContract", Transfer(kOtherHex, kWalletHex, "7")) + "," +
      TrxEntry("freeze", "SUCCESS", "FreezeBalanceV2Contract", "{}") + "," +
      TrxEntry("upper", "SUCCESS", "TransferContract",
               Transfer(kOtherHex, upperWallet, "1000000")) +
      "]}";
  const TTransactions rows = ReadTrxHistory(ParseJson(answer), kWallet);

  const struct {
    const char* Hash;
    long double Amount;
    std::string Address;
  } expected[] = {
      {"in", 5000, kOtherHex},
      {"out", -1.5L, kOtherHex},
      {"call", -0.345L, "FEE"},
      {"freeze", 0, ""},
      // Hex is case-blind: an upper-case recipient is still the wallet.
      {"upper", 1, kOtherHex},
  };
  // Must stop the test on a mismatch: the loop runs over rows but also indexes expected, and a
  // surplus row would read past its end.
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].Hash, expected[i].Hash);
    // Exact comparison, so the reader's arithmetic has to land on the very long double the literal
    // gives, even for values such as 0.345 that binary cannot hold exactly.
    EXPECT_EQ(rows[i].Amount, expected[i].Amount) << expected[i].Hash;
    EXPECT_EQ(rows[i].Address, expected[i].Address) << expected[i].Hash;
    EXPECT_EQ(rows[i].Token, "TRX");
    EXPECT_EQ(rows[i].Index, 0);
    EXPECT_EQ(rows[i].Date, At(1700000000)) << "milliseconds are cut to seconds";
  }
}

// A bad entry must not be skipped quietly. Where a readable entry stands before it, the call still
// throws instead of returning the part already read.
TEST(ReadTrxHistory, FailsTheWholeAnswer) {
  const std::string good =
      TrxEntry("x", "SUCCESS", "TransferContract", Transfer(kOtherHex, kWalletHex, "1"));
  // The wallet is checked even when there are no entries to compare it with. The text has 14
  // characters, the number named in the message.
  EXPECT_TRUE(Raises<EBase58Exception>(
      [&] { ReadTrxHistory(ParseJson(R"({"data":[]})"), "not an address"); },
      "Warning: Base58 address length need 34 but 14 !"));
  // In turn: no data array; an amount of 2^63, one more than a signed 64-bit integer holds; an
  // entry with nothing but an id and empty raw_data; and a call lacking both fee and parameter.
  const std::string failing[] = {
      R"({"error":"rate limited"})",
      R"({"data":[)" + good + "," +
          TrxEntry("big", "SUCCESS", "TransferContract",
                   Transfer(kOtherHex, kWalletHex, "9223372036854775808")) +
          "]}",
      R"({"data":[)" + good + R"(,{"txID":"no ret","raw_data":{}}]})",
      R"({"data":[)" + TrxEntry("x", "SUCCESS", "TriggerSmartContract", "{}") +
          R"(,{"txID":"y","block_timestamp":1,"ret":[{"contractRet":"SUCCESS"}],)"
          R"("raw_data":{"contract":[{"type":"TriggerSmartContract"}]}}]})",
  };
  for (const auto& answer : failing)
    EXPECT_THROW(ReadTrxHistory(ParseJson(answer), kWallet), EHistoryFormatError) << answer;
}

// Here the parties arrive in Base58 and are compared as they stand. A value of 2500000 becomes
// 2.5, and the sign is negative exactly when the sender equals the wallet.
TEST(ReadTronUsdtHistory, SignAndPartyFollowTheSender) {
  const auto rows = ReadTronUsdtHistory(ParseJson(R"({"data":[
      {"transaction_id":"a","block_timestamp":1700000001500,"from":"TNUC9Qb1rRpS5CbWLmNMxXBjyFoydXjWFR",
       "to":"TWsm8HtU2A5eEzoT8ev8yaoFjHsXLLrckb","value":"2500000"},
      {"transaction_id":"b","block_timestamp":1700000002000,"from":"TWsm8HtU2A5eEzoT8ev8yaoFjHsXLLrckb",
       "to":"TNUC9Qb1rRpS5CbWLmNMxXBjyFoydXjWFR","value":"1000000"},
      {"transaction_id":"c","block_timestamp":1700000003000,"from":"TWSM8HTU2A5EEZOT8EV8YAOFJHSXLLRCKB",
       "to":"TNUC9Qb1rRpS5CbWLmNMxXBjyFoydXjWFR","value":"3000000"}]})"),
                                        kWallet);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Amount, 2.5L);
  EXPECT_EQ(rows[0].Address, "TNUC9Qb1rRpS5CbWLmNMxXBjyFoydXjWFR");
  EXPECT_EQ(rows[0].Date, At(1700000001));
  EXPECT_EQ(rows[1].Amount, -1);
  EXPECT_EQ(rows[1].Address, "TNUC9Qb1rRpS5CbWLmNMxXBjyFoydXjWFR");
  // Base58 is case-sensitive: another case is another address.
  EXPECT_EQ(rows[2].Amount, 3);
  EXPECT_EQ(rows[2].Address, "TWSM8HTU2A5EEZOT8EV8YAOFJHSXLLRCKB");
  EXPECT_EQ(rows[2].Hash, "c");
  EXPECT_EQ(rows[2].Token, "TRON_USDT");
}

// The signed result picks the list to search: a positive one looks at the inputs, a negative or
// zero one at the outputs. One element gives its address, or the first text if it has none; any
// other number of elements gives the second text. So "zero" yields "many" from its empty outputs,
// though its single input has an address. Amounts are divided by 10^8: 150000000 is 1.5.
TEST(ReadBtcHistory, PartiesFromInputsAndOutputs) {
  const auto answer = ParseJson(R"({"txs":[
      {"hash":"in","time":1600000000,"result":150000000,
       "inputs":[{"prev_out":{"addr":"bc1qsender","value":150000000}}],"out":[{"addr":"a"},{"addr":"b"}]},
      {"hash":"in-two","time":1600000001,"result":"1000",
       "inputs":[{"prev_out":{"addr":"x"}},{"prev_out":{"addr":"y"}}],"out":[]},
      {"hash":"in-coinbase","time":1600000002,"result":625000000,"inputs":[{"sequence":1}],"out":[]},
      {"hash":"out","time":1600000003,"result":-20000000,"inputs":[],"out":[{"addr":"bc1qpayee"}]},
      {"hash":"out-change","time":1600000004,"result":-20000000,"inputs":[],
       "out":[{"addr":"bc1qpayee"},{"addr":"bc1qchange"}]},
      {"hash":"out-script","time":1600000005,"result":-1,"inputs":[],"out":[{"script":"6a"}]},
      {"hash":"zero","time":1600000006,"result":0,"inputs":[{"prev_out":{"addr":"x"}}],"out":[]}]})");
  // Texts unlike the default one, which shows that the caller's words are used.
  const THistoryTexts texts{"n/a", "many"};
  const auto rows = ReadBtcHistory(answer, texts);
  const struct {
    const char* Hash;
    long double Amount;
    const char* Address;
  } expected[] = {
      {"in", 1.5L, "bc1qsender"},  {"in-two", 0.00001L, "many"},  {"in-coinbase", 6.25L, "n/a"},
      {"out", -0.2L, "bc1qpayee"}, {"out-change", -0.2L, "many"}, {"out-script", -1e-8L, "n/a"},
      {"zero", 0, "many"},
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].Hash, expected[i].Hash);
    EXPECT_EQ(rows[i].Amount, expected[i].Amount) << expected[i].Hash;
    EXPECT_EQ(rows[i].Address, expected[i].Address) << expected[i].Hash;
    // Entry times rise by one second each, so this also proves that the rows keep the order of the
    // answer.
    EXPECT_EQ(rows[i].Date, At(1600000000 + int64_t(i)));
    EXPECT_EQ(rows[i].Token, "BTC");
  }
  // Two outputs count as several even when neither has an address, and an outgoing entry may lack
  // its inputs altogether. The empty THistoryTexts supplies the default wording.
  EXPECT_EQ(
      ReadBtcHistory(ParseJson(R"({"txs":[{"hash":"x","time":1,"result":-5,"out":[{}, {}]}]})"),
                     THistoryTexts{})[0]
          .Address,
      "Multiple addresses");
  // An incoming entry does need its inputs; without the list the answer is rejected.
  EXPECT_THROW(ReadBtcHistory(ParseJson(R"({"txs":[{"hash":"x","time":1,"result":5}]})"), texts),
               EHistoryFormatError);
}

// Amounts come as signed decimal text in whole coins, so nothing is scaled, and a comma works as
// the decimal point: "0,5" is 0.5. A party text holding a comma, as in "La,Lb", means several
// addresses, and an empty one means none.
TEST(ReadLtcHistory, CodeAmountsAndParties) {
  const auto answer = ParseJson(R"({"code":"0","msg":"","data":[{"page":"1","transactionLists":[
      {"txId":"a","transactionTime":"1700000000123","amount":"0,5","from":"Lsender","to":"Lwallet"},
      {"txId":"b","transactionTime":"1700000001000","amount":"-1.25","from":"Lwallet","to":"La,Lb"},
      {"txId":"c","transactionTime":"1700000002000","amount":"bad","from":"Lx","to":""},
      {"txId":"d","transactionTime":"1700000003000","amount":"2","from":"","to":"Lwallet"}]}]})");
  const auto rows = ReadLtcHistory(answer, THistoryTexts{"n/a", "many"});
  const struct {
    const char* Hash;
    long double Amount;
    const char* Address;
    int64_t Time;
  } expected[] = {
      {"a", 0.5L, "Lsender", 1700000000},
      {"b", -1.25L, "many", 1700000001},
      {"c", 0, "n/a", 1700000002},  // unreadable amounts are 0 and name the recipient
      {"d", 2, "n/a", 1700000003},
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].Hash, expected[i].Hash);
    EXPECT_EQ(rows[i].Amount, expected[i].Amount) << expected[i].Hash;
    EXPECT_EQ(rows[i].Address, expected[i].Address) << expected[i].Hash;
    EXPECT_EQ(rows[i].Date, At(expected[i].Time));
    EXPECT_EQ(rows[i].Token, "LTC");
  }
  // A code other than "0" is the explorer's refusal and gives no rows. The next two cases differ:
  // success without a page, or no code at all, is a malformed answer and throws.
  EXPECT_TRUE(
      ReadLtcHistory(ParseJson(R"({"code":"1","msg":"invalid key","data":[]})"), {}).empty());
  EXPECT_THROW(ReadLtcHistory(ParseJson(R"({"code":"0","data":[]})"), {}), EHistoryFormatError);
  EXPECT_THROW(ReadLtcHistory(ParseJson(R"({"msg":"no code"})"), {}), EHistoryFormatError);
}

// Etherscan answers with addresses in checksum case while wallets often store lower case.
constexpr const char* kEthWallet = "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed";

// Wei are divided by 10^18. The first value exceeds a signed 64-bit integer and the second is
// 2^128, one more than 128 unsigned bits hold, so the digits cannot go through a built-in integer.
// The wallet matches in lower and upper case, yet the counterpart is returned in the case the
// explorer used.
TEST(ReadEtherscanHistory, ReadsWeiBeyondSixtyFourBitsAndComparesAddressesWithoutCase) {
  const auto answer = ParseJson(R"({"status":"1","message":"OK","result":[
      {"hash":"0xin","timeStamp":"1700000000","from":"0xAbCdEf0000000000000000000000000000000001",
       "to":"0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed","value":"12345678901234567890"},
      {"hash":"0xout","timeStamp":"1700000001","from":"0x5AAEB6053F3E94C9B9A09F33669435E7EF1BEAED",
       "to":"0xAbCdEf0000000000000000000000000000000001","value":"340282366920938463463374607431768211456"},
      {"hash":"0xsmall","timeStamp":"1700000002","from":"0xAbCdEf0000000000000000000000000000000001",
       "to":"0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed","value":"1"}]})");
  const auto rows = ReadEtherscanHistory(answer, kEthWallet, "ETH");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Amount, 12.34567890123456789L);
  EXPECT_EQ(rows[0].Address, "0xAbCdEf0000000000000000000000000000000001");
  EXPECT_EQ(rows[0].Date, At(1700000000));
  EXPECT_EQ(rows[1].Amount, -340282366920938463463.374607431768211456L);
  EXPECT_EQ(rows[1].Address, "0xAbCdEf0000000000000000000000000000000001");
  EXPECT_EQ(rows[2].Amount, 1e-18L);
  EXPECT_EQ(rows[2].Hash, "0xsmall");
  EXPECT_EQ(rows[2].Token, "ETH");
}

TEST(ReadEtherscanHistory, TokensAndStatuses) {
  // Starts at the result key so that each use below can put its own status in front.
  const std::string result = R"("result":[{"hash":"h","timeStamp":"1","from":"0xother",
      "to":"0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed","value":"123456"}])";
  // The same digits, 123456, are scaled by the symbol: 6 decimals for USDT, 4 for wKOB and 18 for
  // ETH.
  const struct {
    const char* Symbol;
    long double Amount;
  } tokens[] = {{"USDT", 0.123456L}, {"wKOB", 12.3456L}, {"ETH", 123456e-18L}};
  for (const auto& token : tokens) {
    const auto rows = ReadEtherscanHistory(ParseJson(R"({"status":"1",)" + result + "}"),
                                           kEthWallet, token.Symbol);
    ASSERT_EQ(rows.size(), 1u) << token.Symbol;
    EXPECT_EQ(rows[0].Amount, token.Amount) << token.Symbol;
    EXPECT_EQ(rows[0].Token, token.Symbol);
  }
  // Only ETH answers are checked for their status.
  const auto notOk =
      ParseJson(R"({"status":"0","message":"No transactions found","result":"none"})");
  // The result is a text, not an array. ETH stops at the status and returns nothing; USDT goes on
  // to the result and fails on its type.
  EXPECT_TRUE(ReadEtherscanHistory(notOk, kEthWallet, "ETH").empty());
  EXPECT_THROW(ReadEtherscanHistory(notOk, kEthWallet, "USDT"), EHistoryFormatError);
  EXPECT_EQ(ReadEtherscanHistory(ParseJson(R"({"status":"0",)" + result + "}"), kEthWallet, "wKOB")
                .size(),
            1u);
  // Values must be strings of plain decimal digits: a fraction, an empty text, a hex text, a bare
  // number and null are each rejected.
  for (const char* value : {R"("12.5")", R"("")", R"("0x10")", "1.5", "null"})
    EXPECT_THROW(
        ReadEtherscanHistory(
            ParseJson(
                R"({"status":"1","result":[{"hash":"h","timeStamp":"1","from":"a","to":"b","value":)" +
                std::string(value) + "}]}"),
            kEthWallet, "ETH"),
        EHistoryFormatError)
        << value;
}

// The dispatcher picks a reader by symbol. An unknown symbol throws even though the answer is well
// formed, while LTC reaches its own reader, where code "1" means an empty list.
TEST(ReadHistory, RejectsSymbolsNoExplorerServes) {
  EXPECT_THROW(ReadHistory("DOGE", ParseJson(R"({"result":[]})"), "a", {}), EHistoryFormatError);
  EXPECT_TRUE(ReadHistory("LTC", ParseJson(R"({"code":"1"})"), "a", {}).empty());
}

}  // namespace
}  // namespace norvex
