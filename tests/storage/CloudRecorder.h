// A cloud delegate that records what reaches it.
#pragma once

#include <string>
#include <vector>

#include "storage/CloudRecords.h"

namespace norvex::test {

// Each callback except OnEvent appends its own name to Calls, so a test can compare the whole
// sequence with one list. Arguments are kept only by OnEvent, OnError and OnInfo; for the other
// callbacks a test sees that they came and in which order. Nothing here clears the vectors, so a
// test that needs a fresh start empties them itself.
class TCloudRecorder : public TCloudDelegate {
 public:
  std::vector<std::string> Calls;  // delegate method names, in order (OnEvent excluded)
  // Kind and text stay together in order of arrival, which lets EventTexts pick out one kind
  // later.
  std::vector<std::pair<TCloudEvent, std::string>> Events;
  // Grows together with the "OnError" entries in Calls: the second such entry belongs to
  // Errors[1].
  std::vector<TCloudResponseError> Errors;
  // Filled by OnInfo alone. OnChangeBalance receives the same record type but leaves only its name
  // in Calls.
  std::vector<TCloudResponseInfo> Infos;

  // Returns copies in order of arrival, with repeated texts kept and an empty vector if the kind
  // never came. With events (A, "x"), (B, "y"), (A, "z"), asking for A gives "x", "z".
  std::vector<std::string> EventTexts(TCloudEvent kind) const {
    std::vector<std::string> texts;
    for (const auto& [e, t] : Events)
      if (e == kind) texts.push_back(t);
    return texts;
  }

  // Leaves Calls alone, so added or reworded event texts do not upset a test's expected callback
  // order.
  void OnEvent(TCloudEvent Event, const std::string& Text) override {
    Events.emplace_back(Event, Text);
  }
  void OnInit(const TCloudResponseInit&) override { Calls.push_back("OnInit"); }
  void OnError(const TCloudResponseError& e) override {
    Calls.push_back("OnError");
    Errors.push_back(e);
  }
  void OnRegistration(const TCloudResponseRegistration&) override {
    Calls.push_back("OnRegistration");
  }
  void OnLogin(const TCloudResponseLogin&) override { Calls.push_back("OnLogin"); }
  void OnAddresses(const TCloudResponseGetAddresses&) override { Calls.push_back("OnAddresses"); }
  void OnCreateAddress(const TCloudResponseCreateAddress&) override {
    Calls.push_back("OnCreateAddress");
  }
  void OnTransactions(const TCloudResponseTransactions&) override {
    Calls.push_back("OnTransactions");
  }
  void OnAddress(const TCloudResponseCurrentAddresses&) override { Calls.push_back("OnAddress"); }
  void OnInfo(const TCloudResponseInfo& i) override {
    Calls.push_back("OnInfo");
    Infos.push_back(i);
  }
  void OnInfos(const TCloudResponseInfos&) override { Calls.push_back("OnInfos"); }
  void OnSendTo(const TCloudResponseSendTo&) override { Calls.push_back("OnSendTo"); }
  void OnRatio(const TCloudResponseRatio&) override { Calls.push_back("OnRatio"); }
  void OnCommission(const TCloudResponseCommission&) override { Calls.push_back("OnCommission"); }
  void OnRequestForging(const TCloudRequestForging&) override {
    Calls.push_back("OnRequestForging");
  }
  void OnForging(const TCloudResponseForging&) override { Calls.push_back("OnForging"); }
  // Takes the same record type as OnForging, so the name in Calls is the only thing that tells the
  // two apart.
  void OnRefund(const TCloudResponseForging&) override { Calls.push_back("OnRefund"); }
  void OnRequestAccountBalance(const TCloudRequestAccountBalance&) override {
    Calls.push_back("OnRequestAccountBalance");
  }
  void OnCreateOffer(const TCloudResponseCreateOffer&) override {
    Calls.push_back("OnCreateOffer");
  }
  void OnOffers(const TCloudResponseOffers&) override { Calls.push_back("OnOffers"); }
  void OnOfferAccount(const TCloudResponseOfferAccount&) override {
    Calls.push_back("OnOfferAccount");
  }
  void OnRequestTransfer(const TCloudRequestTransfer&) override {
    Calls.push_back("OnRequestTransfer");
  }
  void OnRequestExchange(const TCloudRequestExchange&) override {
    Calls.push_back("OnRequestExchange");
  }
  void OnRequestExchangeBack(const TCloudRequestExchangeBack&) override {
    Calls.push_back("OnRequestExchangeBack");
  }
  void OnKillOffers(const TCloudResponseKillOffers&) override { Calls.push_back("OnKillOffers"); }
  // The active, closed and history lists share their record type with OnOffers; a reply sent to
  // the wrong callback shows up only by its name.
  void OnActiveOffers(const TCloudResponseOffers&) override { Calls.push_back("OnActiveOffers"); }
  void OnClosedOffers(const TCloudResponseOffers&) override { Calls.push_back("OnClosedOffers"); }
  void OnHistoryOffers(const TCloudResponseOffers&) override { Calls.push_back("OnHistoryOffers"); }
  void OnPairsSummary(const TCloudResponsePairs&) override { Calls.push_back("OnPairsSummary"); }
  void OnSetNotifications(const TCloudResponseNotifications&) override {
    Calls.push_back("OnSetNotifications");
  }
  void OnNotifyEvent(const TCloudResponseNotifyEvent&) override {
    Calls.push_back("OnNotifyEvent");
  }
  void OnCandles(const TCloudResponseCandles&) override { Calls.push_back("OnCandles"); }
  void OnTradingHistory(const TCloudResponseTrades&) override {
    Calls.push_back("OnTradingHistory");
  }
  void OnChangeBalance(const TCloudResponseInfo&) override { Calls.push_back("OnChangeBalance"); }
};

}  // namespace norvex::test
