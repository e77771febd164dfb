/*
 * Lays out an account row and keeps its name fitted to the width at hand. SetAccName stores the
 * whole name, derives the logo from it and falls back to a default logo. Each resize cuts the
 * shown text anew from the stored name, and AccName returns that stored name, not the shortened
 * one.
 */
#include "ui/onboarding/AccountItemFrame.h"

#include <QHBoxLayout>
#include <QLabel>

#include "text/TextIds.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/Rules.h"
#include "ui/resources/Resources.h"

namespace norvex::ui::onboarding {
namespace {

constexpr int kEmblemSize = 40;
constexpr const char* kFallbackLogo = "acc_logo_1";
// The fallback is returned without a lookup of its own, so SetAccName still tests the pixmap for
// null.
std::string ExistingLogo(const std::string& Name) {
  return TResourcesForm::Instance().Has(Name) ? Name : kFallbackLogo;
}

}  // namespace

TAccItemFrame::TAccItemFrame(QWidget* Parent) : QFrame(Parent) {
  setObjectName("AccItemFrame");
  FMain = new QFrame(this);
  FMain->setObjectName("MainRectangle");
  FEmblem = new QLabel(FMain);
  FEmblem->setObjectName("EmblemImage");
  FEmblem->setFixedSize(kEmblemSize, kEmblemSize);
  FMailShort = MakeLabel(FEmblem, "lblMailShort", 0, "caption");
  FName = MakeLabel(FMain, "AccNameLabel");
  FName->setWordWrap(false);
  FName->setProperty("elides", true);
  // Ignored lets the layout make the label narrower than its text. With a normal size hint a long
  // name would widen the row instead of being elided.
  FName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  FLogIn = new QWidget(FMain);
  FLogIn->setObjectName("LogInRectangle");
  auto* logIn = MakeLabel(FLogIn, "LogInLabel", Text::LogIn, "label");
  logIn->setWordWrap(false);
  logIn->setProperty("tone", "link");
  auto* logInLayout = new QHBoxLayout(FLogIn);
  logInLayout->setContentsMargins(0, 0, 0, 0);
  logInLayout->addWidget(logIn);
  auto* row = new QHBoxLayout(FMain);
  row->addWidget(FEmblem);
  row->addWidget(FName, 1);
  row->addWidget(FLogIn);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FMain);
  setMinimumHeight(kHitMin);
}

std::string TAccItemFrame::AccName() const {
  return FFullName.toStdString();
}

void TAccItemFrame::resizeEvent(QResizeEvent* Event) {
  QFrame::resizeEvent(Event);
  ElideName();
}

void TAccItemFrame::ElideName() {
  // Cutting from the full name, not from the label's present text, brings letters back when the
  // row grows wider again.
  FName->setText(FName->fontMetrics().elidedText(FFullName, Qt::ElideRight, FName->width()));
}

void TAccItemFrame::SetAccName(const std::string& Name) {
  const QString text = QString::fromStdString(Name);
  // Names elide at the end in rows; the whole name stays in the tooltip.
  FFullName = text;
  FName->setToolTip(text);
  ElideName();
  FMailShort->clear();
  FLogoName = ExistingLogo(AccountLogoName(Name));
  FEmblem->setProperty("logo", QString::fromStdString(FLogoName));
  // Rendered from the bundled picture at the emblem's size and the screen's pixel ratio.
  const QPixmap logo =
      TResourcesForm::Instance().GetBitmap(FLogoName, QSize(kEmblemSize, kEmblemSize));
  if (!logo.isNull()) FEmblem->setPixmap(logo);
}

}  // namespace norvex::ui::onboarding
