#include "app/NewsCore.h"

#include <nlohmann/json.hpp>

#include "app/IUI.h"
#include "lib/JsonText.h"
#include "lib/Types.h"
#include "net/LoopbackAddress.h"
#include "net/OperationQueue.h"
#include "text/TextLanguage.h"

namespace norvex {

namespace {

// One picture download; the bytes live as long as the operation.
struct TContentOperation : TOperation {
  int32_t Index = 0;
  std::string URL;
  std::vector<uint8_t> Stream;
};

// The member at the dotted path; null when any step is missing or null.
const nlohmann::json* At(const nlohmann::json& Object, std::initializer_list<const char*> Path) {
  const nlohmann::json* node = &Object;
  for (const char* name : Path) {
    if (!node->is_object()) return nullptr;
    const auto found = node->find(name);
    if (found == node->end() || found->is_null()) return nullptr;
    node = &*found;
  }
  return node;
}

std::string Text(const nlohmann::json& Object, std::initializer_list<const char*> Path) {
  const nlohmann::json* node = At(Object, Path);
  if (node == nullptr) return {};
  return node->is_string() ? node->get<std::string>() : PlainJsonText(*node);
}

int32_t Integer(const nlohmann::json& Object, const char* Name) {
  const nlohmann::json* node = At(Object, {Name});
  if (node == nullptr) return 0;
  if (node->is_number()) return node->get<int32_t>();
  if (node->is_string()) return std::stoi(node->get<std::string>());
  ThrowRequire(std::string("wrong ") + Name, 0);
}

void RequireOK(const THttpResponse& Response) {
  Require(Response.Status == 200, std::to_string(Response.Status) + " " + Response.StatusText);
}

constexpr int kMaxNews = 3;

}  // namespace

TNewsCore::TNewsCore(IUI& AUI, TNewsSettings Settings)
    : UI(AUI),
      FSettings(std::move(Settings)),
      FOperationQueue(std::make_unique<TOperationQueue>(4)) {
  FOperationQueue->SetMaxConcurrentOperationCount(3);
}

TNewsCore::~TNewsCore() {
  FOperationQueue.reset();
}

TNewsList TNewsCore::NewsList() const {
  std::lock_guard guard(FListLock);
  return FNewsList;
}

TNewsList TNewsCore::ParseNews(const std::string& Body) {
  const nlohmann::json root = ParsePlainJsonText(Body);
  Require(root.is_object(), "wrong news");
  TNewsList list;
  const auto articles = root.find("articles");
  if (articles == root.end() || !articles->is_array()) return list;
  for (const nlohmann::json& article : *articles) {
    if (static_cast<int>(list.size()) == kMaxNews) break;
    TGorvatNews item;
    item.ID = Integer(article, "id");
    item.Title = Text(article, {"title"});
    item.Body = Text(article, {"published_at"});
    item.ImageURL = Text(article, {"images", "thumbnail"});
    item.Image2xURL = Text(article, {"images", "thumbnail_2x"});
    item.ContentURL = Text(article, {"_links", "main", "href"});
    list.push_back(std::move(item));
  }
  return list;
}

void TNewsCore::SetBaseURL(const std::string& BaseURL) {
  std::lock_guard guard(FSettingsLock);
  FSettings.BaseURL = BaseURL;
}

THttpResponse TNewsCore::Get(const std::string& Url) const {
  THttpOptions options;
  {
    std::lock_guard guard(FSettingsLock);
    options = FSettings.Http;
  }
  options.AllowHttp = options.AllowHttp || IsLoopbackHttpAddress(Url);
  THttpClient client(options);
  return client.Get(Url);
}

void TNewsCore::FetchNews() {
  {
    std::lock_guard guard(FListLock);
    FNewsList.clear();
  }
  std::string base;
  {
    std::lock_guard guard(FSettingsLock);
    base = FSettings.BaseURL;
  }
  Require(!base.empty(), "news service not configured");
  const THttpResponse response =
      Get(base + "/api/v1/category/view?id=news&locale=" + GetLanguageCode());
  RequireOK(response);
  TNewsList parsed = ParseNews(response.Body);
  std::lock_guard guard(FListLock);
  FNewsList = std::move(parsed);
}

void TNewsCore::ShowNews() {
  const TNewsList list = NewsList();
  if (!list.empty()) UI.SetNewsList(list);
}

void TNewsCore::GetNewsAsync() {
  FOperationQueue->AddOperation([this](TOperation&) { FetchNews(); },
                                [this](TOperation& Operation) {
                                  if (Operation.IsCompleted()) ShowNews();
                                });
}

void TNewsCore::GetNewsSync() {
  try {
    FetchNews();
    ShowNews();
  } catch (...) {
  }
}

void TNewsCore::LoadNewsImages(float AScale) {
  FScale = AScale;
  const TNewsList list = NewsList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string& url = AScale > 1.9f ? list[i].Image2xURL : list[i].ImageURL;
    if (url.empty()) continue;
    auto operation = std::make_unique<TContentOperation>();
    operation->Index = static_cast<int32_t>(i);
    operation->URL = url;
    operation->Main = [this](TOperation& Operation) {
      auto& content = static_cast<TContentOperation&>(Operation);
      THttpResponse response = Get(content.URL);
      RequireOK(response);
      content.Stream.assign(response.Body.begin(), response.Body.end());
    };
    operation->Completion = [this](TOperation& Operation) {
      auto& content = static_cast<TContentOperation&>(Operation);
      if (!Operation.IsCompleted() || content.Stream.empty()) return;
      const TNewsList current = NewsList();
      if (content.Index < static_cast<int32_t>(current.size()))
        UI.SetNewsContent(current[static_cast<std::size_t>(content.Index)].ID, content.Stream);
    };
    FOperationQueue->AddOperation(std::move(operation));
  }
}

}  // namespace norvex
