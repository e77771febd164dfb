/*
 * Tests webhook delivery from its text helpers up to whole posts. The first part covers address
 * checks, JSON escaping and the rules for a confirmed answer; the second turns contract results
 * into JSON objects chosen by contract URI and record kind. The last part runs TPaymentsWebhook
 * against a local server, with DoWebhook starting a sender that works on after the call returns.
 * Each registered webhook holds LastIndex, the last result delivered, which is also written to the
 * store. Both move after a 200 answer and a successful save, so a failed delivery is posted again.
 */
#include "services/PaymentsWebhook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "WebhookFixture.h"
#include "contracts/GameRecords.h"
#include "contracts/LotteryRecords.h"
#include "contracts/PaymentTypes.h"
#include "lib/JsonText.h"
#include "support/FaultFileEnv.h"
#include "support/Raises.h"

namespace norvex::test {
namespace {

constexpr int64_t kTime = 1700000000;  // 2023-11-14T22:13:20.000Z

// ---- address and text helpers

TEST(WebhookPostTest, AddressesAreCheckedAndLoggedWithoutSecrets) {
  // Logged is the address without user info, query and fragment. It is checked for refused
  // addresses as well, because the error message carries it.
  struct Case {
    const char* Url;
    bool AllowLoopback;
    bool Accepted;
    const char* Logged;
  };
  const Case cases[] = {
      {"https://hooks.example.com/in?token=abc", false, true, "https://hooks.example.com/in"},
      {"https://user:pw@hooks.example.com:8443/in#frag", false, true,
       "https://hooks.example.com:8443/in"},
      {"http://hooks.example.com/in", true, false, "http://hooks.example.com/in"},
      {"http://127.0.0.1:9/in?k=v", false, false, "http://127.0.0.1:9/in"},
      {"http://127.0.0.1:9/in?k=v", true, true, "http://127.0.0.1:9/in"},
      {"http://localhost/in", true, true, "http://localhost/in"},
      {"http://127.0.0.1.evil.example/in", true, false, "http://127.0.0.1.evil.example/in"},
      {"ftp://127.0.0.1/in", true, false, "ftp://127.0.0.1/in"},
      {"no address?secret", true, false, "no address"},
      // Without a scheme the user info still comes before the host.
      {"user:pw@hooks.example.com/in?k=v", true, false, "hooks.example.com/in"},
      {"//user:pw@hooks.example.com/in", false, false, "hooks.example.com/in"},
  };
  for (const Case& c : cases) {
    TWebhookSettings settings;
    // The other settings keep their defaults, so the outcome depends on the address and this
    // switch.
    settings.AllowLoopbackHttp = c.AllowLoopback;
    EXPECT_EQ(WebhookLogUrl(c.Url), c.Logged) << c.Url;
    if (c.Accepted)
      EXPECT_NO_THROW(CheckWebhookUrl(c.Url, settings)) << c.Url;
    else
      EXPECT_RAISES(CheckWebhookUrl(c.Url, settings), ERequireException,
                    std::string("invalid webhook address: ") + c.Logged);
  }
}

TEST(WebhookPostTest, JsonTextEscapesEveryCharacterOutsideAscii) {
  TJson json = TJson::object();
  // The space after \x01 ends the hex escape; a hex digit placed there would be read as part of
  // it.
  json["a"] = std::string("tab\tnl\n\x01 \"q\" \\ caf\xC3\xA9 \xF0\x9F\x98\x80");
  // A lone 0xFF is not valid UTF-8. It must turn into the replacement character, whereas the JSON
  // library's own dump throws on it by default.
  json["bad"] = std::string("\xFF");
  EXPECT_EQ(WebhookJsonText(json),
            R"({"a":"tab\u0009nl\u000a\u0001 \"q\" \\ caf\u00e9 \ud83d\ude00","bad":"\ufffd"})");
}

// Confirmation takes four things together: HTTP status 200, a JSON object as the body, success
// true and a status of 200 inside it. The first failing one supplies the error text.
TEST(WebhookPostTest, ConfirmationRules) {
  struct Case {
    long Status;
    const char* Body;
    const char* Error;  // empty: confirmed
  };
  // In the second case the body claims success, but the HTTP status of 500 decides.
  const Case cases[] = {
      {200, R"({"success":true,"status":200})", ""},
      {500, R"({"success":true,"status":200})", "500 Internal"},
      {200, R"({"success":false,"status":200})", "not success"},
      {200, R"({"success":true,"status":201})", "status=201"},
      {200, R"({"success":true})", "no status in the answer"},
      {200, "<html>ok</html>", "the answer is not a JSON object"},
  };
  for (const Case& c : cases) {
    THttpResponse response;
    response.Status = c.Status;
    // Set for all cases, but expected in the message just where the HTTP status is not 200.
    response.StatusText = "Internal";
    response.Body = c.Body;
    if (*c.Error == 0)
      EXPECT_NO_THROW(RequireConfirmed(response)) << c.Body;
    else
      EXPECT_RAISES(RequireConfirmed(response), Exception, c.Error);
  }
}

// ---- change set objects

TDataBlock<TBlockContractResult> Result(int64_t ID, const TResultData& Data) {
  // Value-initialised, so whatever a case does not set is zero.
  TDataBlock<TBlockContractResult> block{};
  block.ID = ID;
  // One fixed time for all results, which is why each non-empty layout ends with the same text.
  block.TimeEvent.Data = kTime;
  block.Data.AccountID = 5;
  block.Data.ResultData = Data;
  return block;
}

// Builds a result of the given kind and lets Fill set fields before it is packed. Fill is a plain
// function pointer, so the lambdas cannot capture, and callers must name T because it cannot be
// deduced from a generic lambda.
template <class T>
TResultData Data(uint8_t Kind, void (*Fill)(T&)) {
  // Fields that Fill leaves alone come out as zero or empty text, as the Dorvita cases show.
  T record = NewRecord<T>(Kind);
  Fill(record);
  return ToResultData(record);
}

// The URI selects the game and the record's kind selects the layout within it. Bodies are compared
// as text, so the order of keys is part of what is checked.
TEST(PaymentsWebhookObjectTest, EveryLayout) {
  struct Case {
    const char* URI;
    TResultData Data;
    const char* Expected;
  };
  const Case cases[] = {
      {"system://magic.lotto649",
       Data<TLottoStartData>(kLotteryStart,
                             [](auto& r) {
                               // The values within a record mostly differ, so two fields swapped
                               // in the output would show.
                               r.Edition = 3;
                               r.Jackpot = 5000;
                               r.Currency = TCurrency::FromString("USDH");
                               r.HashLen = 33;  // more than the 32 bytes that are sent
                               // Sets all hash bytes to 0xFF so the cut is visible: 32 bytes make
                               // 256 bits, giving 42 slashes, then the last four bits padded to
                               // 111100, which is 8, and one equals sign. A 33rd byte would give
                               // 44 slashes without padding.
                               for (uint8_t i = 0; i < kWinNumberHashSize; ++i)
                                 r.WinNumberHash[i] = 0xFF;
                             }),
       R"({"type":"LOTTO START","id":9,"edition":3,"jackpot":5000,"currency":"USDH","winhash":")"
       R"(//////////////////////////////////////////8=","time":"2023-11-14T22:13:20.000Z"})"},
      {"system://magic.lotto649",
       Data<TLottoTicketData>(kLotteryWinTicket,
                              [](auto& r) {
                                // A failed ticket is still reported, with its error code next to
                                // the link.
                                r.Error = 1;
                                r.Link = 4;
                                r.Edition = 3;
                                r.Num = 2;
                                r.Amount = 100;
                                r.WinAmount = 700;
                                r.WinCount = 5;
                                r.Currency = TCurrency::FromString("KOB");
                              }),
       R"({"type":"LOTTO WINTICKET","id":9,"link":4,"error":1,"edition":3,"num":2,"amount":100,)"
       R"("win_amount":700,"currency":"KOB","win_count":5,"time":"2023-11-14T22:13:20.000Z"})"},
      {"system://magic.lotto649",
       Data<TLottoStopData>(kLotteryStop,
                            [](auto& r) {
                              // The output places the currency between the game amount and the
                              // winning amount, not at the end as it is set here.
                              r.Edition = 3;
                              r.Amount = 10;
                              r.GameAmount = 20;
                              r.WinAmount = 30;
                              r.WinCount = 40;
                              r.Currency = TCurrency::FromString("KOB");
                            }),
       R"({"type":"LOTTO STOP","id":9,"edition":3,"amount":10,"game_amount":20,"currency":"KOB",)"
       R"("win_amount":30,"win_count":40,"time":"2023-11-14T22:13:20.000Z"})"},
      {"system://magic.tessaro",
       Data<TTessaroJackpotData>(kLotteryJackpot,
                                 [](auto& r) {
                                   // The keys run against the array: key k reads Values[7 - k], so
                                   // "1" is the last element, 7, and "7" is the first, 1.
                                   for (int i = 0; i < 7; ++i)
                                     r.Values[i] = static_cast<TAmount>(i + 1);
                                 }),
       R"({"type":"TESSARO JACKPOT","id":9,"1":7,"2":6,"3":5,"4":4,"5":3,"6":2,"7":1,)"
       R"("time":"2023-11-14T22:13:20.000Z"})"},
      {"system://magic.freetessaro",
       Data<TFreeTessaroJackpotData>(kLotteryJackpot,
                                     [](auto& r) {
                                       // The same reversal with six places: key k reads Values[6 -
                                       // k], so "1" is 6.
                                       for (int i = 0; i < 6; ++i)
                                         r.Values[i] = static_cast<TAmount>(i + 1);
                                     }),
       R"({"type":"FREETESSARO JACKPOT","id":9,"1":6,"2":5,"3":4,"4":3,"5":2,"6":1,)"
       R"("time":"2023-11-14T22:13:20.000Z"})"},
      {"system://magic.freetessaro",
       Data<TFreeTessaroTicketData>(kLotteryWinTicket,
                                    [](auto& r) {
                                      r.Link = 8;
                                      r.Edition = 1;
                                      r.Num = 6;
                                      // These numbers are posted as one text of digits, unlike the
                                      // arrays of the Dorvita cases.
                                      r.Numbers = TFreeTessaroNumbers::FromString("123456");
                                      r.WinNumbers = TFreeTessaroNumbers::FromString("654321");
                                      r.Amount = 1;
                                      r.WinAmount = 2;
                                      r.Currency = TCurrency::FromString("KOB");
                                    }),
       R"({"type":"FREETESSARO WINTICKET","id":9,"link":8,"error":0,"edition":1,"num":6,)"
       R"("numbers":"123456","win_numbers":"654321","amount":1,"win_amount":2,"currency":"KOB",)"
       R"("time":"2023-11-14T22:13:20.000Z"})"},
      {"system://magic.tessaro",
       Data<TTessaroStartData>(kLotteryStart,
                               [](auto& r) {
                                 r.Edition = 2;
                                 // A link to another record stands here, where the Lotto start
                                 // carries the jackpot amount itself.
                                 r.JackpotLink = 11;
                                 r.Currency = TCurrency::FromString("KOB");
                               }),
       R"({"type":"TESSARO START","id":9,"edition":2,"jackpot_link":11,"currency":"KOB",)"
       R"("time":"2023-11-14T22:13:20.000Z"})"},
      {"system://magic.dorvita",
       Data<TDorvitaStopData>(kLotteryStop,
                              [](auto& r) {
                                r.Edition = 4;
                                // Six numbers and a letter share one array. In the JSON the first
                                // six stay numbers and the last becomes a one-character text.
                                r.WinNumbers.Data = {1, 2, 3, 4, 5, 6, 'Z'};
                                r.Currency = TCurrency::FromString("KOB");
                              }),
       R"({"type":"DORVITA STOP","id":9,"edition":4,"amount":0,"game_amount":0,"currency":"KOB",)"
       R"("win_numbers":[1,2,3,4,5,6,"Z"],"win_amount":0,"win_count":0,)"
       R"("time":"2023-11-14T22:13:20.000Z"})"},
      {"system://magic.dorvita",
       Data<TDorvitaTicketData>(kLotteryTicket,
                                [](auto& r) {
                                  // Edition, amount and currency stay unset on purpose of the
                                  // check: they are posted as 0 and an empty text, not left out.
                                  r.Link = 3;
                                  r.Num = 1;
                                  r.Numbers.Data = {7, 8, 9, 10, 11, 12, 'O'};
                                }),
       R"({"type":"DORVITA TICKET","id":9,"link":3,"edition":0,"num":1,)"
       R"("numbers":[7,8,9,10,11,12,"O"],"amount":0,"currency":"","time":"2023-11-14T22:13:20.000Z"})"},
      // Dorvita has no prize table, and an unknown kind gives an empty object.
      {"system://magic.dorvita", Data<TTessaroJackpotData>(kLotteryJackpot, [](auto&) {}), "{}"},
      {"system://magic.lotto649", Data<TLottoStartData>(99, [](auto&) {}), "{}"},
      {"system://dice.games",
       Data<TResultDiceData>(kGameResult,
                             [](auto& r) {
                               r.WinNumber = 4;
                               // The choice is a bit set posted as decimal text: 0b101000 is 32 +
                               // 8, hence "40". Game results carry no type key.
                               r.BetChoice = 0b101000;
                               r.BetAmount = 50;
                               r.WinAmount = 0;
                               r.Currency = TCurrency::FromString("KOB");
                             }),
       R"({"id":9,"error":0,"bet_sides":"40","win_side":4,"bet_amount":50,"win_amount":0,)"
       R"("currency":"KOB","time":"2023-11-14T22:13:20.000Z"})"},
      {"system://coin.games",
       Data<TResultCoinData>(kGameResult,
                             [](auto& r) {
                               r.WinSide = 1;
                               r.ErrorCode = 2;
                               // For the coin the choice is a single side and is posted as a
                               // number under bet_side, not as text under bet_sides.
                               r.BetChoice = 1;
                               r.BetAmount = 50;
                               r.WinAmount = 95;
                               r.Currency = TCurrency::FromString("KOB");
                             }),
       R"({"id":9,"error":2,"bet_side":1,"win_side":1,"bet_amount":50,"win_amount":95,)"
       R"("currency":"KOB","time":"2023-11-14T22:13:20.000Z"})"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WebhookJsonText(PaymentsWebhookObject(c.URI, Result(9, c.Data))), c.Expected)
        << c.URI;
  // The array name depends on the contract: a lottery has its own, and a shop below the payments
  // contract gets the contract one, which the delivery test for the shop relies on.
  EXPECT_EQ(WebhookArrayName("system://magic.lotto649"), "lotto_payments_changes");
  EXPECT_EQ(WebhookArrayName("system://payments/shop"), "contract_payments_changes");
}

