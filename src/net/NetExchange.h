// TNetExchange joins the node link to the local ledger and the contract engine: as a server node
// it executes the requests its clients sent and sends back the blocks they produced; as a client
// it applies the blocks of its server, catches up with a long chain part by part on a thread of
// its own, and offers the chain snapshot when that is faster. Everything runs on the main thread
// except the part thread and the snapshot workers.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "net/HttpClient.h"
#include "net/NetCore.h"
#include "net/NetDataDownload.h"
#include "net/NetDataUnzip.h"
#include "net/WorkerRun.h"

namespace norvex {

class TBlockchain;
class TContractCore;

// What the exchange tells the application core and, through it, the screens. Each runs on the
// main thread; the defaults do nothing (an exception goes to the main thread's sink).
class INetExchangeEvents {
 public:
  virtual ~INetExchangeEvents() = default;
  virtual void BlocksReceived() {}
  virtual void HandleException(std::exception_ptr error);
  virtual void SetConnected(bool /*active*/, const std::string& /*connectionText*/) {}
  virtual void DoStartUpdate(bool /*force*/, bool /*silent*/) {}
  virtual void Terminate() {}
  // Screens: the blockchain status view.
  virtual void ShowRequestBlockchain(int64_t /*fromIndex*/) {}
  virtual void ShowWaitingBlockchain() {}
  // leftDays: the time-left estimate in days.
  virtual void SetWaitingReceivedBlockchain(int64_t /*count*/, int64_t /*target*/,
                                            double /*leftDays*/) {}
  virtual void SetWaitingReceivedFile(int64_t /*readCount*/, int64_t /*contentLength*/,
                                      double /*leftDays*/) {}
  virtual void SetWaitingProcess(int64_t /*position*/, int64_t /*total*/,
                                 const std::string& /*fileName*/) {}
  virtual void SetWaitingAvailableDownload(bool /*available*/) {}
};

struct TNetExchangeSettings {
  TNetCoreSettings NetCore;
  // The snapshot manifest ("data.json"); empty: no snapshot offer is fetched.
  std::string SnapshotManifestURL;
  // Transport of the snapshot manifest and archive (AllowHttp for loopback test servers).
  THttpOptions SnapshotHttp;
};

class TNetExchange : private INetCoreEvents {
 public:
  TNetExchange(TBlockchain& blockchain, TContractCore& contractCore, TNetRating* netRating,
               TNetExchangeSettings settings = {});
  // Stops the part thread and the snapshot workers first.
  ~TNetExchange();
  TNetExchange(const TNetExchange&) = delete;
  TNetExchange& operator=(const TNetExchange&) = delete;

  void SetEvents(INetExchangeEvents* events) { FEvents = events; }

  // The snapshot manifest of the network about to be switched to (empty: no snapshot offer);
  // stops a running manifest read. Plain HTTP is used for a loopback address only.
  void SetSnapshotManifest(const std::string& manifestURL);
  void DoSwitchNetwork(const std::string& networkName, const nlohmann::json* jsConfig,
                       const std::string& downloadPath, bool lightMode);
  void DoSetConnected(bool active) { NetCore->SetConnected(active); }
  void SetAccount(int64_t accountID) { NetCore->SetAccount(accountID); }
  void DropConnections() { NetCore->DropConnections(); }
  void SendUnconfirmedTransactions(const TData& transactions) {
    NetCore->SendUnconfirmedTransactions(transactions);
  }
  std::string GetExternalAddress() const { return NetCore->GetExternalAddress(); }
  std::string GetServerAddress() const { return NetCore->GetServerAddress(); }
  std::string GetNetServers() const { return NetCore->GetNetServers(); }
  std::string GetNetServices() const { return NetCore->GetNetServices(); }
  std::string GetNetClients() const { return NetCore->GetNetClients(); }
  void DoDownload();
  void Unzip(const std::string& dataPath);

  // Ends every running batch of parts and waits for its thread; the application core calls it
  // before it closes, switches or frees the ledger (the switch and the destructor do it too).
  void StopCatchUp();

