/*
 * Feeds hand-built JSON answers to the swap readers and checks what lands in the records. GateJson
 * builds one gate and TransactionJson embeds it in a transaction, so the gate, single-transaction
 * and list tests share the same known values. The readers fill a record passed by reference, and
 * several tests pass one that already holds data to show that nothing old survives. A well-formed
 * refusal comes back as a status, while a malformed answer throws EConvertError.
 */
#include "services/SwapAnswers.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "lib/ConvertError.h"
#include "lib/UnixTime.h"
#include "services/DEXClient.h"

namespace norvex {
namespace {

// The currency is repeated in the title and the icon address, so values from two gates can be told
// apart. "min_sum" is a quoted number and "max_sum" a bare one, so the reader has to accept both
// forms.
std::string GateJson(const std::string& currency, const std::string& type) {
  return R"({"title":"Gate )" + currency + R"(","currency":")" + currency +
         R"(","rate":2.5,"min_sum":"10.5","max_sum":1000,"fee":1,"dec_digits":8,)"
         R"("min_fee":0.5,"percent_fee":1.25,"usdrate":0.75,"icon":"https://i/)" +
         currency + R"(.png","currency_type":")" + type + R"("})";
}

// The "formURL" is written whatever the type is, so an empty FormURL after reading a crypto row
// comes from the reader and not from missing input.
std::string TransactionJson(int64_t id, const std::string& currency, const std::string& type) {
  return R"({"id":)" + std::to_string(id) +
         R"(,"sum":12.5,"sum_currency":"25.125","type":1,"status":6,"gate":)" +
         GateJson(currency, type) + R"(,"created_at":1700000000,"transaction_address":"addr-)" +
         currency + R"(","data":{"norvex":"NVX1","course":2,"formURL":"https://pay/)" + currency +
         R"("}})";
}

TEST(SwapAnswers, FormValues) {
  struct Case {
    const char* Password;
    const char* Sent;
  };
  // Passwords under six characters are filled up with zeros at the end: "abc" becomes "abc000" and
  // an empty one "000000". Six or more characters pass unchanged.
  for (const Case& c : {Case{"", "000000"}, Case{"abc", "abc000"}, Case{"abcdef", "abcdef"},
                        Case{"longer-secret", "longer-secret"}})
    EXPECT_EQ(SwapPassword(c.Password), c.Sent);
  struct SumCase {
    long double Sum;
    const char* Text;
  };
  // Sums carry at most ten decimals and no trailing zeros or point: 1.23456789012345 gives
  // "1.2345678901" and 100 gives "100".
  for (const SumCase& c :
       {SumCase{100, "100"}, SumCase{0.5L, "0.5"}, SumCase{1.23456789012345L, "1.2345678901"},
        SumCase{0, "0"}, SumCase{1234567.25L, "1234567.25"}})
    EXPECT_EQ(SwapSum(c.Sum), c.Text);
}

TEST(SwapAnswers, GateListWithEveryField) {
  TJOVSwapGates gates;
  const TSwapAnswerStatus status =
      ReadSwapGates(R"({"success":true,"gates":[)" + GateJson("BTC", "crypto") + "," +
                        GateJson("RUB", "fiat") + "]}",
                    gates);
  EXPECT_TRUE(status.Success);
  ASSERT_EQ(gates.size(), 2u);
  const TJOVSwapGate& g = gates[0];
  EXPECT_EQ(g.Title, "Gate BTC");
  EXPECT_EQ(g.Currency, "BTC");
  // The fractions used here are exact in binary, so plain equality on long double holds.
  EXPECT_EQ(g.Rate, 2.5L);
  EXPECT_EQ(g.MinSum, 10.5L);
  EXPECT_EQ(g.MaxSum, 1000);
  EXPECT_EQ(g.Fee, 1);
  EXPECT_EQ(g.DecDigits, 8);
  EXPECT_EQ(g.MinFee, 0.5L);
  EXPECT_EQ(g.PercentFee, 1.25L);
  EXPECT_EQ(g.RateUSD, 0.75L);
  EXPECT_EQ(g.Icon, "https://i/BTC.png");
  EXPECT_EQ(g.CurrencyType, "crypto");
  EXPECT_EQ(gates[1].CurrencyType, "fiat");
}

TEST(SwapAnswers, RefusedAnswerCarriesErrorAndMessageOnly) {
  // Starts with one gate, so the final check proves that a refusal empties the list.
  TJOVSwapGates gates{TJOVSwapGate{}};
  const TSwapAnswerStatus status = ReadSwapGates(
      R"({"success":false,"error":"auth","message":"Token expired or invalid"})", gates);
  EXPECT_FALSE(status.Success);
  EXPECT_EQ(status.Error, "auth");
  EXPECT_EQ(status.Message, "Token expired or invalid");
  EXPECT_TRUE(gates.empty());
}

