// Raised when a text cannot be read as the number or date it should hold.
#pragma once

#include "lib/Types.h"

namespace norvex {

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace norvex
