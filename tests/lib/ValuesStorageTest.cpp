/*
 * Exercises a store that keeps each value in a file named after its key inside one folder. The
 * fixture opens it on a folder that does not exist yet; saving creates the folder, and reading a
 * missing key gives an empty or zero value. The tests also look at the files directly, for
 * permissions, leftovers and survival of the old value when a write fails.
 */
#include "lib/ValuesStorage.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>

#include "support/Raises.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace norvex {
namespace {

class ValuesStorageTest : public ::testing::Test {
 protected:
  void SetUp() override { Store.Open(Dir / "values"); }
  // Declared before Store, so it is destroyed after it and the directory outlives the store using
  // it.
  test::TempDir Dir;
  TValuesStorage Store;
};

TEST_F(ValuesStorageTest, OpenCreatesNothingAndSaveCreatesTheFolder) {
  EXPECT_FALSE(fs::exists(Dir / "values"));
  EXPECT_TRUE(Store.Get("missing").empty());
  Store.Save("empty", {});
  EXPECT_TRUE(fs::exists(Dir / "values/empty"));
  EXPECT_TRUE(Store.Get("empty").empty());
}

TEST_F(ValuesStorageTest, RoundTrips) {
  Store.SetValue("Stock.Exchanges", std::string("Ünïcødé ₿ text"));
  EXPECT_EQ(Store.GetValue<std::string>("Stock.Exchanges"), "Ünïcødé ₿ text");
  Store.SetValue<int64_t>("NetRating.TransactionsStartIndex", -1234567890123LL);
  EXPECT_EQ(Store.GetValue<int64_t>("NetRating.TransactionsStartIndex"), -1234567890123LL);
  // The integer is stored as eight raw bytes, not as decimal text.
  EXPECT_EQ(Store.Get("NetRating.TransactionsStartIndex").size(), 8u);
  Store.Save("bytes", {0, 1, 2, 255});
  EXPECT_EQ(Store.Get("bytes"), (std::vector<uint8_t>{0, 1, 2, 255}));
  EXPECT_EQ(Store.GetValue<int64_t>("missing"), 0);
  EXPECT_EQ(Store.GetValue<std::string>("missing"), "");
}

TEST_F(ValuesStorageTest, FilesArePrivateAndNoTemporaryIsLeft) {
  Store.SetValue("token.7", std::string("secret"));
  struct stat st {};
  ASSERT_EQ(::stat((Dir / "values/token.7").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Counts directory entries: one key must leave exactly one file.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "values"), fs::directory_iterator()), 1);
}

TEST_F(ValuesStorageTest, InterruptedWriteKeepsTheOldValue) {
  Store.SetValue("key", std::string(1000, 'o'));
  // The child's file-size limit makes its write fail half-way, as a full disk would.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The limit applies to a process for good, so it is set in a child. SIGXFSZ is ignored because
  // it would otherwise kill the child before the write could return EFBIG.
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // 4096 bytes lies well below the 100000 being written, so the write fails part of the way
    // through.
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The exit status carries the outcome to the parent: 7 for the expected error and path, 8 for
    // a different one, 0 if the write succeeded. Using _exit skips the exit handlers and
    // destructors the child inherited.
    try {
      Store.SetValue("key", std::string(100000, 'n'));
    } catch (const EInOutError& e) {
      ::_exit(e.Error() == EFBIG && e.Path().find("/values/") != std::string::npos ? 7 : 8);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  // The old value is intact only if the new one was never written over it in place.
  EXPECT_EQ(Store.GetValue<std::string>("key"), std::string(1000, 'o'));
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "values"), fs::directory_iterator()), 1);
}

TEST_F(ValuesStorageTest, KeysNameOneFileInTheFolder) {
  for (const char* key : {"", ".", "..", "../escape", "a/b"})
    EXPECT_RAISES(Store.SetValue(key, std::string("x")), ERequireException,
                  std::string("invalid value key: ") + key)
        << key;
  // "../escape" would have landed here, one level above the store's folder.
  EXPECT_FALSE(fs::exists(Dir / "escape"));
}

TEST(IsMainnetTest, ExactName) {
  EXPECT_TRUE(IsMainnet("mainnet"));
  EXPECT_FALSE(IsMainnet("Mainnet"));
  EXPECT_FALSE(IsMainnet("testnet"));
  EXPECT_FALSE(IsMainnet(""));
}

}  // namespace
}  // namespace norvex
