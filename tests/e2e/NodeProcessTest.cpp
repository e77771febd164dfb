// The node fixture itself: a node that dies or a test that is killed never leaves a process
// behind or takes the test down.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "NodeProcess.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

using namespace std::chrono_literals;
using test::TempDir;
using test::TNodeProcess;

// Gone or a zombie nobody waits for: no longer running either way.
bool Gone(pid_t Pid) {
  if (::kill(Pid, 0) != 0) return true;
  std::ifstream stat("/proc/" + std::to_string(Pid) + "/stat");
  std::string pid, name, state;
  stat >> pid >> name >> state;
  return state == "Z";
}

TEST(NodeProcessTest, ACommandToANodeThatDiedFailsWithoutEndingTheTest) {
  TempDir dir;
  TNodeProcess node("/bin/sh", dir.Path() / "node", {"-c", "exit 3"});
  node.Start();
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(node.Ask("masters", 1s), "");
  EXPECT_EQ(node.Stop(), 3);
  EXPECT_FALSE(node.Running());
}

TEST(NodeProcessTest, ANodeEndsWithTheTestProcessKilledFromOutside) {
  TempDir dir;
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t runner = ::fork();
  ASSERT_GE(runner, 0);
  if (runner == 0) {
    // Stands for a test process: starts a node, says which, and waits to be killed.
    ::close(report[0]);
    TNodeProcess node("/bin/sh", dir.Path() / "node", {"-c", "read x; echo $$; exec sleep 60"});
    node.Start();
    const std::string pid = node.Ask("go", 5s) + "\n";
    if (::write(report[1], pid.data(), pid.size()) < 0) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ::close(report[1]);
  char text[32] = {};
  const ssize_t n = ::read(report[0], text, sizeof text - 1);
  ::close(report[0]);
  ::kill(runner, SIGKILL);
  ::waitpid(runner, nullptr, 0);
  ASSERT_GT(n, 1);
  const pid_t node = static_cast<pid_t>(std::stol(text));
  ASSERT_GT(node, 0);
  bool gone = false;
  for (int i = 0; i < 100 && !(gone = Gone(node)); ++i) std::this_thread::sleep_for(50ms);
  if (!gone) ::kill(node, SIGKILL);
  EXPECT_TRUE(gone) << "node " << node << " outlived its test";
}

}  // namespace
}  // namespace norvex
