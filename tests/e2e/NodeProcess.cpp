/*
 * Runs a child program in a home folder of its own and talks to it in lines: Start forks it with
 * pipes on its standard input and output, and Ask writes a command and takes the next output line
 * as its answer. A positive FPid marks a running child. Stop, Terminate and Kill all end it
 * through WaitExit, which reaps the child, closes the pipes and resets FPid, so that Start may be
 * called again. Standard error goes to a file in the home folder, which can still be read after
 * the child is gone.
 */
#include "NodeProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace norvex::test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

TNodeProcess::TNodeProcess(std::string Binary, std::string Home, std::vector<std::string> Args)
    : FBinary(std::move(Binary)), FHome(std::move(Home)), FArgs(std::move(Args)) {
  for (const char* folder : {"data", "config", "cache"})
    fs::create_directories(FHome + "/" + folder);
  // A node that died leaves its input pipe without a reader: the next command must fail, not
  // end the test (and leave the other nodes running) with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
}

TNodeProcess::~TNodeProcess() {
  // The child has to be gone before its standard error is read, or a late report could be missed.
  Kill();
  // The node ends with _Exit, which skips the sanitizer's exit status: a race it reported shows
  // only in its standard error.
  const std::string errors = Stderr();
  if (errors.find("WARNING: ThreadSanitizer") != std::string::npos)
    ADD_FAILURE() << "ThreadSanitizer report in node " << FHome << ":\n" << errors;
}

std::string TNodeProcess::NetworkPath(const std::string& Network) const {
  return FHome + "/data/norvex-wallet/networks/" + Network;
}

void TNodeProcess::Start() {
  if (Running()) throw std::logic_error("node already running");
  int in[2], out[2];
  // Close-on-exec keeps these pipe ends out of nodes started later, which would otherwise hold
  // them open and hide an end of file. The dup2 copies in the child don't carry the flag.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  const std::string errPath = FHome + "/stderr";
  std::vector<std::string> env = {"XDG_DATA_HOME=" + FHome + "/data",
                                  "XDG_CONFIG_HOME=" + FHome + "/config",
                                  "XDG_CACHE_HOME=" + FHome + "/cache", "HOME=" + FHome};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (!entry.starts_with("XDG_") && !entry.starts_with("HOME=")) env.push_back(entry);
  }
  std::vector<std::string> args = {FBinary};
  args.insert(args.end(), FArgs.begin(), FArgs.end());
  // These pointers lead into args and env, so neither may change from here on. Building them
  // before the fork leaves the child only system calls to make.
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // Taken before the fork: if the parent dies before prctl takes effect, no signal comes, but
  // getppid no longer matches.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // A test process killed from outside (a timeout) takes its nodes with it.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(127);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    if (err >= 0) ::dup2(err, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  FIn = in[1];
  FOut = out[0];
  FPid = pid;
  // Output left unread from an earlier run must not pass for an answer of this one.
  FBuffer.clear();
}

std::string TNodeProcess::Ask(const std::string& Command, std::chrono::milliseconds Limit) {
  if (!Running()) return {};
  const std::string line = Command + "\n";
  if (::write(FIn, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
  const auto end = Clock::now() + Limit;
  for (;;) {
    // One read may bring more than a line: of "ok 1\nok", "ok 1" is returned and "ok" waits here
    // for the rest.
    if (const auto newline = FBuffer.find('\n'); newline != std::string::npos) {
      std::string reply = FBuffer.substr(0, newline);
      FBuffer.erase(0, newline + 1);
      return reply;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return {};
    pollfd p{FOut, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return {};
    char chunk[4096];
    const ssize_t n = ::read(FOut, chunk, sizeof chunk);
    if (n <= 0) return {};
    FBuffer.append(chunk, static_cast<std::size_t>(n));
  }
}

// Returns the exit status (0 to 255), -1 when a signal ended the child or none is running, and -2
// when it still runs at the limit.
int TNodeProcess::WaitExit(std::chrono::milliseconds Limit) {
  const auto end = Clock::now() + Limit;
  while (Running()) {
    int status = 0;
    const pid_t done = ::waitpid(FPid, &status, WNOHANG);
    if (done == FPid) {
      FPid = -1;
      ::close(FIn);
      ::close(FOut);
      FIn = FOut = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (Clock::now() >= end) return -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

int TNodeProcess::Stop() {
  if (!Running()) return -1;
  Ask("quit", std::chrono::seconds(10));
  const int status = WaitExit(std::chrono::seconds(20));
  return status == -2 ? Terminate() : status;
}

int TNodeProcess::Terminate() {
  if (!Running()) return -1;
  ::kill(FPid, SIGTERM);
  const int status = WaitExit(std::chrono::seconds(20));
  if (status != -2) return status;
  Kill();
  return -1;
}

void TNodeProcess::Kill() {
  if (!Running()) return;
  ::kill(FPid, SIGKILL);
  WaitExit(std::chrono::seconds(30));
}

std::string TNodeProcess::Stderr() const {
  std::ifstream in(FHome + "/stderr");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace norvex::test