// ---- delivery

TResultData Payment(int32_t Invoice, uint8_t Status, int64_t ContractID) {
  // Starts from zeroes, then sets what the payment object shows.
  TPaymentData data{};
  data.DataType = kPaymentDataType;
  data.Status = Status;
  data.Invoice = Invoice;
  // Posted unscaled as 25000000000; this webhook leaves the decimals to the receiver.
  data.Amount = 25000000000;
  data.Currency = TCurrency::FromString("USDH");
  data.ContractID = ContractID;
  return data.ToResultData();
}

class PaymentsWebhookTest : public WebhookTest {
 protected:
  // Creates the account first because it owns the shop contract. The payments and dice contracts
  // belong to account 1, yet results made for Alice under them are hers to receive.
  void SetUp() override {
    WebhookTest::SetUp();
    Alice = T.AddAccount("alice@mail.test", "pw", {}, "");
    PaymentsID = T.AddContract(1, "payments", "system://payments");
    DiceID = T.AddContract(1, "dice", "system://dice.games");
    ShopID = T.AddContract(Alice, "shop", "system://payments/shop");
    T.Reindex();
    // A result from before any registration. Its index is the starting position the tests compare
    // with, and a move beyond it means something was delivered.
    Before = AddResult(PaymentsID, Alice, Payment(1, 0, ShopID), kTime);
  }
  bool Idle(TPaymentsWebhook& Hook) {
    return WaitUntil([&] { return !Hook.Running(); });
  }
  // Reads the saved position, kept per account under the key with the account number appended.
  int64_t StoredIndex(const std::string& Key) {
    return Store.GetValue<int64_t>(Key + "_" + std::to_string(Alice));
  }

