// The local network's HTTP services besides the exchanges: the chain snapshot (files of a folder,
// read when asked), the update server with a package signed by a publisher key made for the run,
// the rate endpoint and the news feed with its picture. Shared by norvex-standins and the tests.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/Encodings.h"
#include "support/HttpStandIn.h"

namespace norvex::test {

// The publisher's Ed25519 key of one run; its public half goes into the network's config.
class TRunPublisherKey {
 public:
  TRunPublisherKey() {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    const bool made = context != nullptr && EVP_PKEY_keygen_init(context) == 1 &&
                      EVP_PKEY_keygen(context, &FKey) == 1;
    EVP_PKEY_CTX_free(context);
    if (!made) throw std::runtime_error("cannot make the publisher key");
  }
  ~TRunPublisherKey() { EVP_PKEY_free(FKey); }
  TRunPublisherKey(const TRunPublisherKey&) = delete;
  TRunPublisherKey& operator=(const TRunPublisherKey&) = delete;

  std::string PublicPem() const {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_PUBKEY(bio.get(), FKey);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
  }
  // The detached signature over the version text, a line feed and the package.
  std::vector<uint8_t> Sign(const std::string& Version, const std::string& Package) const {
    const std::string message = Version + "\n" + Package;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
    std::size_t length = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
    if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, FKey) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, bytes, message.size()) != 1)
      throw std::runtime_error("cannot sign the package");
    std::vector<uint8_t> signature(length);
    if (EVP_DigestSign(context.get(), signature.data(), &length, bytes, message.size()) != 1)
      throw std::runtime_error("cannot sign the package");
    signature.resize(length);
    return signature;
  }

 private:
  EVP_PKEY* FKey = nullptr;
};

// Every file of Folder under Prefix, read when asked (the snapshot may be written after the
// server started).
inline void ServeFolder(HttpStandIn& Server, const std::string& Prefix,
                        const std::filesystem::path& Folder,
                        const std::vector<std::string>& Names) {
  for (const std::string& name : Names)
    Server.Set(Prefix + "/" + name, [path = Folder / name](const StandInRequest&) {
      std::ifstream in(path, std::ios::binary);
      if (!in) return StandInReply::Of(404);
      return StandInReply::Of(
          200, std::string(std::istreambuf_iterator<char>(in), {}),
          path.extension() == ".json" ? "application/json" : "application/octet-stream");
    });
}

struct TLocalUpdate {
  std::string Version = "99.0";
  std::string User = "localnet";
  std::string Password = "localnet-updates";
  std::string Package;
};

// The manifest "/updates.json" names this platform's package "/pkg/norvex-<version>.tar", signed
// for its version; the package is served only with the update server's credentials.
inline void ServeLocalUpdate(HttpStandIn& Server, const TRunPublisherKey& Key,
                             TLocalUpdate& Update) {
  if (Update.Package.empty()) Update.Package = "norvex " + Update.Version + " local package\n";
  const std::string path = "/pkg/norvex-" + Update.Version + ".tar";
  const nlohmann::json package = {
      {"path", Server.Url(path)},
      {"version", Update.Version},
      {"timestamp", 1766016000},
      {"description", "The local network's update"},
      {"signature", BytesToBase64(Key.Sign(Update.Version, Update.Package), false)}};
  Server.Set("/updates.json",
             StandInReply::Of(200, nlohmann::json{{"linux-desktop-x64-main", package}}.dump(),
                              "application/json"));
  const std::string credentials = Update.User + ":" + Update.Password;
  const std::string authorization =
      "Basic " + BytesToBase64(std::span(reinterpret_cast<const uint8_t*>(credentials.data()),
                                         credentials.size()),
                               false);
  Server.Set(path, [authorization, body = Update.Package](const StandInRequest& Request) {
    if (Request.Header("Authorization") != authorization) return StandInReply::Of(401);
    return StandInReply::Of(200, body);
  });
}

// A fixed rate of the main token in US dollars.
inline void ServeLocalRates(HttpStandIn& Server, double Course = 0.05) {
  Server.Set("/v1/course/kob",
             StandInReply::Of(200, nlohmann::json{{"success", true}, {"course", Course}}.dump(),
                              "application/json"));
}

// A small picture: a teal disc on white, 24 by 24.
inline std::string LocalNewsPicture() {
  static const char kPng[] =
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x18\x00\x00\x00"
      "\x18\x08\x02\x00\x00\x00\x6f\x15\xaa\xaf\x00\x00\x00\x4e\x49\x44\x41\x54\x78\xda\x63\xf8\x4f"
      "\x25\xc0\x40\x0f\x83\xe4\xbb\xba\xd0\x10\xc9\x06\x61\x1a\x41\xd0\x38\x06\x92\x8c\xc0\x63\x1c"
      "\x03\x79\xa6\x60\x9a\x45\x03\x83\x48\x35\x05\xcd\x2c\x6a\x1b\x44\x9e\x29\xc8\x66\x8d\x1a\x44"
      "\x7f\x83\x06\x5f\x3a\x1a\x94\x79\x8d\x9a\xc5\x08\x35\x0b\x36\x2a\x17\xb5\x03\x59\x8b\x00\x00"
      "\xc8\x61\x84\x25\x83\x4d\xba\xb5\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
  return std::string(kPng, sizeof kPng - 1);
}

// One item with its picture (plain and 2x alike).
inline void ServeLocalNews(HttpStandIn& Server) {
  const nlohmann::json article = {
      {"id", 1},
      {"title", "The local network is up"},
      {"body", "Two nodes on loopback, the main token KOB and the system contracts."},
      {"images",
       {{"thumbnail", Server.Url("/news/1.png")}, {"thumbnail_2x", Server.Url("/news/1.png")}}},
      {"_links", {{"main", {{"href", Server.Url("/news/1")}}}}}};
  Server.Set(
      "/api/v1/category/view",
      StandInReply::Of(200, nlohmann::json{{"articles", {article}}}.dump(), "application/json"));
  Server.Set("/news/1.png", StandInReply::Of(200, LocalNewsPicture(), "image/png"));
}

}  // namespace norvex::test
