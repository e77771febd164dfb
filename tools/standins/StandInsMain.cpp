// norvex-standins: the loopback servers a local network's desktop program reaches besides the
// nodes, for scripts/localnet. Prints "dex <port>", "cloud <port>", "swap <port>" and
// "services <port>", one line each, once all listen on 127.0.0.1, and serves until SIGTERM or
// SIGINT. The services server answers the snapshot (the files "data.json" and "<network>.zip" of
// --snapshot-dir, under "/snapshot"), the update server, the rate endpoint and the news feed;
// --services-out writes the members of the network's config that name them (the publisher key
// made for this run among them), to be placed inside the config's object.
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "LocalServices.h"
#include "LocalStandIns.h"

namespace {

std::atomic<bool> StandInsStop{false};

extern "C" void OnStandInsSignal(int) {
  StandInsStop = true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::string snapshotDir, network = "localnet", servicesOut;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 < argc && arg == "--snapshot-dir")
      snapshotDir = argv[++i];
    else if (i + 1 < argc && arg == "--network")
      network = argv[++i];
    else if (i + 1 < argc && arg == "--services-out")
      servicesOut = argv[++i];
    else {
      std::cerr << "usage: norvex-standins [--snapshot-dir DIR] [--network NAME] "
                   "[--services-out FILE]\n";
      return 2;
    }
  }
  std::signal(SIGTERM, OnStandInsSignal);
  std::signal(SIGINT, OnStandInsSignal);
  std::signal(SIGPIPE, SIG_IGN);
  int code = 0;
  {
    norvex::test::TDEXStandIn dex;
    norvex::test::ServeLocalDEX(dex);
    norvex::test::TCloudStandIn cloud;
    norvex::test::ServeLocalCloud(cloud);
    norvex::test::HttpStandIn swap;
    norvex::test::ServeLocalSwap(swap);
    norvex::test::HttpStandIn services;
    norvex::test::TRunPublisherKey key;
    norvex::test::TLocalUpdate update;
    norvex::test::ServeLocalUpdate(services, key, update);
    norvex::test::ServeLocalRates(services);
    norvex::test::ServeLocalNews(services);
    if (!snapshotDir.empty())
      norvex::test::ServeFolder(services, "/snapshot", snapshotDir,
                                {"data.json", network + ".zip"});
    if (!servicesOut.empty()) {
      nlohmann::ordered_json members = {{"update",
                                         {{"manifest", services.Url("/updates.json")},
                                          {"user", update.User},
                                          {"password", update.Password},
                                          {"publisher-key", key.PublicPem()}}},
                                        {"rates", {{"url", services.Url("/v1/course/kob")}}},
                                        {"news", {{"url", services.Url("")}}}};
      if (!snapshotDir.empty())
        members["snapshot"] = {{"manifest", services.Url("/snapshot/data.json")}};
      std::string text = members.dump(2);
      // The members alone, without the object's braces.
      text = text.substr(1, text.rfind('}') - 1);
      const std::string temporary = servicesOut + ".tmp";
      std::ofstream(temporary, std::ios::trunc) << text << "\n";
      std::filesystem::rename(temporary, servicesOut);
    }
    std::printf("dex %u\ncloud %u\nswap %u\nservices %u\n", static_cast<unsigned>(dex.Port()),
                static_cast<unsigned>(cloud.Port()), static_cast<unsigned>(swap.Port()),
                static_cast<unsigned>(services.Port()));
    std::fflush(stdout);
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, [] {
      if (StandInsStop) QCoreApplication::quit();
    });
    stopWatch.start(100);
    code = app.exec();
  }
  return code;
}
