// The news feed of the network's information service: up to three items for the start screen and
// a picture per item, fetched on a small pool of workers.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "app/NewsTypes.h"
#include "net/HttpClient.h"

namespace norvex {

class IUI;
class TOperationQueue;

struct TNewsSettings {
  // Scheme and host of the service; empty: no feed.
  std::string BaseURL;
  THttpOptions Http;
};

class TNewsCore {
 public:
  TNewsCore(IUI& AUI, TNewsSettings Settings = {});
  // Cancels waiting downloads and waits for running ones without delivering them.
  ~TNewsCore();
  TNewsCore(const TNewsCore&) = delete;
  TNewsCore& operator=(const TNewsCore&) = delete;

  // The feed's scheme and host for the network about to be shown (empty: no feed); plain HTTP
  // only to loopback. Safe while a fetch runs: the fetch keeps the address it started with.
  void SetBaseURL(const std::string& BaseURL);

  void GetNewsAsync();
  // On the caller's thread; every failure is dropped.
  void GetNewsSync();
  // One download per item: the 2x picture above scale 1.9, else the plain one.
  void LoadNewsImages(float AScale);

  TNewsList NewsList() const;
  float Scale() const { return FScale; }

  // The feed's body; malformed JSON raises. At most three items.
  static TNewsList ParseNews(const std::string& Body);

 private:
  void FetchNews();
  void ShowNews();
  THttpResponse Get(const std::string& Url) const;

  IUI& UI;
  // Guards FSettings: fetches run on the queue's workers.
  mutable std::mutex FSettingsLock;
  TNewsSettings FSettings;
  // A fetch on a worker replaces the list whole; the main thread reads it.
  mutable std::mutex FListLock;
  TNewsList FNewsList;
  float FScale = 1;
  std::unique_ptr<TOperationQueue> FOperationQueue;
};

}  // namespace norvex
