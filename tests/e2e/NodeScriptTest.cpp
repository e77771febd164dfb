// The node's command script apart from a network: what it reports and the bounds it keeps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <sstream>
#include <string>

#include "app/AppRefs.h"
#include "app/HeadlessUI.h"
#include "core/AppCore.h"
#include "node/NodeScript.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

// Qt keeps references to argc and argv for as long as the application lives, so both are static,
// as is the name buffer behind them. The application is made on the first call and never deleted,
// so every test shares one instance.
QCoreApplication& TestApp() {
  static int argc = 1;
  static char name[] = "node_script_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return *app;
}

// A core that is never started: the commands tried here do not reach it.
class NodeScriptTest : public ::testing::Test {
 protected:
  // The application comes first, then the core, because the script is built on the dereferenced
  // core. The data path lies inside the temporary directory, so each test starts with its own.
  void SetUp() override {
    TestApp();
    TAppCoreSettings settings;
    settings.DataPath = (Dir.Path() / "networks").string();
    Core = std::make_shared<TAppCore>(settings);
    Script = std::make_unique<TNodeScript>(*Core, Ui, Out, Err);
  }

  // Runs one line and returns its answer line.
  std::string Run(const std::string& Line) {
    // Only Out is emptied, so the answer belongs to this line alone; Err keeps growing through a
    // test.
    Out.str({});
    Script->Add(Line);
    Script->Run();
    std::string answer = Out.str();
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
  }

  // Members are destroyed in reverse order: the script goes before the streams, core and UI it was
  // given, and the directory goes last.
  test::TempDir Dir;
  THeadlessUI Ui;
  std::shared_ptr<TAppCore> Core;
  std::ostringstream Out, Err;
  std::unique_ptr<TNodeScript> Script;
};

// Err is not cleared between the two calls, so the silent case has to be checked first.
TEST_F(NodeScriptTest, OnlyAShownDialogIsReportedAsAQuestion) {
  // A free charge confirms itself: no dialog, nothing asked.
  Ui.ShowMessageOKCancel(
      "You will be charged 0 KOB", [](bool) {}, true);
  EXPECT_EQ(Err.str().find("question"), std::string::npos) << Err.str();
  Ui.ShowMessageOKCancel(
      "You will be charged 2000 KOB", [](bool) {}, false);
  EXPECT_NE(Err.str().find("question: \"You will be charged 2000 KOB\""), std::string::npos)
      << Err.str();
}

// The largest signed 64-bit number and negative ones must be refused, not overflow or wait.
// 9223372036854775 times 1000 still fits in 64 bits, so a guard against that product alone would
// let it through.
TEST_F(NodeScriptTest, WaitsAndPausesAreBounded) {
  const struct {
    std::string Line, Answer;
  } cases[] = {
      {"timeout 9223372036854775807", "failed"},
      {"timeout -1", "failed"},
      {"wait-connected 9223372036854775807", "failed"},
      {"wait-masters 1 9223372036854775", "failed"},
      {"sleep 9223372036854775807", "failed"},
      {"sleep -5", "failed"},
      {"timeout 2", "ok"},
      {"sleep 1", "ok"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.Line), c.Answer) << c.Line;
}

TEST_F(NodeScriptTest, AnOverlongLineFailsAsOneCommandAndIsNotKeptWhole) {
  std::istringstream in("echo a\n" + std::string(10 * kMaxCommandLine, 'x') + "\necho b");
  std::string line;
  ASSERT_TRUE(ReadCommandLine(in, line));
  EXPECT_EQ(line, "echo a");
  ASSERT_TRUE(ReadCommandLine(in, line));
  // One character over the limit is kept, which is enough for the script to refuse the line. The
  // rest is dropped up to the line break, so the next read yields "echo b".
  EXPECT_EQ(line.size(), kMaxCommandLine + 1);
  EXPECT_EQ(Run(line), "failed");
  ASSERT_TRUE(ReadCommandLine(in, line));
  EXPECT_EQ(Run(line), "b");
  EXPECT_FALSE(ReadCommandLine(in, line));
}

// In turn: no name, no size, a fraction, one argument too many, and a number too large for 64
// bits.
TEST_F(NodeScriptTest, StorageNeedsANameAndAWholeSize) {
  const char* const lines[] = {"storage", "storage s", "storage s 1.5", "storage s 1 2",
                               "storage s 99999999999999999999"};
  for (const char* line : lines) EXPECT_EQ(Run(line), "failed") << line;
}

}  // namespace
}  // namespace norvex
