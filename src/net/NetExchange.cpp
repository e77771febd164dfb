#include "net/NetExchange.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <typeinfo>

#include "blockchain/Blockchain.h"
#include "blockchain/PartFiles.h"
#include "contracts/ContractCore.h"
#include "lib/ByteSink.h"
#include "lib/Log.h"
#include "net/LoopbackAddress.h"
#include "net/MainThread.h"
#include "net/PartPackage.h"
#include "net/WorkerThread.h"
#include "queries/QueriesLedger.h"
#include "requests/RequestSign.h"

namespace norvex {

namespace {

std::istringstream ByteStream(const uint8_t* data, size_t size) {
  return std::istringstream(std::string(reinterpret_cast<const char*>(data), size),
                            std::ios::binary);
}

std::string FileNameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

void INetExchangeEvents::HandleException(std::exception_ptr error) {
  HandleUIException(error);
}

// One batch of parts on its thread. Cancelled is read between packages, so a switch or a close
// of the ledger waits at most for the package being read.
struct TNetExchange::TPartRun {
  TWorkerRun Run;
  std::atomic<int64_t> MasterCount{0};
};

TNetExchange::TNetExchange(TBlockchain& blockchain, TContractCore& contractCore,
                           TNetRating* netRating, TNetExchangeSettings settings)
    : Blockchain(blockchain),
      ContractCore(contractCore),
      NetCore(std::make_unique<TNetCore>(netRating, settings.NetCore)),
      NetSourceDownload(std::make_unique<TNetSourceDownload>(settings.SnapshotManifestURL,
                                                             settings.SnapshotHttp)),
      NetDataDownload(std::make_unique<TNetDataDownload>(settings.SnapshotHttp)),
      NetDataUnzip(std::make_unique<TNetDataUnzip>()),
      FSnapshotAllowHttp(settings.SnapshotHttp.AllowHttp) {
  NetCore->SetEvents(this);
  SetSnapshotManifest(settings.SnapshotManifestURL);
  NetSourceDownload->FOnReceived = [this] {
    NetLog("Download information received: " + NetSourceDownload->DataURL() + " (" +
           std::to_string(NetSourceDownload->MasterCount()) + ")");
  };
  NetSourceDownload->FOnException = [](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      NetLog(std::string(typeid(e).name()) + ": " + e.what());
    } catch (...) {
      NetLog("unknown exception");
    }
  };
  NetDataDownload->FOnReceiveData = [this](int64_t length, int64_t read) {
    DoDataReceiveData(length, read);
  };
  NetDataDownload->FOnReceived = [this] { DoDataReceived(); };
  NetDataDownload->FOnException = [this](std::exception_ptr e) { DoDataException(e); };
  NetDataUnzip->FOnUnzip = [this](int64_t total, int64_t position, const std::string& fileName,
                                  int64_t, int64_t) {
    if (FEvents) FEvents->SetWaitingProcess(position, total, FileNameOf(fileName));
  };
  NetDataUnzip->FOnUnziped = [this] { DoUnziped(); };
  NetDataUnzip->FOnException = [this](std::exception_ptr e) { DoUnzipException(e); };
}

TNetExchange::~TNetExchange() {
  StopCatchUp();
  {
    std::lock_guard lock(Blockchain.Monitor());
    NetCore.reset();
  }
  NetDataUnzip.reset();
  NetSourceDownload.reset();
  NetDataDownload.reset();
}

void TNetExchange::StopCatchUp() {
  // The run being waited for takes the monitor for each of its sections.
  assert(!Blockchain.HeldByThisThread() && "a catch-up is stopped outside the ledger's monitor");
  std::vector<std::shared_ptr<TPartRun>> runs = std::move(FReplacedRuns);
  FReplacedRuns.clear();
  if (FThread) runs.push_back(std::move(FThread));
  FThread.reset();
  for (const auto& run : runs) run->Run.Aborted = true;
  for (const auto& run : runs) run->Run.Wait();
}

void TNetExchange::HandleException(std::exception_ptr error) {
  if (FEvents)
    FEvents->HandleException(error);
  else
    HandleUIException(error);
}

int64_t TNetExchange::MasterCount() const {
  return TQueriesLedger(Blockchain).GetMasterCount();
}

void TNetExchange::DoSwitchNetwork(const std::string& networkName, const nlohmann::json* jsConfig,
                                   const std::string& downloadPath, bool lightMode) {
  FLightMode = lightMode;
  // The batch of the old network ends before the ledger changes under it.
  StopCatchUp();
  std::lock_guard lock(Blockchain.Monitor());
  NetCore->DoSwitchNetwork(networkName, jsConfig, FLightMode);
  NetSourceDownload->DoSwitchNetwork(networkName, FLightMode);
  NetDataDownload->SetDownloadPath(downloadPath);
  NetDataUnzip->Abort();
  FWaitingTimes.clear();
  FShowRequestBlocks = true;
  FUseRequestPartBlocks = !lightMode;
  FPartRequestFrom = -1;
  FPartRequestsOut = 0;
}

void TNetExchange::DoAccumulatedTransactionsReceived(const TData& data) {
  NetLog("Execute accumulated transactions: " + std::to_string(data.size()));
  // The contracts read and write the chains directly, which take no locks of their own: a part
  // thread must not read blocks into the ledger in the middle of the batch. The blocks are sent
  // after the monitor is let go: a slow client must not hold up the main thread's queries.
  std::string bytes;
  {
    const std::lock_guard batch(*FPartOrder);
    std::lock_guard lock(Blockchain.Monitor());
    bytes = ExecuteAccumulated(data);
  }
  NetCore->SendBlocks(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::string TNetExchange::ExecuteAccumulated(const TData& data) {
  Blockchain.RememberCount();
  Blockchain.SetCachedUpdates(true);
  for (const auto& package : data) {
    bool started = false;
    try {
      Blockchain.StartTransaction();
      started = true;
      ContractCore.DoTransaction(TRequestSign::FromBytes(package));
      Blockchain.CommitTransaction();
    } catch (const std::exception& e) {
      if (started) Blockchain.RollbackTransaction();
      NetLog(e.what());
    }
  }
  try {
    Blockchain.ApplyUpdates();
  } catch (...) {
    Blockchain.SetCachedUpdates(false);
    throw;
  }
  Blockchain.SetCachedUpdates(false);
  Blockchain.RangeEndToCount();
  std::ostringstream stream(std::ios::binary);
  Blockchain.WriteTo(stream);
  return std::move(stream).str();
}

void TNetExchange::DoBlocksReceived(const TData& data) {
  if (FUseRequestPartBlocks) return;
  {
    // A part batch replaced in flight may still be reading: blocks wait for its end.
    const std::lock_guard batch(*FPartOrder);
    std::lock_guard lock(Blockchain.Monitor());
    Blockchain.RememberCount();
    for (const auto& package : data) {
      std::istringstream stream = ByteStream(package.data(), package.size());
      Blockchain.ReadFrom(stream);
    }
    Blockchain.Reindex();
  }
  if (!FUseRequestPartBlocks && FEvents) FEvents->BlocksReceived();
}

void TNetExchange::PartBlocksReceived(const TData& data) {
  // A light node never asks for parts, and a node that follows its server has none coming: what
  // a server sends unasked would be written into the ledger off the main thread.
  if (FLightMode || !FUseRequestPartBlocks || FPartRequestsOut == 0) {
    NetLog("Unrequested part blocks dropped: " + std::to_string(data.size()));
    return;
  }
  DoPartBlocksReceived(data);
}

void TNetExchange::DoPartBlocksReceived(const TData& data) {
  if (FPartRequestsOut > 0) --FPartRequestsOut;
  // A batch still in flight is left to end; the newer one replaces it in FThread, and the
  // older stays known so a stop still waits for it.
  if (FThread) FReplacedRuns.push_back(std::move(FThread));
  auto run = std::make_shared<TPartRun>();
  FThread = run;
  TBlockchain* blockchain = &Blockchain;
  TWorkerThread::Start(
      [run, data, blockchain, order = FPartOrder] {
        TRunFinisher finisher{std::shared_ptr<TWorkerRun>(run, &run->Run)};
        const std::lock_guard batch(*order);
        if (run->Run.Aborted) return;
        run->MasterCount = 0;
        blockchain->RememberCount();
        bool read = false;
        // The monitor is taken per section and for the replay, not for the whole batch: the main
        // thread's queries get in between.
        try {
          for (const auto& package : data) {
            if (run->Run.Aborted) break;
            const int64_t master = ReadPartPackage(*blockchain, package, run->Run.Aborted, read);
            run->MasterCount = std::max<int64_t>(run->MasterCount, master);
          }
        } catch (...) {
          if (read) blockchain->Reindex();
          throw;
        }
        // What was read is always brought into the state, also when the batch was cancelled.
        if (read) blockchain->Reindex();
      },
      [this, run](std::exception_ptr error) {
        // A stopped run may outlive the exchange: decide before calling into it at all, since a
        // member call lets the compiler read the object early.
        if (run->Run.Aborted) return;
        DoPartBlocksTerminate(run, error);
      });
  RequestNextPart(data);
}

void TNetExchange::RequestNextPart(const TData& data) {
  if (!FUseRequestPartBlocks || FPartRequestsOut > 0 || FPartRequestFrom < 0) return;
  int64_t total = 0;
  for (const auto& package : data) {
    int64_t master = 0;
    if (package.size() < sizeof master) return;
    std::memcpy(&master, package.data(), sizeof master);
    total = std::max(total, master);
  }
  const TPartBounds bounds = GetPartBounds(total, FPartRequestFrom);
  if (bounds.Empty || bounds.To + 1 >= total) return;
  SendPartBlockRequest(bounds.To + 1);
}

void TNetExchange::DoPartBlocksTerminate(const std::shared_ptr<TPartRun>& run,
                                         std::exception_ptr error) {
  // Switched, stopped or replaced meanwhile: the batch's end changes nothing.
  if (run->Run.Aborted) return;
  std::erase(FReplacedRuns, run);
  if (FThread != run) return;
  if (NetDataDownload->Active()) return;
  FThread.reset();
  if (error) {
    HandleException(error);
    return;
  }
  FPartMasterChainCount = run->MasterCount;
  const int64_t a = MasterCount();
  const int64_t b = FPartMasterChainCount;
  const int64_t s = NetSourceDownload->MasterCount();
  const long double la = static_cast<long double>(a);
  const long double lb = static_cast<long double>(b);
  const long double ls = static_cast<long double>(s);
  const double left = GetLeftTime(a, b);
  if (FEvents) {
    FEvents->SetWaitingReceivedBlockchain(a, b, left);
    FEvents->SetWaitingAvailableDownload(lb * 0.8L > la && ls * 0.9L > la && ls > lb * 0.8L);
  }
  if (a == b) {
    FWaitingTimes.clear();
    FUseRequestPartBlocks = false;
    if (FEvents) FEvents->BlocksReceived();
    NetCore->ConnectToServer();
    // Blocks broadcast while the last part travelled were dropped; asking from the local count
    // brings them, also when the link stays with the same server and reports no new alive.
    SendBlockRequest(MasterCount());
    return;
  }
  if (lb * 0.8L > la && s == -1 && !NetSourceDownload->ManifestURL().empty())
    NetSourceDownload->GetSource(Blockchain.Sparse());
  // The part asked for ahead follows on from here, unless this batch fell short of it (a part
  // refused or cut back): then the ledger's own count is asked for again.
  if (FPartRequestsOut == 0 || FPartRequestFrom > a) SendPartBlockRequest(a);
}

void TNetExchange::DoAlive() {
  if (FLightMode) return;
  if (FUseRequestPartBlocks) {
    // A new link: answers to the requests of the old one do not come.
    FPartRequestsOut = 0;
    if (NetCore->ConnectToService()) SendPartBlockRequest(MasterCount());
    return;
  }
  SendBlockRequest(MasterCount());
}

void TNetExchange::SendBlockRequest(int64_t fromIndex) {
  NetCore->RequestBlocks(fromIndex);
  if (FShowRequestBlocks) {
    if (FEvents) FEvents->ShowRequestBlockchain(fromIndex);
    FShowRequestBlocks = false;
  }
}

void TNetExchange::SendPartBlockRequest(int64_t fromIndex) {
  FPartRequestFrom = fromIndex;
  ++FPartRequestsOut;
  NetCore->RequestPartBlocks(fromIndex);
  if (FShowRequestBlocks) {
    if (FEvents) FEvents->ShowRequestBlockchain(fromIndex);
    FShowRequestBlocks = false;
  }
}

void TNetExchange::RequestBlocks(int64_t masterIndex, std::vector<uint8_t>& blocksStream) {
  blocksStream.clear();
  TByteSink stream(blocksStream);
  Blockchain.GetBlocks(masterIndex, stream);
}

void TNetExchange::RequestPartBlocks(int64_t masterIndex, std::vector<uint8_t>& blocksStream) {
  blocksStream.clear();
  TByteSink stream(blocksStream);
  Blockchain.GetPartBlocks(masterIndex, stream);
}

void TNetExchange::Connected(bool active, const std::string& connectionText) {
  if (FEvents) FEvents->SetConnected(active, connectionText);
}

void TNetExchange::DoCommand(const std::string& command) {
  if (!FEvents) return;
  if (command == "update")
    FEvents->DoStartUpdate(false, true);
  else if (command == "shutdown")
    FEvents->Terminate();
}

double TNetExchange::GetLeftTime(int64_t count, int64_t target) {
  FWaitingTimes.emplace_back(std::chrono::steady_clock::now(), count);
  const size_t n = FWaitingTimes.size() - 1;
  if (n < 2) return 0;
  const int64_t d = count - FWaitingTimes[n - 2].second;
  double result = 0;
  if (d > 0) {
    const std::chrono::duration<double, std::ratio<86400>> span =
        FWaitingTimes[n].first - FWaitingTimes[n - 2].first;
    result = span.count() / static_cast<double>(d) * static_cast<double>(target - count);
  }
  FWaitingTimes.erase(FWaitingTimes.begin());
  return result;
}

void TNetExchange::SetSnapshotManifest(const std::string& manifestURL) {
  NetSourceDownload->Abort();
  NetSourceDownload->SetManifestURL(manifestURL);
  NetSourceDownload->SetAllowHttp(FSnapshotAllowHttp || IsLoopbackHttpAddress(manifestURL));
}

void TNetExchange::DoDownload() {
  FWaitingTimes.clear();
  NetCore->SetConnected(false);
  NetLog("Downloading blockchain " + NetSourceDownload->DataURL());
  // The archive's address comes from the manifest: plain HTTP only to loopback here too.
  NetDataDownload->SetAllowHttp(FSnapshotAllowHttp ||
                                IsLoopbackHttpAddress(NetSourceDownload->DataURL()));
  NetDataDownload->GetData(NetSourceDownload->DataURL());
  if (FEvents) FEvents->SetWaitingAvailableDownload(false);
}

// A catch-up batch whose recovery fails closes the ledger and clears its path on the worker.
std::string TNetExchange::LockedDataPath() {
  std::lock_guard lock(Blockchain.Monitor());
  return Blockchain.DataPath();
}

void TNetExchange::Unzip(const std::string& dataPath) {
  if (!NetDataDownload->Active()) return;
  NetDataDownload->Abort();
  NetLog("Unzipping blockchain");
  FWaitingTimes.clear();
  FUnzipPath = LockedDataPath();
  NetDataUnzip->Unzip(dataPath, FUnzipPath);
  NetCore->SetConnected(false);
}

void TNetExchange::DoDataReceiveData(int64_t contentLength, int64_t readCount) {
  const double left = GetLeftTime(readCount, contentLength);
  if (FEvents) FEvents->SetWaitingReceivedFile(readCount, contentLength, left);
}

void TNetExchange::DoDataReceived() {
  NetLog("Unzipping blockchain");
  FWaitingTimes.clear();
  FUnzipPath = LockedDataPath();
  NetDataUnzip->Unzip(NetDataDownload->DownloadedFileName(), FUnzipPath);
}

void TNetExchange::DoDataException(std::exception_ptr error) {
  NetDataDownload->DeleteDownloadedFile();
  FWaitingTimes.clear();
  if (FEvents) FEvents->ShowWaitingBlockchain();
  NetCore->SetConnected(true);
  HandleException(error);
}

// The extracted files replace the chain files with the ledger closed; the ledger then opens
// them as they are and discards what a sparse store does not keep.
void TNetExchange::ReopenWithStaged() {
  StopCatchUp();
  std::lock_guard lock(Blockchain.Monitor());
  const std::string network = Blockchain.Network();
  const std::string dataPath = Blockchain.DataPath();
  const bool sparse = Blockchain.Sparse();
  const bool lightMode = Blockchain.LightMode();
  Blockchain.Close();
  // A failed install leaves the old chain files or, once committed, finishes on the open below;
  // either way the ledger opens again and the failure is still reported.
  std::exception_ptr installFailure;
  try {
    TNetDataUnzip::InstallStaged(FUnzipPath.empty() ? dataPath : FUnzipPath);
  } catch (...) {
    installFailure = std::current_exception();
  }
  nlohmann::json config = {{"blockchain", {{"discard", sparse}}}};
  Blockchain.Open(network, dataPath, &config, lightMode);
  ContractCore.DoSwitchNetwork();
  Blockchain.Discard();
  if (installFailure) std::rethrow_exception(installFailure);
}

void TNetExchange::DoUnziped() {
  NetLog("Blockchain unzipped");
  NetDataDownload->DeleteDownloadedFile();
  if (FEvents) FEvents->ShowWaitingBlockchain();
  std::exception_ptr failure;
  try {
    ReopenWithStaged();
  } catch (...) {
    failure = std::current_exception();
  }
  NetCore->SetConnected(true);
  if (failure) HandleException(failure);
}

void TNetExchange::DoUnzipException(std::exception_ptr error) {
  NetDataDownload->DeleteDownloadedFile();
  if (FEvents) FEvents->ShowWaitingBlockchain();
  NetCore->SetConnected(true);
  HandleException(error);
}

}  // namespace norvex
