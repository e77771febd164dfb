/*
 * Makes sure the application-wide press filter is installed once a frame exists.
 */
#include "ui/base/BaseFrame.h"

#include "ui/base/GlideGuard.h"

namespace norvex::ui {

TBaseFrame::TBaseFrame(QWidget* Parent) : QWidget(Parent) {
  EnsureGlideGuard();
}

}  // namespace norvex::ui
