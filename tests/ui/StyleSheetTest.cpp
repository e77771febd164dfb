// The one stylesheet is assembled from every screen family's section; Qt drops all of it, with
// only a warning, when one rule is malformed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <string>

#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {
namespace {

std::string* Warnings = nullptr;

void Record(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
  if (Warnings && Type != QtDebugMsg) *Warnings += Message.toStdString() + "\n";
}

TEST(StyleSheet, EveryTokenKnownAndQtParsesIt) {
  QFile file(":/style/app.qss");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::string expanded = ExpandStyleSheet(file.readAll().toStdString());
  std::string warnings;
  Warnings = &warnings;
  const QtMessageHandler previous = qInstallMessageHandler(Record);
  QWidget widget;
  widget.setStyleSheet(QString::fromStdString(expanded));
  widget.ensurePolished();
  qInstallMessageHandler(previous);
  Warnings = nullptr;
  EXPECT_EQ(warnings.find("Could not parse"), std::string::npos) << warnings;
}

// Qt does not check an ancestor's state in a selector: "QPushButton:disabled QLabel" also
// greys the caption of an enabled button unless the caption's own state decides.
TEST(StyleSheet, ButtonCaptionsGreyOnlyWhenDisabled) {
  LoadAppStyle();
  struct TCase {
    const char* Family;
    const char* Variant;
    bool Enabled;
    const char* Color;
  } cases[] = {
      {"onboarding", "primary", true, tok::color::text},
      {"onboarding", "primary", false, tok::color::text3},
      {"onboarding", "secondary", true, tok::color::text},
      {"wallet", "primary", true, tok::color::text},
      {"wallet", "primary", false, tok::color::text3},
      {"wallet", "secondary", false, tok::color::text3},
      {"", "primary", true, tok::color::text},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Family) + " " + c.Variant + (c.Enabled ? " enabled" : " disabled"));
    QWidget page;
    if (*c.Family) Style::set(&page, "family", c.Family);
    auto* button = new QPushButton(&page);
    Style::set(button, "variant", c.Variant);
    auto* caption = new QLabel(QStringLiteral("Skip"), button);
    button->setEnabled(c.Enabled);
    page.show();
    QApplication::processEvents();
    EXPECT_EQ(
        caption->palette().color(caption->foregroundRole()).name(QColor::HexArgb).toStdString(),
        TokenColor(c.Color).name(QColor::HexArgb).toStdString());
  }
}

// On the wallet and NFT screens a secondary button beside a primary one drew its caption in the
// default small face.
TEST(StyleSheet, SecondaryCaptionsMatchPrimaryOnes) {
  LoadAppStyle();
  const int size = std::stoi(TokenValue(tok::type::button));
  for (const char* family : {"nft", "wallet"}) {
    for (const char* variant : {"primary", "secondary"}) {
      SCOPED_TRACE(std::string(family) + " " + variant);
      QWidget page;
      Style::set(&page, "family", family);
      auto* button = new QPushButton(&page);
      Style::set(button, "variant", variant);
      auto* caption = new QLabel(QStringLiteral("Cancel"), button);
      auto* plain = new QPushButton(QStringLiteral("Cancel"), &page);
      Style::set(plain, "variant", variant);
      page.show();
      QApplication::processEvents();
      EXPECT_EQ(caption->font().pixelSize(), size);
      EXPECT_EQ(caption->font().weight(), QFont::DemiBold);
      EXPECT_EQ(plain->font().pixelSize(), size);
    }
  }
}

}  // namespace
}  // namespace norvex::ui
