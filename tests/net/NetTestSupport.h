// The Qt application object and the event waits shared by the tests of the service side.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <memory>

#include "net/MainThread.h"
#include "net/WorkerThread.h"

namespace norvex::test {

using namespace std::chrono_literals;

// One application object for the whole test binary: Qt allows only one per process.
inline QCoreApplication& TestApp() {
  static int argc = 1;
  static char name[] = "net_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return *app;
}

// Every event wait of the tests is bounded by this.
inline constexpr std::chrono::milliseconds kEventWait = 5s;

inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = kEventWait) {
  return ProcessEventsUntil(condition, timeout);
}

// Fixture of tests that need the main loop: workers still running at the end are waited for,
// so no thread outlives its test.
class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    ReopenMainCalls();
    SetExceptionSink([this](std::exception_ptr e) {
      SinkMessages.push_back(ExceptionMessage(e));
      SinkErrors.push_back(e);
    });
  }
  void TearDown() override {
    EXPECT_TRUE(WaitForWorkers(kEventWait)) << "workers still running";
    SetExceptionSink(nullptr);
  }

  std::vector<std::string> SinkMessages;
  std::vector<std::exception_ptr> SinkErrors;
};

}  // namespace norvex::test
