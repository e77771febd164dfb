// The callbacks the screens' dialogs answer through.
#pragma once

#include <functional>
#include <string>

namespace norvex {

using TMessageOKProc = std::function<void()>;
using TMessageOKCancelProc = std::function<void(bool OK)>;
using TMessageLinkProc = std::function<void(const std::string& Link)>;
using TMessageQueryStringProc = std::function<void(const std::string& Text)>;
using TStringProc = std::function<void(const std::string&)>;

}  // namespace norvex
