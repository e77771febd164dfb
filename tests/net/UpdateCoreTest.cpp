#include "net/UpdateCore.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>

#include "NetTestSupport.h"
#include "lib/Desktop.h"
#include "lib/Encodings.h"
#include "support/HttpStandIn.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

namespace fs = std::filesystem;

// A publisher key of the given type, its PEM public half, and signatures made with it.
class PublisherKey {
 public:
  explicit PublisherKey(int type) {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(type, nullptr);
    EVP_PKEY_keygen_init(context);
    if (type == EVP_PKEY_RSA) EVP_PKEY_CTX_set_rsa_keygen_bits(context, 2048);
    EVP_PKEY_keygen(context, &FKey);
    EVP_PKEY_CTX_free(context);
  }
  ~PublisherKey() { EVP_PKEY_free(FKey); }

  std::string PublicPem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, FKey);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
  }
  std::vector<uint8_t> Sign(const std::string& version, const std::string& package) const {
    const std::string message = version + "\n" + package;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_PKEY_CTX* keyContext = nullptr;
    const bool rsa = EVP_PKEY_get_base_id(FKey) == EVP_PKEY_RSA;
    EVP_DigestSignInit(context, &keyContext, rsa ? EVP_sha256() : nullptr, nullptr, FKey);
    if (rsa) EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PSS_PADDING);
    size_t length = 0;
    EVP_DigestSign(context, nullptr, &length,
                   reinterpret_cast<const unsigned char*>(message.data()), message.size());
    std::vector<uint8_t> signature(length);
    EVP_DigestSign(context, signature.data(), &length,
                   reinterpret_cast<const unsigned char*>(message.data()), message.size());
    signature.resize(length);
    EVP_MD_CTX_free(context);
    return signature;
  }

 private:
  EVP_PKEY* FKey = nullptr;
};

TEST(UpdateVersions, CompareTable) {
  struct Case {
    const char* A;
    const char* B;
    int Sign;
  };
  for (const Case& c :
       {Case{"1.10", "1.9", 1}, Case{"1.9", "1.10", -1}, Case{"1.2.1", "1.2", 1},
        Case{"1.2", "1.2.1", -1}, Case{"1.2", "1.2.0", 0}, Case{"1.2.0.7", "1.2", 1},
        Case{"2.0", "10.0", -1}, Case{"1.2a", "1.2b", -1}, Case{"1.2a", "1.2", 1}, Case{"", "", 0},
        Case{"1.0", "1.0", 0}, Case{"", "0.1", 0}}) {
    const int order = TUpdateCore::CompareVersions(c.A, c.B);
    EXPECT_EQ((order > 0) - (order < 0), c.Sign) << c.A << " vs " << c.B;
  }
}