  int64_t Alice = 0, PaymentsID = 0, DiceID = 0, ShopID = 0, Before = 0;
};

// Registering sets the position to the latest existing result, so history is skipped and later
// results are sent. An empty name stands for the payments contract itself.
TEST_F(PaymentsWebhookTest, RegistrationNeedsAnAccountAndStartsAfterTheLastResult) {
  TPaymentsWebhook hook(T.L, Queries, Store, Settings);
  EXPECT_RAISES(hook.SetWebhook(Server.Url("/pay"), ""), ERequireException, "not logged");

  hook.SetAccount(Alice);
  Reply("/pay", 200, "ok");
  hook.SetWebhook(Server.Url("/pay"), "");
  ASSERT_TRUE(Idle(hook));
  EXPECT_TRUE(Server.Requests().empty());  // the earlier result is never sent
  // Equal to Before, not one more: the position names the last result dealt with, not the next one
  // to read.
  EXPECT_EQ(StoredIndex("payments_change_index"), Before);
  EXPECT_EQ(Store.GetValue<std::string>("payments_webhook_" + std::to_string(Alice)),
            Server.Url("/pay"));

  // Registering again keeps one entry, with the new address.
  hook.SetWebhook(Server.Url("/pay2"), "");
  ASSERT_EQ(hook.Webhooks().size(), 1u);
  EXPECT_EQ(hook.Webhooks()[0].Webhook, Server.Url("/pay2"));

  // After a new sign-in nothing is posted until an address is registered again.
  hook.SetAccount(Alice);
  // Something new to send, so the empty request list below proves that signing in dropped the
  // registration.
  AddResult(PaymentsID, Alice, Payment(2, 0, ShopID), kTime + 1);
  hook.DoWebhook();
  ASSERT_TRUE(Idle(hook));
  EXPECT_TRUE(Server.Requests().empty());
}

