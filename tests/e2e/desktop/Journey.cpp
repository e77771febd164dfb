#include "Journey.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "../../services/DEXStandIn.h"
#include "Driver.h"
#include "NodeProcess.h"

namespace norvex::test {
namespace {

using namespace std::chrono_literals;

const char* const kStandInPairs =
    R"({"settings":{"version":1,"max_orders":10,"lprice":100,"lcurrency":"KOB"},)"
    R"("items":[{"base":"ZORB","counter":"KOB","volume":5,"ratio":2.5,"time_last_trade":0},)"
    R"({"base":"TIVA","counter":"KOB","volume":12,"ratio":0.75,"time_last_trade":0}],)"
    R"("counters":[{"symbol":"KOB","status":1}]})";

std::string Ask(TNodeProcess& Node, const std::string& Command) {
  const std::string reply = Node.Ask(Command);
  if (reply.empty() || reply == "failed")
    throw TStepFailed("node A: " + Command + " -> \"" + reply + "\"");
  return reply.starts_with("ok ") ? reply.substr(3) : reply;
}

void StepExplore(TDesktopDriver& Driver, TJourneyContext&) {
  TDesktopDriver::WaitFor([] { return false; }, 3s);
  std::string plan = std::getenv("NORVEX_EXPLORE") ? std::getenv("NORVEX_EXPLORE") : "";
  int n = 0;
  while (!plan.empty()) {
    const auto comma = plan.find(',');
    const std::string item = plan.substr(0, comma);
    plan = comma == std::string::npos ? "" : plan.substr(comma + 1);
    if (const auto eq = item.find('='); eq != std::string::npos)
      Driver.Type(item.substr(0, eq), item.substr(eq + 1));
    else if (item.starts_with("wait"))
      TDesktopDriver::WaitFor([] { return false; }, std::chrono::seconds(std::stoi(item.substr(4))));
    else
      Driver.Click(item);
    TDesktopDriver::WaitFor([] { return false; }, 1s);
    Driver.Shot("explore-" + std::to_string(++n));
  }
  std::printf("%s\n", TDesktopDriver::VisibleTree().c_str());
}

struct TStep {
  const char* Name;
  void (*Run)(TDesktopDriver&, TJourneyContext&);
};

const TStep kSteps[] = {
    {"1-explore", StepExplore},
};

}  // namespace

TJourneyContext::TJourneyContext() = default;
TJourneyContext::~TJourneyContext() = default;

void TJourneyContext::ConfigureDEX(TDEXServers& Servers) {
  DEX = std::make_unique<TDEXStandIn>();
  DEX->On("\"login\"", Reply("login", "", "NVX"));
  DEX->On("pair_list", Reply("pair_list", "", kStandInPairs));
  Servers["localnet"] = {"127.0.0.1", DEX->Port()};
}

bool BootstrapNode(TJourneyContext& Context) {
  try {
    TNodeProcess& a = *Context.Node;
    a.Start();
    Ask(a, "switch localnet");
    Ask(a, "wait-connected 30");
    Ask(a, "register root@localnet.test root-pass");
    Ask(a, "signin root@localnet.test root-pass");
    Ask(a, "crowdsale \"Norvex token\" KOB 4 0.01");
    Ask(a, "mine KOB 2718281828");
    Ask(a, "addcontract payments system://payments");
    Ask(a, "addcontract Treasury system://treasury");
    Ask(a, "note \"localnet is up\" #system");
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
}

bool RunJourney(TDesktopDriver& Driver, TJourneyContext& Context) {
  bool passed = true;
  for (const TStep& step : kSteps) {
    try {
      step.Run(Driver, Context);
      Driver.Shot(step.Name);
      std::printf("step %s: passed\n", step.Name);
    } catch (const std::exception& e) {
      Driver.Shot(std::string(step.Name) + "-failed");
      std::ofstream(Driver.Artifacts() + "/" + step.Name + "-widgets.txt")
          << TDesktopDriver::VisibleTree();
      std::fprintf(stderr, "step %s: FAILED: %s\n", step.Name, e.what());
      passed = false;
      break;
    }
  }
  std::fflush(stdout);
  Context.DEX.reset();
  return passed;
}

}  // namespace norvex::test
