// One norvex-node process with a home folder of its own, driven through its standard input and
// read through its standard output. Every wait is bounded, and the process never outlives the
// object: a node still running at destruction is killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace norvex::test {

class TNodeProcess {
 public:
  // Home holds the node's XDG folders ("data", "config", "cache") and its standard error.
  TNodeProcess(std::string Binary, std::string Home, std::vector<std::string> Args);
  ~TNodeProcess();
  TNodeProcess(const TNodeProcess&) = delete;
  TNodeProcess& operator=(const TNodeProcess&) = delete;

  void Start();
  bool Running() const { return FPid > 0; }
  pid_t Pid() const { return FPid; }
  // Sends a command and returns its answer line; "" when none came in time (the node's last
  // standard error lines are then in the failure message of Stderr).
  std::string Ask(const std::string& Command,
                  std::chrono::milliseconds Limit = std::chrono::seconds(90));
  // "quit", then SIGTERM, then SIGKILL, each bounded; returns the exit status (-1 when killed).
  int Stop();
  // SIGTERM and a bounded wait; the exit status, -1 when it had to be killed.
  int Terminate();
  void Kill();

  const std::string& Home() const { return FHome; }
  // The network's folder under the data root.
  std::string NetworkPath(const std::string& Network) const;
  std::string Stderr() const;

 private:
  int WaitExit(std::chrono::milliseconds Limit);

  std::string FBinary, FHome;
  std::vector<std::string> FArgs;
  pid_t FPid = -1;
  int FIn = -1, FOut = -1;
  std::string FBuffer;
};

}  // namespace norvex::test
