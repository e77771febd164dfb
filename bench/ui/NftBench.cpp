// The NFT main screen offscreen: the All tab of a large account rebuilt (order, duplicates,
// buttons, picture requests and layout) against making as many tiles bare.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <vector>

#include "../../tests/app/NullAppCore.h"
#include "app/AppRefs.h"
#include "support/RatioReporter.h"
#include "support/ScreenBench.h"
#include "ui/nft/NftMainForm.h"

namespace {

// Times a form's rebuild from 300 owned items and 300 created NFTs, loaded before the loop,
// against tiles made and filled directly. Both loops end by running deferred deletions, so widgets
// given to deleteLater are destroyed inside the measured time.
constexpr int kNfts = 300;
constexpr int kWidth = 346;
constexpr int kHeight = 720;

norvex::TNftItems Owned() {
  norvex::TNftItems list;
  for (int i = 0; i < kNfts; ++i) {
    norvex::TNftItem item;
    item.NftID = i;
    item.ItemID = 10000 + i;
    item.ItemNumber = static_cast<uint64_t>(i % 7);
    item.Name = "Item " + std::to_string(i);
    item.ImageFileID = 500 + i;
    item.DataFileName = "art.png";
    item.TimeOwned = 46000 + (i % 40);
    list.push_back(item);
  }
  return list;
}

norvex::TNftsCreated Created() {
  norvex::TNftsCreated list;
  for (int i = 0; i < kNfts; ++i) {
    norvex::TNftCreated nft;
    // The same IDs 0 to 299 as in Owned, so each created NFT is also among the owned items.
    nft.NftID = i;
    // True for 100 of the 300: NFTs 0 and 3 get a supply of 5, NFTs 1 and 2 get 1. BM_BareTiles
    // skips the supplies of 1, hence 300 + 100 = 400 tiles, the count in the printed labels.
    nft.TotalSupply = i % 3 == 0 ? 5 : 1;
    nft.Name = "Forged " + std::to_string(i);
    nft.ImageFileID = 500 + i;
    nft.DataFileName = "art.png";
    nft.TimeCreated = 46000 + (i % 40);
    list.push_back(nft);
  }
  return list;
}

// deleteLater only posts an event, and the benchmark loops do not return to an event loop. Without
// this call the discarded tiles would pile up across iterations.
void Flush() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_NftAllTab(benchmark::State& State) {
  norvex::ui::TNFTMainForm form;
  form.resize(kWidth, kHeight);
  form.NftOwnedUpdate(Owned());
  form.NftCreatedUpdate(Created());
  for (auto _ : State) {
    form.NftUpdated();
    Flush();
  }
}

// The same number of tiles (400: every owned item and the multi-edition NFTs) made and filled
// one after the other, with nothing decided.
void BM_BareTiles(benchmark::State& State) {
  const norvex::TNftItems owned = Owned();
  const norvex::TNftsCreated created = Created();
  QWidget parent;
  parent.resize(kWidth, kHeight);
  for (auto _ : State) {
    std::vector<norvex::ui::TNFTItemFrame*> tiles;
    for (const auto& item : owned) {
      tiles.push_back(new norvex::ui::TNFTItemFrame(&parent));
      tiles.back()->SetOwnedData(item);
    }
    for (const auto& nft : created) {
      if (nft.TotalSupply == 1) continue;
      tiles.push_back(new norvex::ui::TNFTItemFrame(&parent));
      tiles.back()->SetCreatedData(nft);
    }
    for (auto* tile : tiles) tile->deleteLater();
    Flush();
  }
}

// UseRealTime adds "/real_time" to the run name. The lookup in main needs that suffix; without a
// match no ratio is printed.
BENCHMARK(BM_NftAllTab)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return norvex::bench::RunScreenBenchmarks(
      argc, argv, [] { return std::make_shared<norvex::test::TNullAppCore>(); },
      [](const norvex::bench::TRatioReporter& Reporter) {
        norvex::bench::PrintTimeRatio(Reporter, "nft_all_tab_400", "BM_NftAllTab/real_time",
                                      "BM_BareTiles/real_time", "nft_all_tab_400",
                                      "bare_tiles_400");
      });
}