TEST(SwapAnswers, SingleTransactionTakesIconAndFormOfFiatGate) {
  TJOVSwapTransaction t;
  ASSERT_TRUE(ReadSwapTransaction(
                  R"({"success":true,"transaction":)" + TransactionJson(77, "RUB", "fiat") + "}", t)
                  .Success);
  EXPECT_EQ(t.ID, 77);
  EXPECT_EQ(t.Sum, 12.5L);
  EXPECT_EQ(t.SumCurrency, 25.125L);
  EXPECT_EQ(t.TransactionType, 1);
  EXPECT_EQ(t.Status, 6);
  EXPECT_EQ(t.Gate.Currency, "RUB");
  // The transaction's own JSON has no icon; the value is copied up from its gate.
  EXPECT_EQ(t.Icon, "https://i/RUB.png");
  EXPECT_EQ(t.TransactionAddress, "addr-RUB");
  EXPECT_EQ(t.Data.Norvex, "NVX1");
  EXPECT_EQ(t.Data.Course, 2);
  EXPECT_EQ(t.Data.FormURL, "https://pay/RUB");
  // The expected value goes through the same local-time conversion, so the test does not depend on
  // the machine's time zone.
  EXPECT_DOUBLE_EQ(t.Created, DexUTCToLocal(TUnixTime{1700000000}.ToDateTime()));

  // Reads into the same record again: the form address left by the fiat transaction must be gone
  // after the crypto one.
  ASSERT_TRUE(
      ReadSwapTransaction(
          R"({"success":true,"transaction":)" + TransactionJson(78, "BTC", "crypto") + "}", t)
          .Success);
  EXPECT_EQ(t.ID, 78);
  EXPECT_EQ(t.Data.FormURL, "");
}

TEST(SwapAnswers, ListPageRowsStartEmpty) {
  const std::string body = R"({"success":true,"pagination":{"pages_count":2,"total":7},)"
                           R"("transactions":[)" +
                           TransactionJson(1, "RUB", "fiat") + "," +
                           TransactionJson(2, "BTC", "crypto") + "]}";
  TJOVSwapTransactionsData data;
  ASSERT_TRUE(ReadSwapTransactions(body, 2, data).Success);
  ASSERT_EQ(data.JOVSwapTransactions.size(), 2u);
  EXPECT_EQ(data.JOVSwapTransactions[0].Data.FormURL, "https://pay/RUB");
  // A crypto row after a fiat row keeps no payment form.
  EXPECT_EQ(data.JOVSwapTransactions[1].Data.FormURL, "");
  // List rows carry no icon.
  EXPECT_EQ(data.JOVSwapTransactions[0].Icon, "");
  EXPECT_EQ(data.PagesCount, 2);
  EXPECT_EQ(data.Total, 7);

  // A page beyond the last comes back empty, with the counts.
  ASSERT_TRUE(ReadSwapTransactions(body, 3, data).Success);
  // The body still lists two rows, but page 3 exceeds the page count of 2, so they are dropped
  // along with the rows of the previous read.
  EXPECT_TRUE(data.JOVSwapTransactions.empty());
  EXPECT_EQ(data.PagesCount, 2);
  EXPECT_EQ(data.Total, 7);
}

TEST(SwapAnswers, BrokenAnswersFail) {
  const std::string gate = GateJson("BTC", "crypto");
  // In order: no JSON, a root that is no object, "success" missing, "success" not a boolean, a
  // success without a token, and a refusal without a message.
  const char* const loginCases[] = {
      "not json",
      "[1,2]",
      R"({"token":"t"})",
      R"({"success":"yes","token":"t"})",
      R"({"success":true})",
      R"({"success":false,"error":"e"})",
  };
  for (const char* text : loginCases) {
    std::string token;
    EXPECT_THROW(ReadSwapLogin(text, token), EConvertError) << text;
  }
  std::string withoutIcon = gate;
  // The search text is 6 characters long with its quotes. Renaming the key makes the icon missing,
  // which is an error rather than an empty value.
  withoutIcon.replace(withoutIcon.find(R"("icon")"), 6, R"("ikon")");
  std::string badDigits = gate;
  // Replaces the 14 characters of key and value. 300 is valid JSON but is refused as a digit
  // count.
  badDigits.replace(badDigits.find(R"("dec_digits":8)"), 14, R"("dec_digits":300)");
  for (const std::string& g : {withoutIcon, badDigits}) {
    TJOVSwapGates gates;
    EXPECT_THROW(ReadSwapGates(R"({"success":true,"gates":[)" + g + "]}", gates), EConvertError)
        << g;
  }
  TJOVSwapTransactionsData data;
  // Even an empty list needs its "pagination" object.
  EXPECT_THROW(ReadSwapTransactions(R"({"success":true,"transactions":[]})", 1, data),
               EConvertError);
}

}  // namespace
}  // namespace norvex
