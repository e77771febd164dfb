#include "node/LightApiServer.h"

#include <httplib.h>

#include <map>
#include <stdexcept>

#include "app/LightNodeApi.h"
#include "blockchain/Blockchain.h"
#include "core/AppCore.h"
#include "lib/Log.h"
#include "net/MainThread.h"
#include "queries/QueriesCore.h"

namespace norvex {

namespace {

// A light node asks with a path and a few short parameters; nothing it sends has a body.
constexpr std::size_t kMaxBody = 1024;
constexpr time_t kIoSeconds = 5;

}  // namespace

TLightApiServer::TLightApiServer(TAppCore& Core)
    : FCore(Core), FServer(std::make_unique<httplib::Server>()) {
  FServer->set_payload_max_length(kMaxBody);
  FServer->set_read_timeout(kIoSeconds, 0);
  FServer->set_write_timeout(kIoSeconds, 0);
  FServer->set_keep_alive_max_count(16);
  FServer->Get(R"(/api/.*)", [this](const httplib::Request& Request, httplib::Response& Response) {
    std::map<std::string, std::string> params;
    // A parameter named twice counts once, as first given.
    for (const auto& [name, value] : Request.params) params.emplace(name, value);
    TLightApiAnswer answer{503, R"({"error":"no ledger open"})"};
    try {
      Synchronize([&] {
        TBlockchain* ledger = FCore.Blockchain();
        // A light node keeps no ledger of its own to answer from.
        if (ledger == nullptr || !ledger->Opened() || FCore.GetNodeMode()) return;
        TQueriesCore queries(*ledger);
        answer = LightNodeAnswer(queries, FCore, Request.path, params);
      });
    } catch (const ECallCancelled&) {
      answer = {503, R"({"error":"shutting down"})"};
    } catch (const std::exception& e) {
      Log("lightnode", std::string("Light API answer failed: ") + e.what());
      answer = {500, R"({"error":"internal"})"};
    }
    Response.status = answer.Status;
    Response.set_content(answer.Body, "application/json");
  });
}

TLightApiServer::~TLightApiServer() {
  Stop();
}

void TLightApiServer::Start(const std::string& Host, uint16_t Port) {
  if (!FServer->bind_to_port(Host, Port))
    throw std::runtime_error("light API: cannot listen on " + Host + ":" + std::to_string(Port));
  FThread = std::thread([this] { FServer->listen_after_bind(); });
}

void TLightApiServer::Stop() {
  if (!FThread.joinable()) return;
  FServer->stop();
  FThread.join();
}

}  // namespace norvex
