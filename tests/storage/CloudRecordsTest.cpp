/*
 * Feeds argument lines to the Parse function of each cloud record and checks the fields that come
 * out. TCloudResponse first cuts a line into command and arguments; the other records then take
 * those arguments by position, mostly after a leading "c" and an access token. The tests also fix
 * what happens to poor input: a short line tends to leave defaults, while a malformed number
 * throws in some records and is tolerated in others.
 */
#include "storage/CloudRecords.h"

#include <gtest/gtest.h>

#include "lib/ConvertError.h"

namespace norvex::test {
namespace {

TEST(CloudRecordsTest, ResponseSplitsAtTheFirstBlank) {
  // Only the first blank splits; the later ones stay in Args for the record's own Parse.
  const auto r = TCloudResponse::Parse("c2 abc def");
  EXPECT_EQ(r.Command, "c2");
  EXPECT_EQ(r.Args, "abc def");
  const auto bare = TCloudResponse::Parse("NotifyEvent");
  EXPECT_EQ(bare.Command, "NotifyEvent");
  EXPECT_EQ(bare.Args, "");
}

TEST(CloudRecordsTest, ErrorTexts) {
  struct Case {
    const char* args;
    const char* code;
    const char* text;
  } cases[] = {
      {"c tok 1111", "1111", "wrong amount"},
      {"c tok 1112", "1112", "wrong ratio"},
      {"c tok 4242", "4242", "unknown dex error: 4242"},
      {"c tok 780 <no such wallet here>", "780", "no such wallet here"},
      {"* * 0", "0", "unknown response"},
      {"c", "", "unknown dex error: "},
  };
  // The code is the third field. A text in brackets after it is used as the message, a code
  // without a known text is quoted in a general one, and a line too short to hold a code leaves it
  // empty.
  for (const auto& c : cases) {
    const auto e = TCloudResponseError::Parse(c.args);
    EXPECT_EQ(e.Code, c.code) << c.args;
    EXPECT_EQ(e.ErrorString(), c.text) << c.args;
  }
  EXPECT_EQ(TCloudResponseError::Parse("c t 782").ToString(), "782:insufficient funds");
}

TEST(CloudRecordsTest, LoginRegistrationAndGreeting) {
  const auto login = TCloudResponseLogin::Parse("c tok123 1 42");
  EXPECT_EQ(login.AccessToken, "tok123");
  EXPECT_EQ(login.Status, 1);
  EXPECT_EQ(login.AccountID, 42);
  const auto shortLogin = TCloudResponseLogin::Parse("c");
  EXPECT_EQ(shortLogin.AccessToken, "");
  EXPECT_EQ(shortLogin.AccountID, 0);
  // The account ID of a registration is kept as text, while the login record holds it as a number.
  EXPECT_EQ(TCloudResponseRegistration::Parse("c 77").AccountID, "77");
  EXPECT_EQ(TCloudResponseInit::Parse("id5").ConnectionID, "id5");
  EXPECT_EQ(TCloudResponseInit::Parse("").ConnectionID, "");
}

TEST(CloudRecordsTest, WalletInfoAndBalances) {
  // The field splits at "=" into address and amount, and the comma is read as a decimal sign.
  // ToString writes a point and turns port 5555 into the symbol ETH.
  const auto info = TCloudResponseInfo::Parse("c tok addr1=0,25 5555");
  EXPECT_EQ(info.Address, "addr1");
  EXPECT_EQ(info.Amount, 0.25L);
  EXPECT_EQ(info.Port, "5555");
  EXPECT_EQ(info.ToString(), "addr1=0.25 ETH");
  // Without "=" the whole field is the amount and the address stays empty.
  const auto noAddress = TCloudResponseInfo::Parse("c tok 3");
  EXPECT_EQ(noAddress.Address, "");
  EXPECT_EQ(noAddress.Amount, 3);
  EXPECT_EQ(TCloudResponseInfo::Parse("c").Amount, 0);  // short line: nothing read
  EXPECT_THROW(TCloudResponseInfo::Parse("c tok a=x 5555"), EConvertError);

  // Balances are told apart by position alone: b=1 comes first and is BTC, e=3 third and ETH, w=5
  // fifth and wKOB.
  const auto infos = TCloudResponseInfos::Parse("c tok b=1 l=2 e=3 u=4 w=5 t=6 tu=7");
  EXPECT_EQ(infos.BalanceBTC.Address, "b");
  EXPECT_EQ(infos.BalanceETH.Amount, 3);
  EXPECT_EQ(infos.BalancewKOB.Amount, 5);
  EXPECT_EQ(infos.BalanceTronUSDT.Address, "tu");
  const auto three = TCloudResponseInfos::Parse("c tok b=1 l=2 e=3");
  EXPECT_EQ(three.BalanceLTC.Amount, 2);
  EXPECT_EQ(three.BalanceUSDT.Address, "");
  // One balance is too few for this record, so even the one given is not read.
  EXPECT_EQ(TCloudResponseInfos::Parse("c tok b=1").BalanceBTC.Amount, 0);
  EXPECT_THROW(TCloudResponseInfos::Parse("c tok b=1 l=x e=3"), EConvertError);
}

TEST(CloudRecordsTest, RatioAndCommission) {
  const auto ratio = TCloudResponseRatio::Parse("c 30000 100 2000,5 0.1");
  EXPECT_EQ(ratio.RatioBTC, 30000);
  EXPECT_EQ(ratio.RatioETH, 2000.5L);
  EXPECT_EQ(ratio.RatioTRX, 0.1L);
  // Too few ratios leave zeros instead of throwing.
  EXPECT_EQ(TCloudResponseRatio::Parse("c 5").RatioLTC, 0);

  // With only three values the static commissions take over the dynamic ones; with six, the last
  // three are the static values.
  const auto dynamicOnly = TCloudResponseCommission::Parse("c 0.1 0.2 0.3");
  EXPECT_EQ(dynamicOnly.CommissionStaticBTC, 0.1L);
  EXPECT_EQ(dynamicOnly.CommissionStaticETH, 0.3L);
  const auto both = TCloudResponseCommission::Parse("c 0.1 0.2 0.3 1 x 3");
  EXPECT_EQ(both.CommissionStaticBTC, 1);
  EXPECT_EQ(both.CommissionStaticLTC, 0.2L);  // no number: the dynamic value
  EXPECT_EQ(both.CommissionStaticETH, 3);
}

TEST(CloudRecordsTest, AddressesAndTransactions) {
  // The addresses sit in the fourth field as one bracketed group; the field before it is passed
  // over.
  const auto list = TCloudResponseGetAddresses::Parse("c tok x <a1 a2 a3>");
  EXPECT_EQ(list.Addresses, (TCloudAddresses{"a1", "a2", "a3"}));
  EXPECT_TRUE(TCloudResponseGetAddresses::Parse("c tok").IsEmpty());

  // The reply may be JSON or a bare address. An "error" of null beside a result counts as success,
  // but null without a result gives neither address nor error text and throws.
  EXPECT_EQ(
      TCloudResponseCreateAddress::Parse("c tok {\"result\": \"new1\", \"error\": null}").Address,
      "new1");
  const auto failed = TCloudResponseCreateAddress::Parse("c tok {\"error\": \"busy\"}");
  EXPECT_TRUE(failed.Error);
  EXPECT_EQ(failed.ErrorText, "busy");
  EXPECT_EQ(TCloudResponseCreateAddress::Parse("c tok plainaddr").Address, "plainaddr");
  EXPECT_THROW(TCloudResponseCreateAddress::Parse("c tok {\"error\": null}"), EConvertError);

  // Inside a group the order is address, operation, time, amount, confirmations, ID, so the ID
  // comes last although ToString prints it first.
  const auto txs = TCloudResponseTransactions::Parse(
      "c tok 2 <addr send 86400 0,5 3 tx1> <addr2 receive 0 1 0 tx2>");
  ASSERT_EQ(txs.Transactions.size(), 2u);
  EXPECT_EQ(txs.Transactions[0].ID, "tx1");
  EXPECT_EQ(txs.Transactions[0].Amount, 0.5L);
  EXPECT_EQ(txs.Transactions[0].Confirmations, 3);
  // The time is in seconds since 1970, so 86400 is exactly one day and prints as January 2.
  EXPECT_EQ(txs.Transactions[0].ToString(),
            "tx:tx1 address:addr operation:send date:1970-01-02T00:00:00.000Z amount:0.5 "
            "confirmations:3");
  // A count beyond the items present reads only those.
  EXPECT_EQ(TCloudResponseTransactions::Parse("c tok 5 <a s 1 1 1 t>").Transactions.size(), 1u);
  EXPECT_THROW(TCloudResponseTransactions::Parse("c tok 1 <a s x 1 1 t>"), EConvertError);

  const auto current = TCloudResponseCurrentAddresses::Parse("c tok <b> <l>");
  EXPECT_EQ(current.ToString(), "BTC:b LTC:l ETH:");
}

TEST(CloudRecordsTest, RequestsOfTheService) {
  const auto forging = TCloudRequestForging::Parse("c 42 KOB 2,5");
  EXPECT_EQ(forging.Buyer, 42);
  EXPECT_EQ(forging.Amount, 2.5L);
  EXPECT_EQ(forging.ToString(), "2.5 KOB -> 42");

  // The third field may name the coin or give its ID. A number fills SymbolID and leaves Symbol
  // empty; a word does the reverse.
  const auto byWord = TCloudRequestTransfer::Parse("c 9 USDT 1");
  EXPECT_EQ(byWord.SymbolID, 0);
  EXPECT_EQ(byWord.Symbol, "USDT");
  const auto byID = TCloudRequestTransfer::Parse("c 9 4 1");
  EXPECT_EQ(byID.SymbolID, 4);
  EXPECT_EQ(byID.Symbol, "");
  EXPECT_EQ(TCloudRequestTransfer::Parse("c 9 4").ToAccountID, 0);  // fewer than 4 fields

  const auto exchange = TCloudRequestExchange::Parse("c 77 BTC 0.5 12");
  EXPECT_EQ(exchange.ToAccount, 77);
  EXPECT_TRUE(exchange.AmountValid);
  EXPECT_EQ(exchange.Amount, 0.5L);
  EXPECT_EQ(exchange.ActionID, 12);
  // No number is no amount: never a made-up default.
  for (const char* args : {"c 77 BTC abc 12", "c 77 BTC"}) {
    const auto bad = TCloudRequestExchange::Parse(args);
    EXPECT_FALSE(bad.AmountValid) << args;
    EXPECT_EQ(bad.Amount, 0) << args;
  }
  // 4294967297 is 2^32 + 1, so its low 32 bits are 1.
  EXPECT_EQ(TCloudRequestExchangeBack::Parse("c 4294967297").ActionID, 1);  // cut to 32 bits
  EXPECT_EQ(TCloudRequestAccountBalance::Parse("c tok rest of it").Args, "rest of it");

  const auto result = TCloudResponseForging::Parse("c tok 1 txid");
  EXPECT_EQ(result.Result, 1);
  EXPECT_EQ(result.Tx, "txid");
  EXPECT_THROW(TCloudResponseForging::Parse("c tok x"), EConvertError);
}

TEST(CloudRecordsTest, OffersPairsCandlesAndTrades) {
  // An offer needs twelve values; the third is the account and the ninth the current amount. A
  // shorter group still takes its place in the list as a zero record, so positions match the
  // reply.
  const auto offers = TCloudResponseOffers::Parse(
      "c tok <1 2 3 1 4 1 0.5 10 8 100 200 300> <1 2 3 1 4 1 0.5 10 8 100 200>");
  ASSERT_EQ(offers.Offers.size(), 2u);
  EXPECT_EQ(offers.Offers[0].AccountID, 3);
  EXPECT_EQ(offers.Offers[0].CrrntAmount, 8);
  EXPECT_EQ(offers.Offers[1].ID, 0);  // 11 values: all zero
  EXPECT_EQ(offers.Offers[1].Ratio, 0);

  // An "x" among the ten values does not throw or disturb its neighbours: the seventh is still
  // read as 1.5 and the tenth as 9.
  const auto pairs = TCloudResponsePairs::Parse("c tok <1 4 2 3 x 0 1.5 x 1 9> <1 4>");
  ASSERT_EQ(pairs.Pairs.size(), 2u);
  EXPECT_EQ(pairs.Pairs[0].High, 9);
  EXPECT_EQ(pairs.Pairs[0].Ratio24hAgo, 1.5L);
  EXPECT_EQ(pairs.Pairs[1].SymbolID1, 0);
  EXPECT_EQ(TCloudPair::Parse("1 4 2 3 x").Volume, 3);  // five values: the rest stays zero

  const auto candles =
      TCloudResponseCandles::Parse("c tok 1 4 2 <60 1 2 0.5 3 10>  <120 1 1 1 1 1>");
  EXPECT_EQ(candles.IntervalCode, 2);
  ASSERT_EQ(candles.Candles.size(), 2u);  // the empty field between them adds nothing
  EXPECT_EQ(candles.Candles[1].UnixTime, 120);

  const auto trades = TCloudResponseTrades::Parse("c tok 1 4 <1 2 3 60>");
  ASSERT_EQ(trades.Trades.size(), 1u);
  EXPECT_EQ(trades.Trades[0].Ratio, 3);

  // An entry that is no number is skipped, not stored as 0, which could be taken for an offer ID.
  EXPECT_EQ(TCloudResponseKillOffers::Parse("c tok 5 x 7").Offers, (std::vector<int64_t>{5, 7}));
  // A missing code gives -1, since 0 could not be told from a code that was sent.
  EXPECT_EQ(TCloudResponseNotifyEvent::Parse("c tok").EventCode, -1);
  const auto notify = TCloudResponseNotifyEvent::Parse("c tok 3 1");
  EXPECT_EQ(notify.EventCode, 3);
  EXPECT_EQ(notify.SymbolID1, 1);
  EXPECT_EQ(notify.SymbolID2, 0);  // missing fourth field
  EXPECT_TRUE(TCloudResponseNotifications::Parse("c tok 1").Enabled);
  EXPECT_EQ(TCloudResponseCreateOffer::Parse("c tok 99").OfferID, 99);
  EXPECT_EQ(TCloudResponseOfferAccount::Parse("c 12").AccountID, 12);
}

}  // namespace
}  // namespace norvex::test