// A rejected post leaves the position in memory and in the store, and the next pass builds the
// same body again from it.
TEST_F(PaymentsWebhookTest, PositionMovesOnlyAfterTheReceiverAnswered200) {
  TPaymentsWebhook hook(T.L, Queries, Store, Settings);
  hook.SetAccount(Alice);
  hook.SetWebhook(Server.Url("/pay"), "");
  // Five seconds after kTime, which is the 22:13:25 in the expected body.
  const int64_t paid = AddResult(PaymentsID, Alice, Payment(7, 1, ShopID), kTime + 5);
  AddResult(DiceID, Alice, TResultData{}, kTime + 6);  // another contract: not in this set

  Reply("/pay", 500, "down");
  hook.DoWebhook();
  ASSERT_TRUE(Idle(hook));
  ASSERT_EQ(Server.Requests("/pay").size(), 1u);
  EXPECT_EQ(hook.Webhooks()[0].LastIndex, Before);
  EXPECT_EQ(StoredIndex("payments_change_index"), Before);

  // The next pass posts the same change set again.
  Reply("/pay", 200, "ok");
  hook.DoWebhook();
  ASSERT_TRUE(Idle(hook));
  const auto requests = Server.Requests("/pay");
  ASSERT_EQ(requests.size(), 2u);
  // Equal to the last byte, so a receiver that did take the first post can recognise the repeat.
  EXPECT_EQ(requests[1].Body, requests[0].Body);
  EXPECT_EQ(requests[1].Header("Content-Type"), "application/json");
  EXPECT_EQ(requests[1].Body,
            R"({"payments_changes":[{"id":)" + std::to_string(paid) +
                R"(,"invoice":7,"status":1,"amount":25000000000,"contract_id":)" +
                std::to_string(ShopID) + R"(,"account_id":)" + std::to_string(Alice) +
                R"(,"time":"2023-11-14T22:13:25.000Z"}],"sign":")" + kDefaultWebhookSign + R"("})");
  // The position stops at the last result posted, although the dice result was appended after it.
  EXPECT_EQ(hook.Webhooks()[0].LastIndex, paid);
  EXPECT_EQ(StoredIndex("payments_change_index"), paid);

  // Nothing new: nothing posted.
  hook.DoWebhook();
  ASSERT_TRUE(Idle(hook));
  EXPECT_EQ(Server.Requests("/pay").size(), 2u);
}

