// A table text with links: a press on a link opens its address in the browser (web addresses
// only).
#pragma once

class QLabel;
class QWidget;

namespace norvex::ui::onboarding {

QLabel* MakeLinkText(QWidget* Parent, const char* Name, int TextId);

}  // namespace norvex::ui::onboarding
