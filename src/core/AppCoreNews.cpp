// The news feed and its pictures.
#include "app/NewsCore.h"
#include "core/AppCore.h"

namespace norvex {

void TAppCore::GetNews(bool Async) {
  RequireStarted();
  if (Async)
    FNewsCore->GetNewsAsync();
  else
    FNewsCore->GetNewsSync();
}

void TAppCore::LoadNewsImages(float Scale) {
  RequireStarted();
  FNewsCore->LoadNewsImages(Scale);
}

}  // namespace norvex
