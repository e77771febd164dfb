// The command script of the headless node: one command a line, run in order on the main thread,
// one result line each on the output. A command that sends a request waits, bounded, until the
// ledger has grown by its blocks, so a script reads as a sequence of confirmed steps.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace norvex {

class TAppCore;
class THeadlessUI;

// The longest command line a script may hold; a longer one fails without being kept whole.
constexpr std::size_t kMaxCommandLine = 64 * 1024;

// Reads one line; of a longer line than kMaxCommandLine only one byte more is kept, the rest is
// skipped. False at the end of the input.
bool ReadCommandLine(std::istream& In, std::string& Line);

// Splits a command line on blanks; double quotes keep blanks inside one word.
std::vector<std::string> SplitCommand(const std::string& Line);

class TNodeScript {
 public:
  TNodeScript(TAppCore& Core, THeadlessUI& UI, std::ostream& Out, std::ostream& Err);

  // Queues a line; the lines run one after another as the event loop allows.
  void Add(const std::string& Line);
  // Runs the queued lines; a waiting command keeps the event loop turning, and lines added
  // meanwhile wait their turn.
  void Run();

  // Set by "quit", a failed command under "on-error exit", or a panic of the core.
  bool Finished() const { return FFinished; }
  int ExitCode() const { return FExitCode; }
  // Called once when the script asks the program to end.
  std::function<void()> OnFinish;

 private:
  void Execute(const std::vector<std::string>& Words);
  void Fail(const std::string& Message);
  void Finish(int Code);
  // Waits with the event loop running; false when the time is up or the core reported an error.
  bool WaitFor(const std::function<bool()>& Done, std::chrono::milliseconds Limit);
  // Runs an operation that sends one request and waits until new master blocks arrived.
  void Send(const std::function<void()>& Operation);
  // Light mode: the transfer is looked up by the full node, confirmed and sent; nothing of it
  // lands in this node's ledger.
  void SendLight(const std::function<void()>& Operation);
  int64_t Masters();
  void Watch(const std::string& Name, const std::string& Args);

  TAppCore& FCore;
  THeadlessUI& FUI;
  std::ostream& FOut;
  std::ostream& FErr;
  std::deque<std::string> FLines;
  bool FRunning = false;
  bool FFinished = false;
  bool FExitOnError = false;
  int FExitCode = 0;
  std::chrono::milliseconds FTimeout{30000};
  // The core's messages since the current command started.
  std::vector<std::string> FErrors;
  bool FCongrats = false;
  // The waiting screen's snapshot offer as last shown.
  bool FSnapshotOffered = false;
  int64_t FMasters = 0;
  bool FPanicked = false;
  // Light mode: the answers and questions seen so far.
  std::size_t FLightHistories = 0;
  std::size_t FLightBalances = 0;
  std::size_t FQuestions = 0;
};

}  // namespace norvex
