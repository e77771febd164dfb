/*
 * Makes sure the application-wide press filter is installed once a form exists.
 */
#include "ui/base/BaseForm.h"

#include "ui/base/GlideGuard.h"

namespace norvex::ui {

TBaseForm::TBaseForm(QWidget* Parent) : QWidget(Parent) {
  EnsureGlideGuard();
}

}  // namespace norvex::ui
