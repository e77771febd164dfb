#include "node/NodeScript.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <mutex>
#include <ostream>
#include <stdexcept>

#include "app/AccountsCore.h"
#include "app/HeadlessUI.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Master.h"
#include "core/AppCore.h"
#include "lib/Types.h"
#include "lib/UnixTime.h"
#include "net/MainThread.h"
#include "net/NetDataDownload.h"
#include "net/NetDataUnzip.h"
#include "net/NetExchange.h"
#include "queries/QueriesAccount.h"
#include "queries/QueriesCore.h"
#include "queries/QueriesTokens.h"

namespace norvex {

namespace {

// The core's answer while the account key is still being generated.
constexpr const char* kKeyPending = "generating private key";

// Messages the core shows only when an operation failed.
bool IsErrorCall(const std::string& Name) {
  return Name == "ShowException" || Name == "ShowMessage" || Name == "ShowMessagePanic";
}

int64_t ToInt(const std::string& Text) {
  std::size_t used = 0;
  const long long value = std::stoll(Text, &used);
  if (used != Text.size()) throw std::invalid_argument("not a whole number: " + Text);
  return value;
}

long double ToAmount(const std::string& Text) {
  std::size_t used = 0;
  const long double value = std::stold(Text, &used);
  if (used != Text.size()) throw std::invalid_argument("not a number: " + Text);
  return value;
}

// Plain decimal text, up to 8 decimals, without trailing zeros.
std::string AmountText(long double Value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.8Lf", Value);
  std::string result = text;
  while (!result.empty() && result.back() == '0') result.pop_back();
  if (!result.empty() && result.back() == '.') result.pop_back();
  return result;
}

// A wait or pause of the script, in 0..kMaxSeconds: a larger one would overflow the clock.
constexpr int64_t kMaxSeconds = 7 * 24 * 3600;

std::chrono::seconds ToSeconds(const std::string& Text) {
  const int64_t value = ToInt(Text);
  if (value < 0 || value > kMaxSeconds) throw std::invalid_argument("out of range: " + Text);
  return std::chrono::seconds(value);
}

std::chrono::milliseconds ToMilliseconds(const std::string& Text) {
  const int64_t value = ToInt(Text);
  if (value < 0 || value > kMaxSeconds * 1000) throw std::invalid_argument("out of range: " + Text);
  return std::chrono::milliseconds(value);
}

void Expect(const std::vector<std::string>& Words, std::size_t Min, std::size_t Max,
            const char* Usage) {
  if (Words.size() < Min + 1 || Words.size() > Max + 1)
    throw std::invalid_argument(std::string("usage: ") + Usage);
}

}  // namespace

std::vector<std::string> SplitCommand(const std::string& Line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (const char c : Line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) throw std::invalid_argument("unclosed quote");
  if (inWord) words.push_back(word);
  return words;
}

TNodeScript::TNodeScript(TAppCore& Core, THeadlessUI& UI, std::ostream& Out, std::ostream& Err)
    : FCore(Core), FUI(UI), FOut(Out), FErr(Err) {
  FUI.KeepCalls = false;
  FUI.OnCall = [this](const THeadlessUI::TCall& Call) { Watch(Call.Name, Call.Args); };
}

void TNodeScript::Watch(const std::string& Name, const std::string& Args) {
  if (IsErrorCall(Name)) {
    FErrors.push_back(Args);
    FErr << Name << ": " << Args << std::endl;
  }
  // With ImmediatelyOK (the last argument) no dialog is shown: nothing was asked.
  if (Name == "ShowMessageOKCancel" && !Args.ends_with(", true"))
    FErr << "question: " << Args << std::endl;
  if (Name == "ShowMessagePanic") {
    FPanicked = true;
    FExitCode = 2;
  }
  if (Name == "ShowCongrats") FCongrats = true;
  if (Name == "DoUpdateLastTransactions") ++FLightHistories;
  if (Name == "SetWalletBalance") ++FLightBalances;
  if (Name == "ShowMessageOKCancel") ++FQuestions;
  if (Name == "SetWaitingAvailableDownload") FSnapshotOffered = Args == "true";
}

bool ReadCommandLine(std::istream& In, std::string& Line) {
  Line.clear();
  bool any = false;
  for (int c; (c = In.get()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') break;
    // One byte past the limit is kept so that the line fails as one command.
    if (Line.size() <= kMaxCommandLine) Line += static_cast<char>(c);
  }
  return any;
}

void TNodeScript::Add(const std::string& Line) {
  FLines.push_back(Line);
}

void TNodeScript::Run() {
  // A command waiting in the event loop may see new lines arrive; they run after it.
  if (FRunning) return;
  FRunning = true;
  while (!FLines.empty() && !FFinished) {
    const std::string line = FLines.front();
    FLines.pop_front();
    std::vector<std::string> words;
    try {
      if (line.size() > kMaxCommandLine) throw std::invalid_argument("command line too long");
      words = SplitCommand(line);
    } catch (const std::exception& e) {
      Fail(e.what());
      continue;
    }
    if (words.empty() || words[0][0] == '#') continue;
    FErrors.clear();
    try {
      Execute(words);
    } catch (const EPanicException& e) {
      Fail(words[0] + ": " + e.what());
      // A corrupted ledger gets the core's own handling, as in the desktop program: the question
      // whether to delete it (answered by "confirm"), then the end.
      if (e.Code() == kPanicChainIntegrity) {
        FCore.HandleException(std::current_exception());
        Finish(2);
      }
    } catch (const std::exception& e) {
      Fail(words[0] + ": " + e.what());
    }
    if (FPanicked && !FFinished) Finish(2);
  }
  FRunning = false;
}

void TNodeScript::Fail(const std::string& Message) {
  FErr << "error: " << Message << std::endl;
  FOut << "failed" << std::endl;
  if (FExitOnError) Finish(1);
}

void TNodeScript::Finish(int Code) {
  if (FFinished) return;
  FFinished = true;
  FExitCode = Code;
  if (OnFinish) OnFinish();
}

bool TNodeScript::WaitFor(const std::function<bool()>& Done, std::chrono::milliseconds Limit) {
  using Clock = std::chrono::steady_clock;
  // A message of the core may belong to this command or to work running beside it (a service
  // answering the sign-in late): after one, the command gets a short grace to end well anyway.
  constexpr std::chrono::milliseconds kGrace{3000};
  auto end = Clock::now() + Limit;
  std::size_t errors = FErrors.size();
  for (;;) {
    if (Done()) return true;
    const auto now = Clock::now();
    if (FPanicked || now >= end) return false;
    ProcessEventsUntil([&] { return FErrors.size() != errors || FPanicked || Done(); },
                       std::chrono::duration_cast<std::chrono::milliseconds>(end - now));
    if (FErrors.size() != errors) {
      errors = FErrors.size();
      end = std::min(end, Clock::now() + kGrace);
    }
  }
}

int64_t TNodeScript::Masters() {
  TBlockchain* ledger = FCore.Blockchain();
  if (ledger == nullptr) return 0;
  // A catch-up applies its parts on a worker under the monitor: the loop does not block on it
  // (the worker may be waiting for the main thread) and keeps the last count meanwhile.
  std::unique_lock lock(ledger->Monitor(), std::try_to_lock);
  if (!lock.owns_lock()) return FMasters;
  FMasters = ledger->Opened() ? ledger->Chain<TMasterChain>().Count() : 0;
  return FMasters;
}

void TNodeScript::Send(const std::function<void()>& Operation) {
  const int64_t before = Masters();
  const std::size_t errors = FErrors.size();
  Operation();
  // A charged request is sent after its confirmation dialog has closed, from a posted call.
  const auto confirmed = [&] {
    TNetCore* link = FCore.NodeLink();
    return Masters() > before && (link == nullptr || link->QueuedTransactionData().empty());
  };
  if (!WaitFor(confirmed, FTimeout)) {
    if (FErrors.size() != errors) throw std::runtime_error(FErrors.back());
    throw std::runtime_error("not confirmed within " + std::to_string(FTimeout.count()) + " ms");
  }
  FOut << "ok " << Masters() << std::endl;
}

void TNodeScript::SendLight(const std::function<void()>& Operation) {
  const std::size_t questions = FQuestions;
  const std::size_t errors = FErrors.size();
  Operation();
  const auto sent = [&] {
    TNetCore* link = FCore.NodeLink();
    return FQuestions > questions && (link == nullptr || link->QueuedTransactionData().empty());
  };
  if (!WaitFor(sent, FTimeout)) {
    if (FErrors.size() != errors) throw std::runtime_error(FErrors.back());
    throw std::runtime_error("no answer of the full node within " +
                             std::to_string(FTimeout.count()) + " ms");
  }
  FOut << "ok sent" << std::endl;
}

void TNodeScript::Execute(const std::vector<std::string>& W) {
  const std::string& command = W[0];
  if (command == "quit") {
    Expect(W, 0, 0, "quit");
    FOut << "bye" << std::endl;
    Finish(0);
  } else if (command == "on-error") {
    Expect(W, 1, 1, "on-error exit|continue");
    FExitOnError = W[1] == "exit";
    FOut << "ok" << std::endl;
  } else if (command == "timeout") {
    Expect(W, 1, 1, "timeout <seconds>");
    FTimeout = ToSeconds(W[1]);
    FOut << "ok" << std::endl;
  } else if (command == "confirm") {
    Expect(W, 1, 1, "confirm yes|no");
    FUI.OKCancelAnswer = W[1] == "yes";
    FOut << "ok" << std::endl;
  } else if (command == "echo") {
    for (std::size_t i = 1; i < W.size(); ++i) FOut << (i > 1 ? " " : "") << W[i];
    FOut << std::endl;
  } else if (command == "sleep") {
    Expect(W, 1, 1, "sleep <ms>");
    ProcessEventsUntil([] { return false; }, ToMilliseconds(W[1]));
    FOut << "ok" << std::endl;
  } else if (command == "switch") {
    Expect(W, 1, 1, "switch <network>");
    FCore.DoSwitchNetwork(W[1]);
    FOut << "ok " << FCore.Network() << std::endl;
  } else if (command == "wait-masters") {
    Expect(W, 1, 2, "wait-masters <count> [seconds]");
    const int64_t count = ToInt(W[1]);
    const auto limit = W.size() > 2 ? std::chrono::milliseconds(ToSeconds(W[2])) : FTimeout;
    if (!WaitFor([&] { return Masters() >= count; }, limit))
      throw std::runtime_error("ledger holds " + std::to_string(Masters()) + " masters, not " +
                               std::to_string(count));
    FOut << "ok " << Masters() << std::endl;
  } else if (command == "snapshot") {
    // As a user at the waiting screen: the snapshot offer is taken once it is shown, and the
    // answer comes when the ledger holds at least what the snapshot holds.
    Expect(W, 0, 1, "snapshot [seconds]");
    const auto limit = W.size() > 1 ? std::chrono::milliseconds(ToSeconds(W[1])) : FTimeout;
    TNetExchange* exchange = FCore.NetExchange();
    if (exchange == nullptr) throw std::runtime_error("no node link");
    if (!WaitFor([&] { return FSnapshotOffered; }, limit))
      throw std::runtime_error("no snapshot offered");
    const int64_t count = exchange->SourceDownload().MasterCount();
    FCore.DoDownload();
    const auto installed = [&] {
      return !exchange->DataDownload().Active() && !exchange->DataUnzip().Active() &&
             Masters() >= count;
    };
    if (!WaitFor(installed, limit))
      throw std::runtime_error(FErrors.empty() ? "snapshot not installed" : FErrors.back());
    FOut << "ok " << Masters() << std::endl;
  } else if (command == "wait-connected") {
    Expect(W, 0, 1, "wait-connected [seconds]");
    const auto limit = W.size() > 1 ? std::chrono::milliseconds(ToSeconds(W[1])) : FTimeout;
    if (!WaitFor([&] { return FCore.IsConnected(); }, limit))
      throw std::runtime_error("not connected");
    FOut << "ok " << FCore.GetServerAddress() << std::endl;
  } else if (command == "register") {
    Expect(W, 2, 3, "register <email> <password> [referrer]");
    FCongrats = false;
    // Opening the registration screen starts the account key on a worker; until it is there the
    // core asks to try again, which a script does as a user would.
    FCore.ShowRegistration();
    const auto end = std::chrono::steady_clock::now() + FTimeout;
    for (;;) {
      const std::size_t errors = FErrors.size();
      bool refused = false;
      try {
        FCore.DoRegistration(W[1], W[2], W[2], "", W.size() > 3 ? W[3] : "");
      } catch (const std::exception& e) {
        FErrors.push_back(e.what());
        refused = true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (!refused && WaitFor([&] { return FCongrats; }, left)) break;
      const bool keyPending =
          FErrors.size() != errors && FErrors.back().find(kKeyPending) != std::string::npos;
      if (!keyPending || std::chrono::steady_clock::now() >= end)
        throw std::runtime_error(FErrors.size() == errors ? "registration not confirmed"
                                                          : FErrors.back());
      ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(500));
    }
    TQueriesCore queries(*FCore.Blockchain());
    FOut << "ok " << queries.Account().GetByEmail(W[1]).AccountID << std::endl;
  } else if (command == "signin") {
    Expect(W, 2, 2, "signin <email> <password>");
    FCore.DoSignInto(W[1], W[2]);
    if (!WaitFor([&] { return FCore.GetAccountID() != 0; }, FTimeout))
      throw std::runtime_error(FErrors.empty() ? "not signed in" : FErrors.back());
    FOut << "ok " << FCore.GetAccountID() << std::endl;
  } else if (command == "mode") {
    Expect(W, 1, 1, "mode light|full");
    if (W[1] != "light" && W[1] != "full") throw std::invalid_argument("usage: mode light|full");
    FCore.SetNodeMode(W[1] == "light");
    FOut << "ok " << W[1] << std::endl;
  } else if (command == "refresh") {
    // Light mode: the balances and the history asked of the full node again, both answers
    // awaited (an account without holdings has no balance to answer with).
    Expect(W, 0, 0, "refresh");
    if (!FCore.GetNodeMode()) throw std::runtime_error("not in light mode");
    FCore.CheckLoggedIn();
    const std::size_t histories = FLightHistories, balances = FLightBalances;
    const std::string account = std::to_string(FCore.GetAccountID());
    FCore.RequestLightBalances(account);
    FCore.RequestLightTransactions(account);
    if (!WaitFor([&] { return FLightHistories > histories && FLightBalances > balances; },
                 FTimeout))
      throw std::runtime_error("no answer of the full node");
    FOut << "ok" << std::endl;
  } else if (command == "history") {
    // The rows the wallet shows: their number, then the newest one.
    Expect(W, 0, 0, "history");
    FCore.CheckLoggedIn();
    const TTransactions rows = FCore.GetTransactions();
    FOut << "ok " << rows.size();
    const auto newest = std::max_element(
        rows.begin(), rows.end(),
        [](const TTransaction& a, const TTransaction& b) { return a.Date < b.Date; });
    if (newest != rows.end())
      FOut << " " << AmountText(newest->Amount) << " " << newest->Token << " " << newest->Address;
    FOut << std::endl;
  } else if (command == "account") {
    Expect(W, 0, 0, "account");
    FOut << FCore.GetAccountID() << std::endl;
  } else if (command == "masters") {
    Expect(W, 0, 0, "masters");
    FOut << Masters() << std::endl;
  } else if (command == "balance") {
    Expect(W, 1, 1, "balance <symbol>");
    FCore.CheckLoggedIn();
    FOut << W[1] << " " << AmountText(FCore.GetBalance(W[1], false)) << std::endl;
  } else if (command == "balance-of") {
    // What this node's ledger says of any account, signed in or not.
    Expect(W, 2, 2, "balance-of <account> <symbol>");
    TBlockchain* ledger = FCore.Blockchain();
    if (ledger == nullptr || !ledger->Opened()) throw std::runtime_error("no ledger open");
    TQueriesCore queries(*ledger);
    long double amount = 0;
    for (const queries::TToken& token :
         queries.Tokens().GetTokensBy(static_cast<int32_t>(ToInt(W[1]))))
      if (token.Symbol == W[2]) amount += token.Amount;
    FOut << W[2] << " " << AmountText(amount) << std::endl;
  } else if (command == "crowdsale") {
    Expect(W, 4, 4, "crowdsale <name> <symbol> <decimals> <fiat-price>");
    const TDateTime now = TUnixTime::Get().ToDateTime();
    Send([&] {
      FCore.DoCrowdsale(W[1], W[1], W[2], static_cast<int32_t>(ToInt(W[3])), 0, 0, now, now,
                        ToAmount(W[4]), 1, 0);
    });
  } else if (command == "mine") {
    Expect(W, 2, 2, "mine <symbol> <amount>");
    Send([&] { FCore.DoMineCoin(W[1], ToAmount(W[2])); });
  } else if (command == "burn") {
    Expect(W, 2, 2, "burn <symbol> <amount>");
    Send([&] { FCore.DoBurnToken(W[1], ToAmount(W[2])); });
  } else if (command == "addcontract") {
    Expect(W, 2, 2, "addcontract <name> <uri>");
    Send([&] { FCore.DoAddContract(W[1], W[2], ""); });
  } else if (command == "note") {
    Expect(W, 1, 2, "note <text> [hashtags]");
    Send([&] { FCore.DoAddNote(W[1], W.size() > 2 ? W[2] : "#system", 0); });
  } else if (command == "storage") {
    // The node's own storage, in the ledger with the address and port it listens on.
    Expect(W, 2, 2, "storage <name> <size-kb>");
    Send([&] { FCore.DoAddStorage(W[1], ToInt(W[2])); });
  } else if (command == "transfer") {
    Expect(W, 3, 3, "transfer <symbol> <to> <amount>");
    if (FCore.GetNodeMode())
      SendLight([&] { FCore.DoTransfer(W[1], W[2], ToAmount(W[3])); });
    else
      Send([&] { FCore.DoTransfer(W[1], W[2], ToAmount(W[3])); });
  } else {
    throw std::invalid_argument("unknown command");
  }
}

}  // namespace norvex