TEST(UpdateSignature, VerifyTable) {
  const PublisherKey ed(EVP_PKEY_ED25519);
  const PublisherKey rsa(EVP_PKEY_RSA);
  const PublisherKey other(EVP_PKEY_ED25519);
  const std::string package = "installer bytes";
  struct Case {
    const char* Label;
    std::string Pem;
    std::string Version;
    std::string Package;
    std::vector<uint8_t> Signature;
    bool Valid;
  };
  const Case cases[] = {
      {"ed25519", ed.PublicPem(), "1.3", package, ed.Sign("1.3", package), true},
      {"rsa-pss", rsa.PublicPem(), "1.3", package, rsa.Sign("1.3", package), true},
      {"tampered package", ed.PublicPem(), "1.3", package + "!", ed.Sign("1.3", package), false},
      {"other version", ed.PublicPem(), "1.4", package, ed.Sign("1.3", package), false},
      {"other key", other.PublicPem(), "1.3", package, ed.Sign("1.3", package), false},
      {"no key", "", "1.3", package, ed.Sign("1.3", package), false},
      {"no signature", ed.PublicPem(), "1.3", package, {}, false},
      {"garbage key", "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n", "1.3",
       package, ed.Sign("1.3", package), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TUpdateCore::VerifyPackage(c.Pem, c.Version, c.Package, c.Signature), c.Valid)
        << c.Label;
}

struct FakeDesktop : IDesktop {
  std::shared_ptr<std::vector<std::string>> Opened = std::make_shared<std::vector<std::string>>();
  bool OpenPath(const std::string& path) override {
    Opened->push_back(path);
    return true;
  }
  bool OpenAddress(const std::string&) override { return false; }
};

struct Recorder : IUpdateEvents {
  std::vector<std::string> Calls;
  void SetAvailableUpdate(const std::string& version, const std::string&, int64_t) override {
    Calls.push_back("available " + version);
  }
  void HandleException(std::exception_ptr error) override {
    Calls.push_back("exception " + ExceptionMessage(error));
  }
  void DoCancelUpdate() override { Calls.push_back("cancel"); }
  void Terminate() override { Calls.push_back("terminate"); }
  void ShowMessage(const std::string& text) override { Calls.push_back("message " + text); }
};

class UpdateCoreTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    auto desktop = std::make_unique<FakeDesktop>();
    Opened = desktop->Opened;
    SetDesktop(std::move(desktop));
    fs::create_directories(Downloads);
    Server.Set("/pkg/norvex-1.3.tar", StandInReply::Of(200, Package));
  }
  void TearDown() override {
    SetDesktop(nullptr);
    MainLoopTest::TearDown();
  }
  void Publish(const std::string& version, const std::vector<uint8_t>& signature,
               bool withTimestamp = true) {
    nlohmann::json package = {{"path", Server.Url("/pkg/norvex-1.3.tar")},
                              {"version", version},
                              {"signature", BytesToBase64(signature, false)}};
    if (withTimestamp) package["timestamp"] = 1744018200;
    nlohmann::json manifest = {{"linux-desktop-x64-main", package}, {"other", {{"path", "x"}}}};
    Server.Set("/updates.json", StandInReply::Of(200, manifest.dump(), "application/json"));
  }
  std::unique_ptr<TUpdateCore> Make() {
    TUpdateSettings settings;
    settings.ManifestURL = Server.Url("/updates.json");
    settings.UserName = "updater";
    settings.Password = "s3cret";
    settings.PublisherKeyPem = Key.PublicPem();
    settings.Http.AllowHttp = true;
    settings.AppPath = (Dir.Path() / "app" / "norvex").string();
    settings.AppVersion = "1.2";
    settings.DownloadsPath = Downloads.string();
    settings.LocalTempPath = (Dir.Path() / "tmp").string();
    auto core = std::make_unique<TUpdateCore>(settings);
    core->SetEvents(&Events);
    return core;
  }
  void Run(TUpdateCore& core, bool force, bool silent) {
    core.DoStartUpdate(force, silent);
    ASSERT_TRUE(WaitUntil([&] { return core.WaitIdle(10ms) && core.CheckTimer().Enabled(); }));
  }

  TempDir Dir;
  fs::path Downloads = Dir.Path() / "downloads";
  HttpStandIn Server;
  PublisherKey Key{EVP_PKEY_ED25519};
  std::string Package = "the 1.3 installer";
  Recorder Events;
  std::shared_ptr<std::vector<std::string>> Opened;
};

TEST_F(UpdateCoreTest, VerifiedPackageIsOpenedWithTheConfiguredCredentials) {
  Publish("1.3", Key.Sign("1.3", Package));
  auto core = Make();
  Run(*core, false, false);
  const std::string file = (Downloads / "norvex-1.3.tar").string();
  EXPECT_EQ(*Opened, std::vector<std::string>{file});
  EXPECT_EQ(Events.Calls, (std::vector<std::string>{"available 1.3", "terminate", "cancel"}));
  const auto request = Server.Requests("/pkg/norvex-1.3.tar").at(0);
  EXPECT_EQ(request.Header("Authorization"), "Basic dXBkYXRlcjpzM2NyZXQ=");
  EXPECT_EQ(request.Header("If-Modified-Since"), "");
  EXPECT_EQ(core->CheckTimer().Interval(), 86400000);
}

// A manifest read while the package downloads offers the newer version but changes neither the
// file being fetched nor the version its signature is checked for.
TEST_F(UpdateCoreTest, ManifestReadDuringTheDownloadKeepsTheDownloadsVersion) {
  Publish("1.3", Key.Sign("1.3", Package));
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  Server.Set("/pkg/norvex-1.3.tar", [this, released](const StandInRequest&) {
    released.wait_for(std::chrono::seconds(10));
    return StandInReply::Of(200, Package);
  });
  auto core = Make();
  core->DoStartUpdate(false, false);
  ASSERT_TRUE(WaitUntil([&] { return Server.Requests("/pkg/norvex-1.3.tar").size() == 1; }));
  nlohmann::json newer = {
      {"path", Server.Url("/pkg/norvex-1.4.tar")},
      {"version", "1.4"},
      {"timestamp", 1744018300},
      {"signature", BytesToBase64(Key.Sign("1.4", "the 1.4 installer"), false)}};
  Server.Set("/updates.json",
             StandInReply::Of(200, nlohmann::json{{"linux-desktop-x64-main", newer}}.dump(),
                              "application/json"));
  core->DoGetUpdatesSync(false);
  release.set_value();
  ASSERT_TRUE(WaitUntil([&] { return core->WaitIdle(10ms) && core->CheckTimer().Enabled(); }));
  const std::string file = (Downloads / "norvex-1.3.tar").string();
  EXPECT_EQ(*Opened, std::vector<std::string>{file});
  EXPECT_EQ(core->DownloadPackage(), file);
  EXPECT_EQ(Events.Calls,
            (std::vector<std::string>{"available 1.3", "available 1.4", "terminate", "cancel"}));
  EXPECT_TRUE(Server.Requests("/pkg/norvex-1.4.tar").empty());
}

