#include "app/NewsCore.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "support/HeadlessUI.h"
#include "support/HttpStandIn.h"
#include "text/TextLanguage.h"

namespace norvex::test {
namespace {

const char* const kFeedPath = "/api/v1/category/view";

class NewsUI : public THeadlessUI {
 public:
  void SetNewsList(const TNewsList& List) override { Lists.push_back(List); }
  // Stored as text with its id, so that deliveries can be sorted and compared with plain strings.
  void SetNewsContent(int32_t NewsID, const std::vector<uint8_t>& Stream) override {
    Contents.emplace_back(NewsID, std::string(Stream.begin(), Stream.end()));
  }
  std::vector<TNewsList> Lists;
  std::vector<std::pair<int32_t, std::string>> Contents;
};

// The id is also the last digit of the day, so it must stay between 1 and 9. Without images the
// whole "images" key is absent, not just empty.
nlohmann::json Article(int Id, const std::string& Server, bool WithImages = true) {
  nlohmann::json article = {
      {"id", Id},
      {"title", "News " + std::to_string(Id)},
      {"published_at", "2026-12-0" + std::to_string(Id) + "T10:00:00Z"},
      {"_links", {{"main", {{"href", "https://news/" + std::to_string(Id)}}}}}};
  if (WithImages)
    article["images"] = {{"thumbnail", Server + "/img/" + std::to_string(Id)},
                         {"thumbnail_2x", Server + "/img2x/" + std::to_string(Id)}};
  return article;
}

class NewsCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppTestApp();
    ReopenMainCalls();
    // The language outlives a test and decides the locale in the request, so it is set here and
    // put back in TearDown.
    SetLanguage(TTextLanguage::English);
    TNewsSettings settings;
    settings.BaseURL = Server.Url("");
    settings.Http.AllowHttp = true;
    settings.Http.TotalTimeout = 5s;
    News = std::make_unique<TNewsCore>(Ui, settings);
  }
  void TearDown() override {
    // The fetcher goes first, while the UI and the server it uses are still there.
    News.reset();
    SetLanguage(TTextLanguage::English);
  }
  void ServeFeed(const nlohmann::json& Feed) {
    Server.Set(kFeedPath, StandInReply::Of(200, Feed.dump(), "application/json"));
  }
  // The feed of five articles, the second without pictures.
  void ServeFiveArticles() {
    nlohmann::json feed = {{"articles", nlohmann::json::array()}};
    for (int id = 1; id <= 5; ++id)
      feed["articles"].push_back(Article(id, Server.Url(""), id != 2));
    ServeFeed(feed);
  }

  HttpStandIn Server;
  NewsUI Ui;
  std::unique_ptr<TNewsCore> News;
};

TEST_F(NewsCoreTest, FiveArticlesGiveTheFirstThree) {
  ServeFiveArticles();
  News->GetNewsSync();
  // One fetch publishes one list. The second article has no pictures but keeps its place, with
  // empty picture addresses.
  ASSERT_EQ(Ui.Lists.size(), 1u);
  const TNewsList& list = Ui.Lists[0];
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].ID, 1);
  EXPECT_EQ(list[2].ID, 3);
  EXPECT_EQ(list[0].Title, "News 1");
  // Body carries the publication time just as the feed wrote it.
  EXPECT_EQ(list[0].Body, "2026-12-01T10:00:00Z");
  EXPECT_EQ(list[0].ImageURL, Server.Url("/img/1"));
  EXPECT_EQ(list[0].Image2xURL, Server.Url("/img2x/1"));
  EXPECT_EQ(list[0].ContentURL, "https://news/1");
  EXPECT_EQ(list[1].ImageURL, "");
  EXPECT_EQ(list[1].Image2xURL, "");
}

TEST_F(NewsCoreTest, LocaleFollowsTheTextLanguage) {
  ServeFiveArticles();
  const std::pair<TTextLanguage, const char*> cases[] = {{TTextLanguage::English, "en"},
                                                         {TTextLanguage::Russian, "ru"},
                                                         {TTextLanguage::Spanish, "sp"},
                                                         {TTextLanguage::Turkish, "tr"}};
  for (const auto& [language, code] : cases) {
    SetLanguage(language);
    News->GetNewsSync();
    // The request log grows with each round, so the last entry belongs to the language just set.
    // The same fetcher is used throughout, which shows that the language is read anew for each
    // fetch.
    const auto requests = Server.Requests(kFeedPath);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().Target, std::string(kFeedPath) + "?id=news&locale=" + code);
  }
}