  // State read by the application core and the tests.
  TNetCore& Core() { return *NetCore; }
  bool UseRequestPartBlocks() const { return FUseRequestPartBlocks; }
  bool CatchUpRunning() const { return FThread != nullptr; }
  int64_t PartMasterChainCount() const { return FPartMasterChainCount; }
  TNetSourceDownload& SourceDownload() { return *NetSourceDownload; }
  TNetDataDownload& DataDownload() { return *NetDataDownload; }
  TNetDataUnzip& DataUnzip() { return *NetDataUnzip; }

  // The time left to reach Target at the pace of the last two samples, in days; 0 until there
  // are three samples or while the count does not grow.
  double GetLeftTime(int64_t count, int64_t target);
  // The server batch: one chain transaction per request inside cached updates.
  void DoAccumulatedTransactionsReceived(const TData& data);
  void DoBlocksReceived(const TData& data);
  void DoPartBlocksReceived(const TData& data);
  void DoAlive();
  void DoCommand(const std::string& command);

 private:
  std::string LockedDataPath();
  // Runs the server batch under the caller's hold of the monitor; the stream of its blocks.
  std::string ExecuteAccumulated(const TData& data);
  // INetCoreEvents
  void AccumulatedTransactionsReceived(const TData& data) override {
    DoAccumulatedTransactionsReceived(data);
  }
  void BlocksReceived(const TData& data) override { DoBlocksReceived(data); }
  // Part data is applied on a worker: only an answer to this node's own request is taken.
  void PartBlocksReceived(const TData& data) override;
  void RequestBlocks(int64_t masterIndex, std::vector<uint8_t>& blocksStream) override;
  void RequestPartBlocks(int64_t masterIndex, std::vector<uint8_t>& blocksStream) override;
  void Connected(bool active, const std::string& connectionText) override;
  void Alive() override { DoAlive(); }
  void Command(const std::string& command) override { DoCommand(command); }

  struct TPartRun;
  void DoPartBlocksTerminate(const std::shared_ptr<TPartRun>& run, std::exception_ptr error);
  void SendBlockRequest(int64_t fromIndex);
  void SendPartBlockRequest(int64_t fromIndex);
  void RequestNextPart(const TData& data);
  int64_t MasterCount() const;
  void HandleException(std::exception_ptr error);

  void DoDataReceiveData(int64_t contentLength, int64_t readCount);
  void DoDataReceived();
  void DoDataException(std::exception_ptr error);
  void DoUnziped();
  void DoUnzipException(std::exception_ptr error);
  void ReopenWithStaged();

  TBlockchain& Blockchain;
  TContractCore& ContractCore;
  std::unique_ptr<TNetCore> NetCore;
  INetExchangeEvents* FEvents = nullptr;
  bool FShowRequestBlocks = false;
  bool FUseRequestPartBlocks = false;
  int64_t FPartMasterChainCount = 0;
  // Where the last part request started, and how many part answers are still to come: the next
  // part is asked for as soon as one arrives, so the server reads and sends it while this node
  // applies the one before.
  int64_t FPartRequestFrom = -1;
  int FPartRequestsOut = 0;
  std::shared_ptr<TPartRun> FThread;
  // Earlier batches a newer answer replaced while they were still applied.
  std::vector<std::shared_ptr<TPartRun>> FReplacedRuns;
  // Batches apply one after the other; they let go of the ledger's monitor between sections, so
  // it cannot keep them apart. Shared with the runs, which may outlive the exchange.
  std::shared_ptr<std::mutex> FPartOrder = std::make_shared<std::mutex>();
  std::vector<std::pair<std::chrono::steady_clock::time_point, int64_t>> FWaitingTimes;
  std::unique_ptr<TNetSourceDownload> NetSourceDownload;
  std::unique_ptr<TNetDataDownload> NetDataDownload;
  bool FLightMode = false;
  std::unique_ptr<TNetDataUnzip> NetDataUnzip;
  std::string FUnzipPath;
  // Plain HTTP for every snapshot address, loopback or not (a test's own setting).
  bool FSnapshotAllowHttp = false;
};

}  // namespace norvex
