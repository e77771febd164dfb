// A screen's say in the shell's network header. A screen that draws its own header implements it;
// every other screen gets the header strip drawn by the shell.
#pragma once

#include <cstdint>

namespace norvex::ui {

class IShowFormHandler {
 public:
  virtual ~IShowFormHandler() = default;
  // The screen makes room for a header of Height below Top.
  virtual void SetHeaderArea(float Top, float Height) = 0;
  // ARGB colours of the network.
  virtual void SetHeaderColors(uint32_t FillColor, uint32_t TextColor) = 0;
  // True: the shell draws its strip on the screen.
  virtual bool UseCoreHeader() = 0;
};

}  // namespace norvex::ui
