// News items of the feed as the start screen shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace norvex {

struct TGorvatNews {
  int32_t ID = 0;
  std::string Title;
  std::string Body;  // the publication time text
  std::string ImageURL;
  std::string Image2xURL;
  std::string ContentURL;
};
using TNewsList = std::vector<TGorvatNews>;

}  // namespace norvex