TEST_F(UpdateCoreTest, TamperedPackageNeverReachesTheOpenCall) {
  Publish("1.3", Key.Sign("1.3", "another installer"));
  auto core = Make();
  Run(*core, false, false);
  EXPECT_TRUE(Opened->empty());
  EXPECT_FALSE(fs::exists(Downloads / "norvex-1.3.tar"));
  EXPECT_EQ(Events.Calls,
            (std::vector<std::string>{"available 1.3", "exception package signature is not valid",
                                      "cancel"}));
  // Signed for another version: refused too.
  Events.Calls.clear();
  Publish("1.3", Key.Sign("1.4", Package));
  Run(*core, false, false);
  EXPECT_TRUE(Opened->empty());
}

TEST_F(UpdateCoreTest, NotModifiedKeepsTheDownloadedFileAndInstallsIt) {
  Publish("1.3", Key.Sign("1.3", Package));
  std::ofstream(Downloads / "norvex-1.3.tar", std::ios::binary) << Package;
  Server.Set("/pkg/norvex-1.3.tar", StandInReply::Of(304));
  auto core = Make();
  Run(*core, false, false);
  EXPECT_FALSE(Server.Requests("/pkg/norvex-1.3.tar").at(0).Header("If-Modified-Since").empty());
  EXPECT_EQ(Opened->size(), 1u);
  // A forced run asks for the whole package again.
  Server.Set("/pkg/norvex-1.3.tar", StandInReply::Of(200, Package));
  Run(*core, true, false);
  EXPECT_EQ(Server.Requests("/pkg/norvex-1.3.tar").at(1).Header("If-Modified-Since"), "");
  EXPECT_EQ(Opened->size(), 2u);
}

TEST_F(UpdateCoreTest, RunsThatDoNotInstall) {
  struct Case {
    const char* Label;
    std::string Version;
    bool Timestamp;
    bool Silent;
    std::vector<std::string> Calls;
    int Interval;
  };
  const Case cases[] = {
      {"same version",
       "1.2",
       true,
       false,
       {"message There are currently no updates available", "cancel"},
       600000},
      {"running is newer",
       "1.1.9",
       true,
       false,
       {"message Version your application is newer than published", "cancel"},
       86400000},
      {"remote command only offers", "1.3", true, true, {"available 1.3"}, 86400000},
      {"no timestamp", "1.3", false, false, {"exception unknown version date", "cancel"}, 600000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    Events.Calls.clear();
    Publish(c.Version, Key.Sign(c.Version, Package), c.Timestamp);
    auto core = Make();
    Run(*core, false, c.Silent);
    EXPECT_EQ(Events.Calls, c.Calls);
    EXPECT_TRUE(Opened->empty());
    EXPECT_TRUE(Server.Requests("/pkg/norvex-1.3.tar").empty());
    EXPECT_EQ(core->CheckTimer().Interval(), c.Interval);
  }
}

TEST_F(UpdateCoreTest, FailedManifestReadsTable) {
  struct Case {
    StandInReply Reply;
    std::string Message;
  };
  const Case cases[] = {
      {StandInReply::Of(401, "no"), "Unauthorized"},
      {StandInReply::Of(200, "{"), ""},
      {StandInReply::Of(200, R"({"other": {}})"), "unknown package \"linux-desktop-x64-main\""},
      {StandInReply::Of(200, R"({"linux-desktop-x64-main": {"version": "1"}})"),
       "package path is not defined"},
      {StandInReply::Of(200, R"({"linux-desktop-x64-main": {"path": "http://h/p"}})"),
       "unknown version"},
  };
  for (const Case& c : cases) {
    Server.Set("/updates.json", c.Reply);
    Events.Calls.clear();
    auto core = Make();
    core->DoGetUpdatesSync(false);
    ASSERT_EQ(Events.Calls.size(), 1u) << c.Reply.Body;
    if (!c.Message.empty()) {
      EXPECT_EQ(Events.Calls[0], "exception " + c.Message);
    }
    EXPECT_EQ(core->CheckTimer().Interval(), 600000);
    EXPECT_TRUE(core->CheckTimer().Enabled());
  }
}

}  // namespace
}  // namespace norvex::test
