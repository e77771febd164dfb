/*
 * Turns a ledger folder into a zip archive and a JSON manifest pointing to it. All work is done on
 * a copy inside the output folder: it is opened and closed once as a ledger, which also yields the
 * master count, then packed and deleted. The manifest is put in place last, after the archive is
 * complete. A failure at any step removes the copy, its part files and the archive, then passes
 * the exception on.
 */
#include "ledger/LedgerSnapshot.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "blockchain/Blockchain.h"
#include "blockchain/Master.h"
#include "lib/Folder.h"
#include "lib/Types.h"

namespace norvex {

namespace fs = std::filesystem;

namespace {

struct TArchiveDiscard {
  // Reached only when WriteArchive leaves early: it frees the handle and drops the pending
  // changes.
  void operator()(zip_t* Archive) const { zip_discard(Archive); }
};

void Check(bool Done, zip_t* Archive, const std::string& What) {
  if (!Done) throw Exception(What + ": " + zip_strerror(Archive));
}

// Every regular file of Folder but the lock, Deflate.
void WriteArchive(const fs::path& Folder, const std::string& Path) {
  int error = 0;
  std::unique_ptr<zip_t, TArchiveDiscard> archive(
      zip_open(Path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
  if (!archive) throw Exception("cannot create " + Path);
  for (const auto& entry : fs::recursive_directory_iterator(Folder)) {
    if (!entry.is_regular_file() || entry.path().filename() == kLockFileName) continue;
    const std::string name = fs::relative(entry.path(), Folder).generic_string();
    // The length -1 means up to the end of the file. The source is read only when zip_close runs,
    // so the folder must stay unchanged until then.
    zip_source_t* source = zip_source_file(archive.get(), entry.path().c_str(), 0, -1);
    Check(source != nullptr, archive.get(), name);
    const zip_int64_t index = zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8);
    // zip_file_add takes over the source only when it succeeds; after a failure it still belongs
    // to the caller.
    if (index < 0) {
      zip_source_free(source);
      Check(false, archive.get(), name);
    }
    Check(zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                   0) == 0,
          archive.get(), name);
  }
  Check(zip_close(archive.get()) == 0, archive.get(), Path);
  // A successful zip_close has freed the handle, so the deleter must not run on it. After a failed
  // close the handle is still valid and is discarded.
  archive.release();
}

}  // namespace

TLedgerSnapshot MakeLedgerSnapshot(const std::string& DataPath, const std::string& Network,
                                   const std::string& OutFolder, const std::string& BaseURL) {
  Require(fs::is_directory(DataPath), "no ledger in " + DataPath);
  fs::create_directories(OutFolder);
  const fs::path copy = fs::path(OutFolder) / (Network + ".ledger");
  TLedgerSnapshot result;
  result.ArchivePath = (fs::path(OutFolder) / (Network + ".zip")).string();
  result.ManifestPath = (fs::path(OutFolder) / "data.json").string();
  try {
    // A copy left by an interrupted run would otherwise mix its files into this one.
    fs::remove_all(copy);
    fs::copy(DataPath, copy, fs::copy_options::recursive);
    fs::remove(copy / kLockFileName);
    {
      // The block ends the ledger's life before the folder is packed and deleted. The lock is
      // declared after the ledger, so it is released first.
      TBlockchain ledger;
      ledger.Open(Network, copy.string(), nullptr, false);
      const std::lock_guard lock(ledger.Monitor());
      result.MasterCount = ledger.Chain<TMasterChain>().Count();
    }
    WriteArchive(copy, result.ArchivePath);
    fs::remove_all(copy);
    // The open made the folder of its part files beside the copy.
    fs::remove_all(copy.string() + "-parts");
    const std::string url = BaseURL + "/" + Network + ".zip";
    // Both paths name the same archive.
    nlohmann::json manifest = {
        {Network, {{"path", url}, {"path-sparse", url}, {"master-count", result.MasterCount}}}};
    const std::string temporary = result.ManifestPath + ".tmp";
    std::ofstream(temporary, std::ios::binary | std::ios::trunc) << manifest.dump(2) << "\n";
    // An existing manifest stays in place until this rename replaces it.
    fs::rename(temporary, result.ManifestPath);
  } catch (...) {
    // The error_code overloads keep a failed removal from throwing in place of the original
    // exception.
    std::error_code ec;
    fs::remove_all(copy, ec);
    fs::remove_all(copy.string() + "-parts", ec);
    fs::remove(result.ArchivePath, ec);
    throw;
  }
  return result;
}

}  // namespace norvex