// Two webhooks with separate positions. The first one's address is refused during the pass, and
// the second must still be served.
TEST_F(PaymentsWebhookTest, SignIsASettingAndAFailingAddressHoldsUpNoOther) {
  Settings.Sign = "test_sign";
  TPaymentsWebhook hook(T.L, Queries, Store, Settings);
  hook.SetAccount(Alice);
  // Plain http to a host that is not loopback is refused before any traffic.
  hook.SetGameWebhook("http://hooks.example.com/dice", "system://dice.games", "dice");
  hook.SetWebhook(Server.Url("/shop"), "shop");
  ASSERT_TRUE(Idle(hook));
  // Gives the refused webhook something to send; otherwise it would have nothing to post and its
  // failure would not be tested.
  const int64_t game = AddResult(DiceID, Alice, TResultData{}, kTime + 1);
  const int64_t shop = AddResult(ShopID, Alice, Payment(3, 0, ShopID), kTime + 2);

  Reply("/shop", 200, "");
  hook.DoWebhook();
  ASSERT_TRUE(Idle(hook));
  const auto requests = Server.Requests("/shop");
  ASSERT_EQ(requests.size(), 1u);
  const TJson body = ParseJsonText(requests[0].Body);
  EXPECT_EQ(body["sign"], "test_sign");
  ASSERT_EQ(body["contract_payments_changes"].size(), 1u);
  EXPECT_EQ(body["contract_payments_changes"][0]["id"], shop);

  ASSERT_EQ(hook.Webhooks().size(), 2u);
  EXPECT_EQ(hook.Webhooks()[0].Name, "dice");
  // Still before the dice result, so that result stays due for this webhook while the shop's
  // position has moved.
  EXPECT_LT(hook.Webhooks()[0].LastIndex, game);
  EXPECT_EQ(hook.Webhooks()[1].LastIndex, shop);
  // A named webhook stores its position under a key that ends in its name, so the two do not
  // overwrite each other.
  EXPECT_EQ(StoredIndex("payments_contract_change_index_shop"), shop);
}

