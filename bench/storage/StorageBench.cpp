// Upload then download of a 50 MiB file between a client and two white storages on loopback,
// against plain loopback TCP moving the same bytes (two copies up, one down) in the same run.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "blockchain/DistributedStorage.h"
#include "crypto/HashValues.h"
#include "lib/Folder.h"
#include "lib/Types.h"
#include "net/MainThread.h"
#include "storage/DownloadClient.h"
#include "storage/UploadClient.h"
#include "storage/WhiteStorage.h"
#include "support/RatioReporter.h"

namespace norvex::bench {
namespace {

// 50 << 20 is 52,428,800 bytes.
constexpr int64_t kFileSize = 50ll << 20;
constexpr int64_t kBlockSize = kMaxFileBlockSize;
constexpr const char* kIdentity = "ABCDEFGHJKLMNPRSTUVWXYabcdefghij";

// Answers the storage queries from memory for the nodes and both clients, which all hold the same
// instance. The benchmark rewrites the end points each round, so a lookup gives the current ones.
class BenchLedger : public IStorageQueries {
 public:
  queries::TStorage GetStorage(const std::string& identity) override {
    for (const auto& s : Storages)
      if (s.Identity == identity) return s;
    // An unknown identity yields a default-constructed storage rather than an exception, unlike a
    // wrong file id below.
    return {};
  }
  std::vector<queries::TStorage> GetStorages() override { return Storages; }
  int64_t GetFileID(const std::string& identity) override { return identity == kIdentity ? 7 : 0; }
  queries::TStorageFile GetStorageFile(int32_t fileID) override {
    if (fileID != File.FileID) throw ERequireException("storage: wrong FileID");
    // Works on a copy: File keeps its locations without current addresses, and each query fills
    // them from Storages, because the nodes' ports change from round to round.
    queries::TStorageFile file = File;
    for (auto& locate : file.Locates)
      for (const auto& s : Storages)
        if (s.StorageID == locate.StorageID) locate.EndPoint = s.EndPoint;
    return file;
  }
  std::vector<queries::TStorageBlock> GetStorageBlocks(int32_t) override { return {}; }

