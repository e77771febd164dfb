/*
 * Makes a label from a table text and sends its activated links to OpenURL.
 */
#include "ui/onboarding/LinkText.h"

#include <QLabel>

#include "lib/Desktop.h"
#include "ui/onboarding/Controls.h"

namespace norvex::ui::onboarding {

QLabel* MakeLinkText(QWidget* Parent, const char* Name, int TextId) {
  QLabel* label = MakeLabel(Parent, Name, TextId);
  label->setTextFormat(Qt::RichText);
  // Must stay false: with true Qt opens links itself and does not emit linkActivated.
  label->setOpenExternalLinks(false);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  QObject::connect(label, &QLabel::linkActivated, label,
                   [](const QString& Link) { OpenURL(Link.toStdString()); });
  return label;
}

}  // namespace norvex::ui::onboarding