// Nothing is published for a feed that fails or has nothing, and the list is left empty.
TEST_F(NewsCoreTest, FailedOrEmptyFeedPublishesNothing) {
  // In order: no "articles" key, an empty array, JSON that is cut off, and an HTTP error.
  const StandInReply replies[] = {
      StandInReply::Of(200, R"({"items":[]})", "application/json"),
      StandInReply::Of(200, R"({"articles":[]})", "application/json"),
      StandInReply::Of(200, R"({"articles":[)", "application/json"),
      StandInReply::Of(503, "busy"),
  };
  for (const StandInReply& reply : replies) {
    Server.Set(kFeedPath, reply);
    News->GetNewsSync();
    EXPECT_TRUE(Ui.Lists.empty()) << reply.Body;
    EXPECT_TRUE(News->NewsList().empty()) << reply.Body;
  }
  // An unreachable service returns normally too.
  TNewsSettings nowhere;
  // A loopback port where no service is expected, so the connection itself fails.
  nowhere.BaseURL = "http://127.0.0.1:1";
  nowhere.Http.AllowHttp = true;
  TNewsCore unreachable(Ui, nowhere);
  unreachable.GetNewsSync();
  EXPECT_TRUE(Ui.Lists.empty());
}

TEST_F(NewsCoreTest, AsyncFetchPublishesOnTheMainThread) {
  ServeFiveArticles();
  News->GetNewsAsync();
  ASSERT_TRUE(WaitUntil([&] { return !Ui.Lists.empty(); }, 5s));
  EXPECT_EQ(Ui.Lists[0].size(), 3u);

  Server.Set(kFeedPath, StandInReply::Of(500, "down"));
  News->GetNewsAsync();
  WaitUntil([&] { return !Server.Requests(kFeedPath).empty() && News->NewsList().empty(); }, 5s);
  // The failed fetch empties the kept list but must not publish it. The extra 200 ms let a wrong
  // second call reach the UI before the count is checked.
  WaitUntil([] { return false; }, 200ms);
  EXPECT_EQ(Ui.Lists.size(), 1u);
}

// Above 1.9 the 2x pictures are fetched; an item without a picture and an empty picture deliver
// nothing.
TEST_F(NewsCoreTest, ImageScaleChoosesThePicture) {
  ServeFiveArticles();
  for (const char* path : {"/img/1", "/img2x/1", "/img2x/3"})
    Server.Set(path, StandInReply::Of(200, std::string("picture ") + path, "image/png"));
  // An answer with status 200 but no bytes, which must not reach the UI as a picture.
  Server.Set("/img/3", StandInReply::Of(200, "", "image/png"));
  News->GetNewsSync();

  News->LoadNewsImages(2.0f);
  ASSERT_TRUE(WaitUntil([&] { return Ui.Contents.size() == 2; }, 5s));
  // Downloads may finish in any order, so they are sorted by id before the comparison.
  std::sort(Ui.Contents.begin(), Ui.Contents.end());
  EXPECT_EQ(Ui.Contents[0], std::make_pair(1, std::string("picture /img2x/1")));
  EXPECT_EQ(Ui.Contents[1], std::make_pair(3, std::string("picture /img2x/3")));
  EXPECT_FLOAT_EQ(News->Scale(), 2.0f);

  Ui.Contents.clear();
  // Exactly the limit still takes the normal pictures. Articles 1 and 3 are both asked for, but 3
  // is empty, so one delivery is left.
  News->LoadNewsImages(1.9f);
  ASSERT_TRUE(WaitUntil([&] { return Server.Requests("/img/3").size() == 1; }, 5s));
  ASSERT_TRUE(WaitUntil([&] { return Ui.Contents.size() == 1; }, 5s));
  WaitUntil([] { return false; }, 100ms);
  EXPECT_EQ(Ui.Contents, (std::vector<std::pair<int32_t, std::string>>{{1, "picture /img/1"}}));
  // Article 2 has no picture address, so nothing was requested for it at either scale.
  EXPECT_EQ(Server.Requests("/img/2").size() + Server.Requests("/img2x/2").size(), 0u);
}

// Freed while a picture is still downloading: it waits for it and delivers nothing.
TEST_F(NewsCoreTest, DestroyWhileDownloadingDeliversNothing) {
  ServeFiveArticles();
  StandInReply slow = StandInReply::Of(200, "slow picture", "image/png");
  slow.Delay = 300ms;
  Server.Set("/img/1", slow);
  News->GetNewsSync();
  News->LoadNewsImages(1.0f);
  // Waits until the server has seen the request, so that the reset below falls inside the 300 ms
  // delay.
  ASSERT_TRUE(WaitUntil([&] { return !Server.Requests("/img/1").empty(); }, 5s));
  News.reset();
  WaitUntil([] { return false; }, 100ms);
  EXPECT_TRUE(Ui.Contents.empty());
}

}  // namespace
}  // namespace norvex::test
