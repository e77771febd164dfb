/*
 * Unpacks a snapshot archive into a staging folder on a worker thread. Unzip ends an earlier run,
 * then the worker empties the folder and calls ExtractTo, which checks the entries and the disk
 * space before it writes and syncs the files one by one. The progress callback carries reports to
 * the main thread and turns an abort into EAbort on the way back. Success only calls FOnUnziped;
 * putting the files in place is a separate call to InstallStaged.
 */
#include "net/NetDataUnzip.h"

#include <zip.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

#include "blockchain/SnapshotInstall.h"
#include "lib/FileEnv.h"
#include "lib/PosixFile.h"
#include "lib/Types.h"
#include "net/MainThread.h"
#include "net/WorkerThread.h"

namespace norvex {

namespace fs = std::filesystem;

namespace {

// Closes without writing anything back, which suits an archive opened for reading only.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Serves the refusal message alone. Deflate has no case because ExtractTo accepts it before asking
// for a name.
std::string MethodName(uint16_t method) {
  switch (method) {
    case ZIP_CM_STORE:
      return "Stored";
    case ZIP_CM_SHRINK:
      return "Shrunk";
    case ZIP_CM_REDUCE_1:
    case ZIP_CM_REDUCE_2:
    case ZIP_CM_REDUCE_3:
    case ZIP_CM_REDUCE_4:
      return "Reduced";
    case ZIP_CM_IMPLODE:
      return "Imploded";
    case ZIP_CM_DEFLATE64:
      return "Deflate64";
    case ZIP_CM_BZIP2:
      return "BZIP2";
    case ZIP_CM_LZMA:
      return "LZMA";
    case ZIP_CM_XZ:
      return "XZ";
    case ZIP_CM_PPMD:
      return "PPMd";
    default:
      return "method " + std::to_string(method);
  }
}

// A relative path of plain names: no root, no "..", no empty or "." step, no backslash.
bool SafeEntryName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  if (name.find(':') != std::string::npos) return false;
  size_t start = 0;
  // The bound includes size() so that the empty step after a final slash is seen. "a/b/" gives
  // "a", "b" and an empty last step, which passes as the mark of a folder; the empty step inside
  // "a//b" is refused.
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string step = name.substr(start, end - start);
    const bool lastOfFolder = end == name.size() && step.empty() && start > 0;
    if (!lastOfFolder && (step.empty() || step == "." || step == "..")) return false;
    start = end + 1;
  }
  return true;
}

std::string ZipError(zip_t* archive) {
  return zip_strerror(archive);
}

}  // namespace

TNetDataUnzip::~TNetDataUnzip() {
  Abort();
}

std::string TNetDataUnzip::StagingPath(const std::string& unzipPath) {
  return SnapshotStagingPath(unzipPath);
}

