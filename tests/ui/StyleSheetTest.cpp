// The one stylesheet is assembled from every screen family's section; Qt drops all of it, with
// only a warning, when one rule is malformed.
#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>
#include <string>

#include "ui/style/Style.h"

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

}  // namespace
}  // namespace norvex::ui
