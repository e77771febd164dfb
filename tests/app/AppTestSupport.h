// The main loop for the application services' tests and a ledger with its query layer.
#pragma once

#include <QCoreApplication>
#include <chrono>
#include <functional>

#include "net/MainThread.h"
#include "net/WorkerThread.h"
#include "queries/QueriesCore.h"
#include "queries/QueryLedger.h"

namespace norvex::test {

using namespace std::chrono_literals;

inline QCoreApplication& AppTestApp() {
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return *app;
}

inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = 10s) {
  return ProcessEventsUntil(condition, timeout);
}

// A generated ledger, its queries and the main loop.
class LedgerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppTestApp();
    ReopenMainCalls();
  }
  void TearDown() override { EXPECT_TRUE(WaitForWorkers(10s)) << "workers still running"; }

  TQueryLedger T;
  TQueriesCore Q{T.L};
};

}  // namespace norvex::test