void TNetDataUnzip::ExtractTo(const std::string& zipFile, const std::string& targetPath,
                              const TProgress& progress) {
  int error = 0;
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(zipFile.c_str(), ZIP_RDONLY, &error));
  if (!archive) {
    zip_error_t info;
    zip_error_init_with_code(&info, error);
    const std::string message = zip_error_strerror(&info);
    zip_error_fini(&info);
    throw EInOutError("Cannot open archive: " + message, zipFile);
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  struct Entry {
    zip_uint64_t Index;
    std::string Name;
    int64_t Size;
    bool Folder;
  };
  std::vector<Entry> entries;
  int64_t totalSize = 0;
  // Every entry is checked before the first byte is written.
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0)
      throw EInOutError("Cannot read archive: " + ZipError(archive.get()), zipFile);
    const std::string name = stat.name ? stat.name : "";
    // Deflate is the one accepted method, and folder entries are held to it too: a single entry
    // marked Stored refuses the whole archive.
    if (stat.comp_method != ZIP_CM_DEFLATE)
      ThrowRequire("Support for compression method not registered: " + MethodName(stat.comp_method),
                   0);
    Require(SafeEntryName(name), "Archive entry outside the folder: " + name);
    // back() needs a non-empty name, which the check above has ensured; a missing name became ""
    // and was refused there.
    const bool folder = name.back() == '/';
    // Sizes as the archive declares them: each and their sum must fit, so that a forged size
    // can neither wrap the sum nor promise less than is then written.
    Require((stat.valid & ZIP_STAT_SIZE) != 0 &&
                stat.size <= static_cast<zip_uint64_t>(INT64_MAX - totalSize),
            "Archive entry has no usable size: " + name);
    entries.push_back(
        {static_cast<zip_uint64_t>(i), name, static_cast<int64_t>(stat.size), folder});
    totalSize += static_cast<int64_t>(stat.size);
  }
  // The whole archive must fit on the disk before the first byte is written.
  fs::path existing = fs::absolute(targetPath);
  // The space query needs a path that exists, and the target may not yet. With only /data present,
  // /data/chain/new is measured at /data; the parent comparison ends the climb at the root.
  while (!existing.empty() && !fs::exists(existing) && existing != existing.parent_path())
    existing = existing.parent_path();
  std::error_code spaceError;
  const fs::space_info space = fs::space(existing, spaceError);
  // If the free space cannot be found out, extraction goes ahead and a full disk shows up as a
  // write error.
  if (!spaceError && static_cast<uintmax_t>(totalSize) > space.available)
    throw EInOutError("Not enough disk space for the archive", targetPath, ENOSPC);

  int64_t done = 0;
  std::vector<char> buffer(1 << 16);
  for (const Entry& entry : entries) {
    const fs::path target = fs::path(targetPath) / entry.Name;
    if (entry.Folder) {
      fs::create_directories(target);
      continue;
    }
    // An archive may hold "a/b" without an entry for "a/", so the parent is created here as well.
    fs::create_directories(target.parent_path());
    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive.get(), entry.Index, 0));
    if (!file) throw EInOutError("Cannot read archive: " + ZipError(archive.get()), zipFile);
    TFileDescriptor out(
        FileEnv().Open(target.string(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!out.Valid()) throw EInOutError("Cannot create file", target.string(), errno);
    int64_t position = 0;
    // Reporting at position 0 gives empty files a report too and lets an abort take effect before
    // the entry's first read.
    if (progress && !progress(totalSize, done, entry.Name, entry.Size, 0)) throw EAbort();
    for (;;) {
      // libzip checks the entry's CRC when its end is read.
      const zip_int64_t read = zip_fread(file.get(), buffer.data(), buffer.size());
      if (read < 0)
        throw EInOutError("Cannot read archive: " + std::string(zip_file_strerror(file.get())),
                          zipFile);
      if (read == 0) break;
      // Never more than the entry declared: the disk check above counted only that.
      Require(read <= entry.Size - position, "Archive entry has the wrong size: " + entry.Name);
      const TIoResult written = WriteAll(out.Get(), buffer.data(), static_cast<size_t>(read));
      if (written.Done != static_cast<size_t>(read))
        throw EInOutError("Cannot write file", target.string(), written.Error);
      position += read;
      if (progress && !progress(totalSize, done + position, entry.Name, entry.Size, position))
        throw EAbort();
    }
    // The check in the loop stops an entry that is too long, this one an entry that is too short.
    // A declared 100000 passes with reads of 65536 and 34464, but fails if the data ends after
    // 65536.
    Require(position == entry.Size, "Archive entry has the wrong size: " + entry.Name);
    // The install renames these over the chain files: their bytes must be on disk first.
    if (FileEnv().Sync(out.Get()) != 0 || !out.Close())
      throw EInOutError("Cannot write file", target.string(), errno);
    done += position;
  }
}

void TNetDataUnzip::InstallStaged(const std::string& unzipPath) {
  InstallSnapshot(unzipPath);
}

// The staging folder is removed only while a run is held. A delivered completion has cleared FRun,
// so a fully extracted folder outlives later Abort calls and the destructor, and remains for
// InstallStaged.
void TNetDataUnzip::Abort() {
  if (FRun) {
    FRun->Aborted = true;
    FRun->Wait();
    FRun.reset();
    std::error_code ec;
    fs::remove_all(FStaging, ec);
  }
}

void TNetDataUnzip::Unzip(const std::string& zipFile, const std::string& unzipPath) {
  Abort();
  auto run = std::make_shared<TWorkerRun>();
  FRun = run;
  // Set after Abort, which still needs the previous run's folder here.
  FStaging = StagingPath(unzipPath);
  auto onUnzip = std::make_shared<decltype(FOnUnzip)>(FOnUnzip);
  const std::string staging = FStaging;
  const std::string journal = SnapshotJournalPath(unzipPath);
  TWorkerThread::Start(
      [run, zipFile, staging, journal, onUnzip] {
        TRunFinisher finisher{run};
        // A committed install still waiting for the ledger's next open owns the staging folder.
        if (fs::exists(journal)) throw EInOutError("Snapshot install pending", journal);
        // The journal check stands before this try on purpose: its exception must not reach the
        // catch, which deletes the staging folder.
        try {
          std::error_code ec;
          // Files left by an earlier run would otherwise mix with the new snapshot.
          fs::remove_all(staging, ec);
          fs::create_directories(staging);
          ExtractTo(zipFile, staging,
                    [&](int64_t total, int64_t position, const std::string& name, int64_t size,
                        int64_t filePosition) {
                      if (run->Aborted) return false;
                      if (*onUnzip)
                        PostToMain([=] {
                          // The report runs later on the main thread, so it holds copies of the
                          // values and tests the flag again in case of an abort meanwhile.
                          if (!run->Aborted) (*onUnzip)(total, position, name, size, filePosition);
                        });
                      return true;
                    });
        } catch (...) {
          // Nothing of a failed or aborted archive stays.
          std::error_code ec;
          fs::remove_all(staging, ec);
          throw;
        }
      },
      [this, run](std::exception_ptr error) {
        if (run->Aborted) return;
        // Cleared before the handlers run, so an Abort or a new Unzip from inside one neither
        // waits for this run nor deletes its folder through Abort.
        FRun.reset();
        if (error) {
          if (!FOnException) std::rethrow_exception(error);
          FOnException(error);
        } else if (FOnUnziped) {
          FOnUnziped();
        }
      });
}

}  // namespace norvex
