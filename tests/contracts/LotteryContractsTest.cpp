/*
 * Runs whole lottery editions on a ledger: a start by the operator, a purchase that writes an
 * invoice, its payment through the payments contract, then the draw. A draw counts paid tickets
 * only, so that order matters. Records are found by their index in the results chain, and the
 * tests note the count before a step to know what it wrote. Expected amounts come in two scales, G
 * for game records and U for account balances.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameLedger.h"
#include "contracts/LedgerWrite.h"
#include "contracts/LotteryRecords.h"
#include "contracts/PaymentTypes.h"
#include "lib/Encodings.h"
#include "support/Json.h"
#include "support/Raises.h"

namespace norvex::test {
namespace {

using nlohmann::ordered_json;
constexpr int64_t kRoot = TContractLedger::kRoot;

class LotteryTest : public ::testing::Test {
 protected:
  // Bootstrap comes first, then the payments contract and the accounts, since the transfers need
  // them. Root issues LOT before paying any out. The holder gets the coin but no LOT, so a test
  // can see a draw create that holding.
  void SetUp() override {
    L.Bootstrap();
    Payments = L.AddContract("system://payments");
    Buyer = L.Register("buyer@example.com");
    Holder = L.Register("holder@example.com");
    L.Crowdsale(kRoot, "LOT", 1000000.0L);
    L.Pay(kRoot, Buyer, 50);
    L.Pay(kRoot, Holder, 50);
    L.Pay(kRoot, Buyer, 5000, "LOT");
  }

  // Also the index the next record will take. The fixture already holds the monitor, so locking it
  // here relies on the same thread being able to take it again.
  int64_t Results() {
    const std::lock_guard chainsLock(L.Ledger.Monitor());

    return L.Ledger.Chain<TContractsResultChain>().GetCount();
  }

  // The operator's call; the block index of the last record it wrote.
  int64_t Call(int64_t Lottery, const std::string& Method, const std::vector<std::string>& Params) {
    L.Play(kRoot, Lottery, Method, Params);
    return Results() - 1;
  }
  // A purchase; the invoice's block index (the first record it writes).
  int64_t Buy(int64_t Lottery, int64_t Start, const ordered_json& Json) {
    // Taken before the call, because the tickets follow the invoice and the last index would not
    // be the invoice's.
    const int64_t invoice = Results();
    L.Play(kRoot, Lottery, "DoBuy", {"buy", std::to_string(Start), DumpJson(Json)});
    return invoice;
  }
  void PayInvoice(int64_t Payer, int64_t Invoice, const std::string& Identity = "buy") {
    // Identity repeats the one under which the invoice was written: "buy" after Buy, but the
    // start's own identity for a free tessaro edition.
    L.Play(Payer, Payments, "DoPayment", {Identity, std::to_string(Invoice), "1"});
  }
  uint8_t LastPaymentStatus() { return TPaymentData::From(L.LastResult().Data.ResultData).Status; }

  // The records of one kind a lottery wrote from index From on.
  template <class T>
  std::vector<T> Records(int64_t Lottery, uint8_t Kind, int64_t From) {
    // The results chain is shared by all contracts, so both the contract number and the kind must
    // fit before the bytes are read as T. Records come back in the order written.
    const std::lock_guard chainsLock(L.Ledger.Monitor());
    std::vector<T> records;
    auto& results = L.Ledger.Chain<TContractsResultChain>();
    for (int64_t i = From; i < results.GetCount(); ++i) {
      const auto block = results.Get(i);
      if (block.Data.ContractID == Lottery && LotteryKind(block.Data.ResultData) == Kind)
        records.push_back(FromResultData<T>(block.Data.ResultData));
    }
    return records;
  }

  static ordered_json Purchase(int64_t Account, long double Amount, int32_t Edition,
                               const ordered_json& Tickets, int64_t Holder = 0) {
    // The inner account receives the wins. Without it they go to the buying account, which the
    // tessaro and dorvita tests rely on.
    ordered_json data{{"payment", 7}, {"edition", Edition}};
    if (Holder != 0) data["account"] = Holder;
    data["tickets"] = Tickets;
    return {{"account", Account}, {"amount", Amount}, {"currency", "LOT"}, {"data", data}};
  }

  // The referral contract, owned by a new account: that account's number.
  int64_t AddReferrer() {
    const int64_t referrer = L.Register("referrer@example.com");
    // Written directly: only the network's own account registers system addresses.
    L.Ledger.StartTransaction();
    // The block gets an active status, an owner and the referral address, which is what a draw
    // needs to find whom to pay. Committing and then applying the updates makes the record visible
    // to later calls.
    auto record = TContractsChain::NewBlock();
    record.Status = 1;
    record.Data.OwnerID = referrer;
    record.Data.URI = TString<101>::FromString("system://magic.referral");
    AppendBlock<TContractsChain>(L.Ledger, record);
    L.Ledger.CommitTransaction();
    L.Ledger.ApplyUpdates();
    return referrer;
  }

  // Balances and game records use different scales, so the two must not be mixed in one
  // comparison.
  static TAmount U(long double Whole) { return TContractLedger::Units(Whole); }
  static TAmount G(long double Whole) { return TGameLedger::GameUnits(Whole); }

  // Must stay above Hold: members are built in order and destroyed in reverse, so the monitor
  // exists when Hold locks it and is released before the ledger goes.
  TGameLedger L;
  // The engine runs under its caller's hold of the monitor; the test is that caller.
  std::unique_lock<TLedgerMonitor> Hold{L.Ledger.Monitor()};
  int64_t Payments = 0, Buyer = 0, Holder = 0;
};

TEST_F(LotteryTest, LottoEditionFromStartToCarryOver) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t lotto = L.AddContract("system://magic.lotto649");
  // The parameters are the identity, the start of the edition before, here 0 for none, and the
  // edition itself. As the winning numbers are given openly, the later draw needs none in its
  // JSON.
  const int64_t start = Call(lotto, "DoStart",
                             {"lotto-1", "0",
                              R"({"edition":1,"jackpot":0,"currency":"LOT",)"
                              R"("win_numbers":[1,2,3,4,5,6]})"});
  const auto startRecord = L.LastResultAs<TLottoStartData>();
  // Six open numbers are marked by 134 here; a commitment stores its own length instead, such as
  // 32.
  EXPECT_EQ(startRecord.HashLen, 134);
  EXPECT_EQ(startRecord.Edition, 1);

  // Three matches, two (the price back), one; the holder has no holding of the currency yet.
  const ordered_json tickets =
      ParseJson(R"([{"id":1,"numbers":[1,2,3,40,41,42]},{"id":2,"numbers":[1,2,30,31,32,33]},)"
                R"({"id":3,"numbers":[1,20,30,31,32,33]}])");
  // 30 for three tickets makes the price 10 each, which is what two matches give back.
  const int64_t invoice = Buy(lotto, start, Purchase(Buyer, 30, 1, tickets, Holder));
  PayInvoice(Buyer, invoice);
  ASSERT_EQ(LastPaymentStatus(), kPaymentPaid);
  // Not paid: never matched.
  const int64_t unpaid =
      Buy(lotto, start,
          Purchase(Buyer, 10, 1, ParseJson(R"([{"id":4,"numbers":[1,2,3,4,5,6]}])"), Holder));
  (void)unpaid;
  // Makes sure the holding is missing before the draw, so the balance checked below comes from the
  // draw alone.
  ASSERT_EQ(L.Balance(Holder, "LOT"), 0u);

  const int64_t drawFrom = Results();
  Call(lotto, "DoDraw", {"draw-1", std::to_string(start), "{}"});
  const auto stop = L.LastResultAs<TLottoStopData>();
  const TAmount fund = G(18) + G(1.8L);  // Round(30 x 0.6) + Trunc(12 x 0.15)
  // Only the paid 30 is counted. The unpaid ticket has all six numbers and would otherwise take
  // the top tier and change each sum below.
  EXPECT_EQ(stop.Amount, G(30));
  EXPECT_EQ(stop.GameAmount, fund);
  EXPECT_EQ(stop.WinNumbers.ToString(), "[1,2,3,4,5,6]");
  // The stop record counts tickets that won an amount, while the single match still gets a
  // winning-ticket record with amount zero. That is why there are two here and three records
  // below.
  EXPECT_EQ(stop.WinCount, 2u);
  EXPECT_EQ(stop.WinAmount, G(5.94L) + G(10));
  const auto won = Records<TLottoTicketData>(lotto, kLotteryWinTicket, drawFrom);
  ASSERT_EQ(won.size(), 3u);
  // One winner takes the whole tier: 19.8 x 0.3 = 5.94.
  EXPECT_EQ(won[0].WinCount, 3);
  EXPECT_EQ(won[0].WinAmount, G(5.94L));
  EXPECT_EQ(won[1].WinAmount, G(10));
  EXPECT_EQ(won[2].WinCount, 1);
  EXPECT_EQ(won[2].WinAmount, 0u);
  // Each winning ticket points back to the start of its edition.
  EXPECT_EQ(won[0].Link, start);
  // 90 % of the wins, into a holding created for the holder.
  EXPECT_EQ(L.Balance(Holder, "LOT"), U(5.346L) + U(9));

  // The first draw closed the edition; a second one would pay the same tickets again.
  EXPECT_RAISES(Call(lotto, "DoDraw", {"draw-1", std::to_string(start), "{}"}), ERequireException,
                "edition closed");

  // The next edition carries over the unwon fund, unless it brings its own jackpot.
  EXPECT_RAISES(
      Call(lotto, "DoStart",
           {"lotto-2", std::to_string(start), R"({"edition":1,"jackpot":0,"currency":"LOT"})"}),
      ERequireException, "wrong edition number");
  Call(lotto, "DoStart",
       {"lotto-2", std::to_string(start), R"({"edition":2,"jackpot":0,"currency":"LOT"})"});
  // 19.8 in the fund less 15.94 won leaves 3.86.
  EXPECT_EQ(L.LastResultAs<TLottoStartData>().Jackpot, fund - stop.WinAmount);
  Call(lotto, "DoStart",
       {"lotto-3", std::to_string(start), R"({"edition":3,"jackpot":5,"currency":"LOT"})"});
  // A jackpot in the start replaces the carried 3.86 and is not added to it.
  EXPECT_EQ(L.LastResultAs<TLottoStartData>().Jackpot, G(5));
}

// Sends one bad call after another and checks both the message and that the ledger's counts stay
// as they were, so a refused call leaves no half-written invoice or edition behind.
TEST_F(LotteryTest, LottoRefusesWhatWouldMiscountOrMispay) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t lotto = L.AddContract("system://magic.lotto649");
  const int64_t dorvita = L.AddContract("system://magic.dorvita");
  const int64_t start =
      Call(lotto, "DoStart", {"l", "0", R"({"edition":1,"jackpot":0,"currency":"LOT"})"});
  // A valid start of another lottery; passing it to lotto must fail on the contract, not on the
  // edition, which is 1 in both. Dorvita's start takes no earlier edition, hence two parameters.
  const int64_t foreign = Call(dorvita, "DoStart", {"d", R"({"edition":1,"currency":"LOT"})"});
  // One byte too many: 32 bytes fit the field, as the end of this test shows, and 33 must be
  // refused and not cut.
  const std::string longCommitment = BytesToBase64(std::vector<uint8_t>(33, 7), false);
  struct Case {
    int64_t Start;
    std::string Method, Json, Error;
  };
  const Case cases[] = {
      {start, "DoBuy",
       DumpJson(Purchase(Buyer, 10, 1, ParseJson(R"([{"id":1,"numbers":[7,7,7,7,7,7]}])"))),
       "wrong numbers"},
      {start, "DoBuy",
       DumpJson(Purchase(Buyer, 10, 1, ParseJson(R"([{"id":1,"numbers":[1,2,3,4,5,50]}])"))),
       "wrong numbers"},
      {start, "DoBuy",
       DumpJson(Purchase(Buyer, 10, 1, ParseJson(R"([{"id":1,"numbers":[1,2,3]}])"))),
       "wrong numbers"},
      {start, "DoBuy", DumpJson(Purchase(Buyer, 10, 2, ordered_json::array())), "wrong edition"},
      {foreign, "DoBuy", DumpJson(Purchase(Buyer, 10, 1, ordered_json::array())), "wrong contract"},
      {0, "DoStart", R"({"edition":2,"jackpot":0,"currency":"LOTLOTX"})", "wrong currency"},
      {0, "DoStart",
       R"({"edition":2,"jackpot":0,"currency":"LOT","win_numbers":")" + longCommitment + "\"}",
       "wrong win_numbers"},
      {0, "DoStart", R"({"edition":2,"jackpot":0,"currency":"LOT","win_numbers":[1,1,2,3,4,5]})",
       "wrong numbers"},
      // Floats beyond any integer.
      {0, "DoStart", R"({"edition":1e30,"jackpot":0,"currency":"LOT"})", "wrong json: edition"},
      {start, "DoBuy",
       DumpJson(Purchase(Buyer, 10, 1, ParseJson(R"([{"id":1,"numbers":[1e300,2,3,4,5,6]}])"))),
       "wrong numbers"},
  };
  for (const Case& c : cases) {
    const auto counts = L.Counts();
    EXPECT_RAISES(Call(lotto, c.Method, {"x", std::to_string(c.Start), c.Json}), ERequireException,
                  c.Error)
        << c.Json;
    // Compared after each case, so a leftover record is tied to the case that wrote it.
    EXPECT_EQ(L.Counts(), counts);
  }
  // A commitment that fits the field starts an edition whose numbers come with the draw.
  const std::string commitment = BytesToBase64(std::vector<uint8_t>(32, 7), false);
  Call(lotto, "DoStart",
       {"x", "0",
        R"({"edition":2,"jackpot":0,"currency":"LOT","win_numbers":")" + commitment + "\"}"});
  // The stored length is that of the decoded bytes, not of the base64 text.
  EXPECT_EQ(L.LastResultAs<TLottoStartData>().HashLen, 32);
  // Root owns the contract, so a start sent by the buyer is refused.
  EXPECT_RAISES(L.Play(Buyer, lotto, "DoStart", {"x", "0", "{}"}), ERequireException,
                "only contract owner can call this method");
}

TEST_F(LotteryTest, LottoFundAndTiersWithEnoughTickets) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t lotto = L.AddContract("system://magic.lotto649");
  const int64_t start = Call(lotto, "DoStart",
                             {"l", "0",
                              R"({"edition":1,"jackpot":100,"currency":"LOT",)"
                              R"("win_numbers":[1,2,3,4,5,6]})"});
  // 1000 in ten tickets: two with three matches share 30 % of 660, one with six takes 30 % and
  // the jackpot.
  ordered_json tickets = ordered_json::array();
  // Tickets 3 to 9 use numbers from 13 up and match nothing. The first two share 1, 2 and 3 with
  // the winning numbers and differ only in the fourth number; the third has all six.
  for (int i = 0; i < 10; ++i) {
    ordered_json numbers = {10 + i, 20 + i, 30 + i, 40, 41, 42};
    if (i < 2) numbers = {1, 2, 3, 40 + i, 44, 45};
    if (i == 2) numbers = {1, 2, 3, 4, 5, 6};
    tickets.push_back({{"id", i}, {"numbers", numbers}});
  }
  // 1000 for ten tickets gives a fund of 600 + 400 x 0.15 = 660.
  PayInvoice(Buyer, Buy(lotto, start, Purchase(Buyer, 1000, 1, tickets, Holder)));
  const int64_t from = Results();
  Call(lotto, "DoDraw", {"d", std::to_string(start), "{}"});
  const auto stop = L.LastResultAs<TLottoStopData>();
  // The jackpot of the start is added to the game amount but stays out of the 30 % tiers, or three
  // matches would pay more than 99.
  EXPECT_EQ(stop.GameAmount, G(660) + G(100));
  const auto won = Records<TLottoTicketData>(lotto, kLotteryWinTicket, from);
  // Seven tickets without a match leave no record.
  ASSERT_EQ(won.size(), 3u);
  EXPECT_EQ(won[0].WinAmount, G(99));
  EXPECT_EQ(won[1].WinAmount, G(99));
  EXPECT_EQ(won[2].WinAmount, G(198) + G(100));
  // Nine tenths of 99 + 99 + 298 = 496 makes 446.4.
  EXPECT_EQ(L.Balance(Holder, "LOT"), U(0.9L * 99 * 2 + 0.9L * 298));
}

// The referral owner receives 4 % of the tickets sold and the 10 % kept back of the wins; the
// operator's own winning ticket moves nothing.
TEST_F(LotteryTest, ReferralShareAndTheOperatorsOwnTicket) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t lotto = L.AddContract("system://magic.lotto649");
  const int64_t referrer = AddReferrer();

  const int64_t start = Call(lotto, "DoStart",
                             {"l", "0",
                              R"({"edition":1,"jackpot":0,"currency":"LOT",)"
                              R"("win_numbers":[1,2,3,4,5,6]})"});
  const auto tickets =
      ParseJson(R"([{"id":1,"numbers":[1,2,3,40,41,42]},{"id":2,"numbers":[1,2,30,31,32,33]}])");
  PayInvoice(Buyer, Buy(lotto, start, Purchase(Buyer, 100, 1, tickets, kRoot)));
  // Read after the purchase is paid, so the buyer's 100 does not enter the difference.
  const TAmount operatorBefore = L.Balance(kRoot, "LOT");
  Call(lotto, "DoDraw", {"d", std::to_string(start), "{}"});
  const auto stop = L.LastResultAs<TLottoStopData>();
  EXPECT_EQ(stop.WinCount, 2u);
  // 100 in tickets gives a fund of 60 + 6 = 66, and two tickets make the price 50.
  EXPECT_EQ(stop.WinAmount, G(19.8L) + G(50));  // Round(66 x 0.3) and the price back
  // 4 % of 100 and 10 % of 69.8.
  EXPECT_EQ(L.Balance(referrer, "LOT"), U(4) + U(6.98L));
  // The winning tickets are in the operator's own name, so the balance falls by the referral share
  // alone, not by the 69.8 won.
  EXPECT_EQ(L.Balance(kRoot, "LOT"), operatorBefore - U(4) - U(6.98L));
}

// Every lottery's draw pays the referral owner 4 % of the paid tickets and the 10 % kept back of
// the wins.
TEST_F(LotteryTest, EveryLotteryPaysTheReferralShare) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t referrer = AddReferrer();
  // Each case sells in its own way but returns the start's index, so the loop can draw any lottery
  // alike. Share is 4 % of the sale plus a tenth of the wins.
  struct TCase {
    const char* URI;
    // Starts an edition and sells paid tickets; the start's block index.
    std::function<int64_t(int64_t Lottery)> Sell;
    long double Share;
  };
  const TCase cases[] = {
      {"system://magic.lotto649",
       [&](int64_t lotto) {
         const int64_t start = Call(lotto, "DoStart",
                                    {"l", "0",
                                     R"({"edition":1,"jackpot":0,"currency":"LOT",)"
                                     R"("win_numbers":[1,2,3,4,5,6]})"});
         const auto tickets = ParseJson(
             R"([{"id":1,"numbers":[1,2,3,40,41,42]},{"id":2,"numbers":[1,2,30,31,32,33]}])");
         PayInvoice(Buyer, Buy(lotto, start, Purchase(Buyer, 100, 1, tickets, Holder)));
         return start;
       },
       4 + 6.98L},  // wins of 19.8 and 50
      {"system://magic.dorvita",
       [&](int64_t dorvita) {
         const int64_t start =
             Call(dorvita, "DoStart",
                  {"d", R"({"edition":1,"currency":"LOT","win_numbers":[1,2,3,4,5,6,"Z"]})"});
         const auto tickets = ParseJson(R"([{"id":1,"numbers":[1,2,3,9,10,11,"Z"]}])");
         // The single ticket costs the whole 100, so its category 7 win is 160 and the tenth is
         // 16.
         PayInvoice(Buyer, Buy(dorvita, start, Purchase(Buyer, 100, 1, tickets)));
         return start;
       },
       4 + 16},  // three numbers and the symbol: a win of 1.6 times 100
      {"system://magic.tessaro",
       [&](int64_t tessaro) {
         const int64_t start = Call(tessaro, "DoStart",
                                    {"t", R"({"edition":1,"jackpot":[70,60,50,40,30,20,10],)"
                                          R"("currency":"LOT","win_numbers":"1234567"})"});
         // No multiplier is given, so the joker pays the plain last entry of the jackpot table.
         const auto tickets = ParseJson(R"([{"id":1,"numbers":"0000007"}])");
         PayInvoice(Buyer, Buy(tessaro, start, Purchase(Buyer, 100, 1, tickets)));
         return start;
       },
       4 + 1},  // the joker alone wins 10
      {"system://magic.freetessaro",
       [&](int64_t free) {
         const int64_t from = Results();
         L.Play(kRoot, free, "DoStart",
                {"f", R"({"edition":1,"currency":"LOT","jackpot":[60,50,40,30,20,10],)"
                      R"("payment":3,"amount":20,"account":)" +
                          std::to_string(Buyer) +
                          R"(,"tickets":[{"id":1,"numbers":"123450"},{"id":2,"numbers":"12"}],)"
                          R"("win_numbers":"123456"})"});
         PayInvoice(Buyer, from + 2, "f");
         // This start writes the jackpot, the start and the invoice in turn, so the start is one
         // after the first record and the invoice two.
         return from + 1;
       },
       0.8L + 7},  // wins of 50 and 20
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.URI);
    const int64_t lottery = L.AddContract(c.URI);
    const int64_t start = c.Sell(lottery);
    // An unpaid invoice would leave the draw without tickets and make the share check fail for the
    // wrong reason.
    ASSERT_EQ(LastPaymentStatus(), kPaymentPaid);
    // The referral owner is the same through all cases and its balance grows, so only the increase
    // is compared.
    const TAmount before = L.Balance(referrer, "LOT");
    Call(lottery, "DoDraw", {"d", std::to_string(start), "{}"});
    EXPECT_EQ(L.Balance(referrer, "LOT"), before + U(c.Share));
  }
}

TEST_F(LotteryTest, TessaroJokerAndEditionNumbers) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t tessaro = L.AddContract("system://magic.tessaro");
  const std::string startJson =
      R"({"edition":1,"jackpot":[70,60,50,40,30,20,10],"currency":"LOT","win_numbers":"1234567"})";
  const int64_t start = Call(tessaro, "DoStart", {"t", startJson});
  EXPECT_EQ(L.LastResultAs<TTessaroStartData>().HashLen, 135);
  // The jackpot table is a record of its own, written just before the start that links to it.
  EXPECT_EQ(L.LastResultAs<TTessaroStartData>().JackpotLink, start - 1);
  // Repeating the same JSON repeats edition 1, which is already taken.
  EXPECT_RAISES(Call(tessaro, "DoStart", {"t", startJson}), ERequireException,
                "wrong edition number");

  ordered_json purchase = Purchase(Buyer, 20, 1,
                                   ParseJson(R"([{"id":1,"numbers":"1234560"},)"
                                             R"({"id":2,"numbers":"0000007"}])"));
  // Ten times the multiplier must fit its byte.
  for (const long double winMul : {25.6L, -0.1L, 1e30L}) {
    purchase["data"]["winmul"] = static_cast<double>(winMul);
    const int64_t count = Results();
    EXPECT_RAISES(Buy(tessaro, start, purchase), ERequireException, "wrong json: winmul");
    // The refusal comes before the invoice is written, so the count has not moved.
    EXPECT_EQ(Results(), count);
  }
  purchase["data"]["winmul"] = 2.5;
  PayInvoice(Buyer, Buy(tessaro, start, purchase));
  // Read after the tickets are paid, so the difference holds the wins only.
  const TAmount before = L.Balance(Buyer, "LOT");
  const int64_t from = Results();
  Call(tessaro, "DoDraw", {"t", std::to_string(start), ""});
  const auto won = Records<TTessaroTicketData>(tessaro, kLotteryWinTicket, from);
  ASSERT_EQ(won.size(), 2u);
  EXPECT_EQ(won[0].WinCount, 6);
  // 2.5 is stored as 25. The record keeps the multiplier even for this ticket, whose last digit
  // misses the joker.
  EXPECT_EQ(won[0].WinMul, 25);
  EXPECT_EQ(won[0].WinAmount, G(60));  // no joker, no multiplier
  EXPECT_EQ(won[1].WinCount, 1);
  EXPECT_EQ(won[1].WinAmount, G(25));  // the joker alone: 2.5 x 10
  EXPECT_EQ(L.LastResultAs<TTessaroStopData>().WinNumbers.ToString(), "1234567");
  // 60 + 25 = 85, of which the buyer receives 76.5.
  EXPECT_EQ(L.Balance(Buyer, "LOT"), before + U(0.9L * 85));
}

// One call of the operator brings the jackpot, the edition, the buyer's tickets and the invoice
// together; no purchase follows. The second part draws before payment, to see that the late payer
// keeps the money.
TEST_F(LotteryTest, FreeTessaroEditionInOneStart) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t free = L.AddContract("system://magic.freetessaro");
  const int64_t from = Results();
  L.Play(kRoot, free, "DoStart",
         {"f", R"({"edition":1,"currency":"LOT","jackpot":[60,50,40,30,20,10],"payment":3,)"
               R"("amount":20,"account":)" +
                   std::to_string(Buyer) +
                   R"(,"tickets":[{"id":1,"numbers":"123450"},{"id":2,"numbers":"12"}],)"
                   R"("win_numbers":"123456"})"});
  // The order of the records is fixed by the start, and the draw and the payment are addressed by
  // these positions.
  const int64_t jackpot = from, start = from + 1, invoice = from + 2;
  EXPECT_EQ(LotteryKind(L.Ledger.Chain<TContractsResultChain>().Get(jackpot).Data.ResultData),
            kLotteryJackpot);
  PayInvoice(Buyer, invoice, "f");
  ASSERT_EQ(LastPaymentStatus(), kPaymentPaid);
  const TAmount before = L.Balance(Buyer, "LOT");
  const int64_t drawFrom = Results();
  // The draw is given another identity on purpose; the check at the end expects the start's to be
  // written.
  Call(free, "DoDraw", {"ignored", std::to_string(start), ""});
  const auto won = Records<TFreeTessaroTicketData>(free, kLotteryWinTicket, drawFrom);
  ASSERT_EQ(won.size(), 2u);
  EXPECT_EQ(won[0].WinCount, 5);
  // Five matches read the second entry of the six, 50; two matches read the fifth, 20.
  EXPECT_EQ(won[0].WinAmount, G(50));
  EXPECT_EQ(won[1].WinCount, 2);  // "12": the zero bytes never match
  EXPECT_EQ(won[1].WinAmount, G(20));
  // The winning numbers are copied into the ticket's record, so it can be shown without looking up
  // the start.
  EXPECT_EQ(won[1].WinNumbers.ToString(), "123456");
  // Nine tenths of 50 + 20.
  EXPECT_EQ(L.Balance(Buyer, "LOT"), before + U(63));
  EXPECT_EQ(L.LastResult().Data.Identity.ToString(), "f");  // the start's identity

  // A second edition drawn before its invoice is paid: the payment is then refused.
  const int64_t from2 = Results();
  L.Play(kRoot, free, "DoStart",
         {"g", R"({"edition":2,"currency":"LOT","jackpot":[60],"payment":4,"amount":10,)"
               R"("account":)" +
                   std::to_string(Buyer) + R"(,"tickets":[{"id":1,"numbers":"123456"}]})"});
  // This start writes its records in the same order, so the start is again one after the first.
  Call(free, "DoDraw", {"g", std::to_string(from2 + 1), ""});
  const TAmount beforePay = L.Balance(Buyer, "LOT");
  PayInvoice(Buyer, from2 + 2, "g");
  EXPECT_EQ(LastPaymentStatus(), kPaymentContractClosed);
  // A refused payment still writes a result with its status, but moves no money.
  EXPECT_EQ(L.Balance(Buyer, "LOT"), beforePay);

  // The index lies past the end of the chain.
  EXPECT_RAISES(Call(free, "DoDraw", {"g", "999999", ""}), ERequireException, "wrong block index");
}

TEST_F(LotteryTest, DorvitaCategoriesAndTickets) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t dorvita = L.AddContract("system://magic.dorvita");
  const int64_t start =
      Call(dorvita, "DoStart",
           {"d", R"({"edition":1,"currency":"LOT","win_numbers":[1,2,3,4,5,6,"Z"]})"});
  EXPECT_EQ(L.LastResultAs<TDorvitaStartData>().HashLen, 135);
  // Six entries without the symbol fail while parsing. The other two parse and are then refused as
  // tickets, hence the different message.
  for (const char* numbers : {R"([1,2,3,4,5,6])", R"([1,1,1,1,1,1,"Z"])", R"([1,2,3,4,5,6,"X"])"}) {
    const auto tickets = ordered_json::array({{{"id", 1}, {"numbers", ParseJson(numbers)}}});
    EXPECT_RAISES(Buy(dorvita, start, Purchase(Buyer, 1, 1, tickets)), ERequireException,
                  std::string(numbers) == "[1,2,3,4,5,6]" ? "wrong win_numbers" : "wrong numbers");
  }
  const auto tickets = ParseJson(
      R"([{"id":1,"numbers":[1,2,3,4,5,6,"Z"]},{"id":2,"numbers":[1,2,3,9,10,11,"O"]},)"
      R"({"id":3,"numbers":[7,8,9,10,11,12,"Z"]},{"id":4,"numbers":[7,8,9,10,11,12,"O"]},)"
      R"({"id":5,"numbers":[1,2,3,9,10,11,"Z"]}])");
  // Five tickets for 5 make the price 1, so each win equals its multiplier.
  PayInvoice(Buyer, Buy(dorvita, start, Purchase(Buyer, 5, 1, tickets)));
  const TAmount before = L.Balance(Buyer, "LOT");
  const int64_t from = Results();
  Call(dorvita, "DoDraw", {"d", std::to_string(start), ""});
  const auto won = Records<TDorvitaTicketData>(dorvita, kLotteryWinTicket, from);
  // Ticket 4 matches neither a number nor the symbol and is skipped, so the last record here
  // belongs to ticket 5.
  ASSERT_EQ(won.size(), 4u);  // category 0 writes none
  EXPECT_EQ(won[0].WinCategory, 1);
  EXPECT_EQ(won[0].WinAmount, G(1000));
  // The three numbers without the symbol and the symbol alone both end in category 9: recorded,
  // but without a prize.
  EXPECT_EQ(won[1].WinCategory, 9);
  EXPECT_EQ(won[2].WinCategory, 9);
  EXPECT_EQ(won[3].WinCategory, 7);
  EXPECT_EQ(won[3].WinAmount, G(1.6L));
  const auto stop = L.LastResultAs<TDorvitaStopData>();
  // Only categories 1 and 7 paid; the two records of category 9 are not counted.
  EXPECT_EQ(stop.WinCount, 2u);
  // Prizes are multiples of the price and come from no shared fund, so there is no game amount.
  EXPECT_EQ(stop.GameAmount, 0u);
  // Nine tenths of 1000 and of 1.6.
  EXPECT_EQ(L.Balance(Buyer, "LOT"), before + U(900) + U(1.44L));
}

}  // namespace
}  // namespace norvex::test