// Signing in again has to end a running post without waiting for the three-second answer.
TEST_F(PaymentsWebhookTest, StopDuringASlowPostIsBoundedAndMovesNothing) {
  TPaymentsWebhook hook(T.L, Queries, Store, Settings);
  hook.SetAccount(Alice);
  hook.SetWebhook(Server.Url("/slow"), "");
  AddResult(PaymentsID, Alice, Payment(4, 0, ShopID), kTime + 1);
  Reply("/slow", 200, "ok", 3s);
  hook.DoWebhook();
  ASSERT_TRUE(hook.Running());
  // Waits until the request has arrived, so the stop falls in the middle of a post and not before
  // it began.
  ASSERT_TRUE(WaitUntil([&] { return Server.Requests("/slow").size() == 1; }));

  const auto start = std::chrono::steady_clock::now();
  hook.SetAccount(Alice);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  // SetAccount returns with the sender already ended, so no late answer can move a position of the
  // new sign-in.
  EXPECT_FALSE(hook.Running());
  EXPECT_EQ(StoredIndex("payments_change_index"), Before);
}

// The receiver answers 200, but saving the position fails at the file rename. Memory must then
// stay in step with the store, at the price of a second delivery.
TEST_F(PaymentsWebhookTest, AFailedStoreLeavesThePositionToBePostedAgain) {
  TPaymentsWebhook hook(T.L, Queries, Store, Settings);
  hook.SetAccount(Alice);
  hook.SetWebhook(Server.Url("/pay"), "");
  AddResult(PaymentsID, Alice, Payment(4, 0, ShopID), kTime + 1);
  Reply("/pay", 200, "ok");
  {
    // Lives just for this block. Idle is waited for inside it, since the save happens in the
    // sender and has to meet the failing rename.
    TFaultFileEnv faults;
    faults.FailAt(TFaultOp::Rename, 1, true);
    hook.DoWebhook();
    ASSERT_TRUE(Idle(hook));
  }
  // The failed save is reported to the error sink once, not thrown at the caller of DoWebhook.
  ASSERT_EQ(SinkErrors.size(), 1u);
  EXPECT_EQ(hook.Webhooks()[0].LastIndex, Before);
  EXPECT_EQ(StoredIndex("payments_change_index"), Before);
  hook.DoWebhook();
  ASSERT_TRUE(Idle(hook));
  // Two posts for one result: the receiver must expect repeats, because a delivery whose position
  // was not saved is sent again.
  EXPECT_EQ(Server.Requests("/pay").size(), 2u);
  EXPECT_GT(StoredIndex("payments_change_index"), Before);
}

}  // namespace
}  // namespace norvex::test