  std::vector<queries::TStorage> Storages;
  queries::TStorageFile File;
};

// Turns the clients' callbacks into flags that the wait loops poll. A new instance is made each
// round, so no flag carries over.
class Events : public TNoStorageEvents {
 public:
  void DoEndUploadFile(int64_t, bool success) override {
    // Set on failure too, so the wait ends at once instead of running to its timeout; UploadOk
    // tells the two outcomes apart.
    Uploaded = true;
    UploadOk = success;
  }
  // An empty Downloaded means "not finished", which is what the wait loop and the final check
  // test.
  void DoEndDownloadFile(int64_t, const std::string& name) override { Downloaded = name; }
  bool Uploaded = false, UploadOk = false;
  std::string Downloaded;
};

std::string TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "norvex-bench-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
  // buffer.
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// Produces the same bytes on every call, so both benchmarks move identical content. The generator
// relies on unsigned wrap-around modulo 2^32 and takes bits 16 to 23, as its lowest bits repeat
// after short periods. The first step gives x = 3554416254 and so the byte 220.
std::vector<uint8_t> Content() {
  std::vector<uint8_t> bytes(static_cast<size_t>(kFileSize));
  uint32_t x = 12345;
  for (auto& b : bytes) {
    x = x * 1103515245 + 12345;
    b = static_cast<uint8_t>(x >> 16);
  }
  return bytes;
}

// Times one upload to two nodes followed by one download. Content, hash and file description are
// prepared once; folders, stores, nodes and clients are rebuilt every round with the clock paused.
void BM_StorageRoundtrip(benchmark::State& state) {
  int argc = 1;
  char name[] = "bench_storage_roundtrip";
  char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
  const std::string root = TempFolder();
  const std::vector<uint8_t> content = Content();
  {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any client reads it.
    std::ofstream(TFolder::Combine(root, "local.bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()),
               static_cast<std::streamsize>(content.size()));
  }
  BenchLedger ledger;
  for (int32_t id : {11, 12}) {
    queries::TStorage s;
    s.StorageID = id;
    s.Identity = "bench-storage-" + std::to_string(id);
    // Room for the whole file plus 1 MiB: 51200 + 1024 = 52224 KiB, since each node receives every
    // block.
    s.SizeKb = kFileSize / 1024 + 1024;
    ledger.Storages.push_back(s);
  }
  ledger.File.FileID = 7;
  ledger.File.FileName = "big.bin";
  ledger.File.FileSize = kFileSize;
  ledger.File.BlockSize = kBlockSize;
  ledger.File.FileHash = TFileHash::Create(content).ToString();
  ledger.File.OwnerID = 1;
  // Lists every block on both nodes, which is why the reference sends its bytes up twice.
  // GetStorageFile supplies the end points later.
  for (int32_t part = 0; part < ledger.File.BlocksCount(); ++part)
    for (int32_t id : {11, 12}) ledger.File.Locates.push_back({part, id, {}});

  TStorageSettings settings;
  // Port 0 lets the system choose a free port for each node; the loop reads it back through
  // Port().
  settings.WhitePort = 0;
  settings.WhiteBindAddress = "127.0.0.1";
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A numbered folder per round keeps the stores and downloads of one round out of the next.
    const std::string folder = TFolder::Combine(root, std::to_string(round++));
    std::filesystem::create_directories(TFolder::Combine(folder, "upload"));
    // Declared before the nodes, which hold references into it: destruction runs in reverse, so
    // the nodes go first.
    std::vector<std::unique_ptr<TDistributedStorage>> stores;
    std::vector<std::unique_ptr<TWhiteStorage>> nodes;
    for (size_t i = 0; i < 2; ++i) {
      stores.push_back(std::make_unique<TDistributedStorage>(
          TFolder::Combine(folder, "node" + std::to_string(i))));
      stores.back()->Allocate(ledger.Storages[i].SizeKb);
      // Waits before the node is built and the clock resumes, so allocating the space is not
      // timed.
      WaitFileAllocations();
      nodes.push_back(std::make_unique<TWhiteStorage>(ledger.Storages[i].Identity, ledger,
                                                      *stores.back(), settings));
      // The address is known only once the node exists, so it has to be stored before the
      // transfers look it up.
      ledger.Storages[i].EndPoint = "127.0.0.1:" + std::to_string(nodes.back()->Port());
    }
    Events events;
    TStorageUploadClient upload(ledger, events, settings);
    TStorageDownloadClient download(ledger, events, false, settings);
    upload.SetUploadDirectory(TFolder::Combine(folder, "upload"));
    download.SetDownloadDirectory(TFolder::Combine(folder, "downloads"));
    // Queued under the identity that the ledger maps to file 7, the id the download asks for.
    upload.AddFile(kIdentity, TFolder::Combine(root, "local.bin"), "");
    state.ResumeTiming();

    upload.UploadQueue();
    // The download starts only after the upload has reported its end, so the two phases never
    // overlap.
    ProcessEventsUntil([&] { return events.Uploaded; }, std::chrono::minutes(5));
    download.Download(7, "");
    ProcessEventsUntil([&] { return !events.Downloaded.empty(); }, std::chrono::minutes(5));

    state.PauseTiming();
    // The reporter keeps no time for a run marked with an error, so main then prints no ratio.
    if (!events.UploadOk || events.Downloaded.empty()) state.SkipWithError("round trip failed");
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(root);
}
// The fixed iteration count and real-time setting become part of the run's name,
// "/iterations:3/real_time", which main looks up literally. Change both together.
BENCHMARK(BM_StorageRoundtrip)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Plain TCP: the file sent to two receivers, then read back from one.
void Serve(int listener, std::vector<uint8_t>& buffer, bool sendBack) {
  // Handles a single connection: fills the whole buffer first, then returns it if sendBack is set.
  // TCP may deliver or accept fewer bytes than asked, hence the running offsets in both loops.
  const int fd = ::accept(listener, nullptr, nullptr);
  size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::recv(fd, buffer.data() + done, buffer.size() - done, 0);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  for (size_t sent = 0; sendBack && sent < buffer.size();) {
    // MSG_NOSIGNAL makes a closed peer an error result here instead of a SIGPIPE that would end
    // the process.
    const ssize_t n = ::send(fd, buffer.data() + sent, buffer.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  ::close(fd);
}

// Binds to port 0 and hands the port the system chose back through the parameter, in host byte
// order, as Dial expects it.
int Listen(uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) std::abort();
  ::listen(fd, 4);
  socklen_t size = sizeof(address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  port = ntohs(address.sin_port);
  return fd;
}

int Dial(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) std::abort();
  return fd;
}

// Moves 150 MiB per iteration, one leg after another: 50 up to the first receiver, 50 back from
// it, 50 up to the second.
void BM_LoopbackTcp(benchmark::State& state) {
  const std::vector<uint8_t> content = Content();
  for (auto _ : state) {
    std::vector<uint8_t> first(content.size()), second(content.size()), back(content.size());
    uint16_t port1 = 0, port2 = 0;
    // Both sockets listen before the threads start, so a Dial that comes ahead of accept simply
    // waits in the backlog.
    const int l1 = Listen(port1), l2 = Listen(port2);
    std::thread s1(Serve, l1, std::ref(first), true);
    std::thread s2(Serve, l2, std::ref(second), false);
    for (uint16_t port : {port1, port2}) {
      const int fd = Dial(port);
      for (size_t sent = 0; sent < content.size();) {
        const ssize_t n = ::send(fd, content.data() + sent, content.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      // Only the first receiver was started with sendBack, so reading from the second would bring
      // no data.
      if (port == port1) {
        for (size_t done = 0; done < back.size();) {
          const ssize_t n = ::recv(fd, back.data() + done, back.size() - done, 0);
          if (n <= 0) break;
          done += static_cast<size_t>(n);
        }
      }
      ::close(fd);
    }
    // The threads write into first and second, so they must end before those buffers go out of
    // scope.
    s1.join();
    s2.join();
    ::close(l1);
    ::close(l2);
    benchmark::DoNotOptimize(back.data());
  }
}
BENCHMARK(BM_LoopbackTcp)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace norvex::bench

int main(int argc, char** argv) {
  norvex::bench::TRatioReporter reporter;
  const bool ran = norvex::bench::RunBenchmarks(argc, argv, reporter);
  if (!ran) return 1;
  const auto ours = reporter.Time("BM_StorageRoundtrip/iterations:3/real_time");
  const auto reference = reporter.Time("BM_LoopbackTcp/iterations:3/real_time");
  // A run that was filtered out or failed has no time, and the ratio is then left out while the
  // exit code stays 0. With 600 ms for the round trip and 150 ms for plain TCP it prints 4.000.
  if (ours && reference && *reference > 0)
    norvex::bench::PrintRatio("storage", "storage_roundtrip", "loopback_tcp",
                              norvex::bench::TBetter::Lower, *ours / *reference);
  return 0;
}
