// The news feed and its pictures.
#include "app/NewsCore.h"
#include "core/AppCore.h"

namespace norvex {

void TAppCore::GetNews(bool Async) {
  if (Async)
    FNewsCore->GetNewsAsync();
  else
    FNewsCore->GetNewsSync();
}

void TAppCore::LoadNewsImages(float Scale) {
  FNewsCore->LoadNewsImages(Scale);
}

}  // namespace norvex
