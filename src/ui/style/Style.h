// The one stylesheet: app.qss with its @{name} tokens replaced from the token table.
#pragma once

#include <string>

class QColor;
class QWidget;

namespace norvex::ui {

// The token's value ("#2B1B40", "12"); raises ERequireException for an unknown name.
std::string TokenValue(const std::string& Name);
// The colour token's value as a colour, for painted widgets.
QColor TokenColor(const char* Name);
// Replaces every @{name}; raises ERequireException naming the first unknown token.
std::string ExpandStyleSheet(const std::string& Text);
// Sets the application's stylesheet from app.qss; later calls do nothing.
void LoadAppStyle();

namespace Style {
// Sets a dynamic property the stylesheet selects on and re-polishes the widget.
void set(QWidget* Widget, const char* Property, const char* Value);
}  // namespace Style

}  // namespace norvex::ui
