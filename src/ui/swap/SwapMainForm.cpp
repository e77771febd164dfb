/*
 * Builds the introduction page of the swap service and turns its two answers into calls on the
 * shared UI object. The texts sit in a scrolling body, while Start and Cancel stand below it in
 * the form's own layout. Start opens the buy and sell screen and Cancel leaves through the UI's
 * own cancel. The keyboard takes the same path as the mouse, since the key handler clicks the
 * buttons instead of repeating their actions.
 */
#include "ui/swap/SwapMainForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/style/Style.h"
#include "ui/swap/SwapAmounts.h"
#include "ui/swap/SwapControls.h"
#include "ui/swap/SwapOverlays.h"
#include "ui/swap/SwapTexts.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/Controls.h"

namespace norvex::ui::swap {
namespace {
constexpr int kMainPictureSide = 96;
}  // namespace

TJOVSwapMainForm::TJOVSwapMainForm(QWidget* Parent) : TBaseForm(Parent) {
  QVBoxLayout* layout = MakeFormLayout(this, "JOVSwapMainForm");
  MarkSwapFamily(this);
  FBar = new TJOVSwapNavigationBarFrame(this);
  layout->addWidget(FBar);
  auto body = MakeScreenBody(this, layout, "VertScrollBox");
  // The body's scroll box is handed to the base form, so this has to follow MakeScreenBody, which
  // creates it.
  SetControlledScrollBox(body.Box);
  QLabel* picture = Label(body.Content, "ZaZaviImage", nullptr, false);
  picture->setAlignment(Qt::AlignCenter);
  picture->setPixmap(SymbolPicture(kSwapSymbol, kMainPictureSide));
  QLabel* title = Label(body.Content, "SwapText");
  title->setAlignment(Qt::AlignCenter);
  Style::set(title, "type", "title");
  title->setText(kServiceName);
  QLabel* fast = Label(body.Content, "FastText");
  fast->setAlignment(Qt::AlignCenter);
  Style::set(fast, "type", "headline");
  // "&&" in the table is the escaped ampersand of a caption.
  fast->setText(QString::fromStdString(GetText(Text::FastNoFee)).replace("&&", "&"));
  QLabel* text = Label(body.Content, "BuySellText", "text2");
  text->setAlignment(Qt::AlignCenter);
  text->setText(QString::fromStdString(GetTextFmt(Text::BuySellOrExchange, {kSwapSymbol})));
  for (QWidget* w : {static_cast<QWidget*>(picture), static_cast<QWidget*>(title),
                     static_cast<QWidget*>(fast), static_cast<QWidget*>(text)})
    body.Column->addWidget(w);
  // The stretch takes the spare height under the texts and keeps them together at the top of a
  // tall window.
  body.Column->addStretch(1);

  // This panel is a child of the form and not of the scroll content, so the buttons stay in place
  // while the texts scroll.
  auto* bottom = new QWidget(this);
  Style::set(bottom, "surface", "page");
  bottom->setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(bottom);
  auto* startBack = new QWidget(bottom);
  startBack->setObjectName("StartBackgroundRectangle");
  auto* h = new QHBoxLayout(startBack);
  h->setContentsMargins(0, 0, 0, 0);
  FStart = PillButton(startBack, "StartRectangle", "StartText");
  FStart->SetCaption(GetText(Text::StartZaZaviApp));
  h->addWidget(FStart);
  FCancel = PillButton(bottom, "CancelRectangle", "CancelText", "secondary");
  FCancel->SetCaption(GetText(Text::Cancel));
  column->addWidget(startBack);
  column->addWidget(FCancel);
  layout->addWidget(bottom);
  ApplyMediumFontWeight({fast, FStart->Caption(), FCancel->Caption()});
  FStart->setDefault(true);
  // The UI object is looked up at the moment of the click, not when the form is built. If there is
  // none then, the click has no effect.
  connect(FStart, &QPushButton::clicked, this, [] {
    if (auto ui = norvex::UI) ui->ShowJOVSwapBuySell();
  });
  connect(FCancel, &QPushButton::clicked, this, [] {
    if (auto ui = norvex::UI) ui->Cancel();
  });
}

void TJOVSwapMainForm::hideEvent(QHideEvent* Event) {
  // Focus is taken from the child widget before the base class handles the hide, so a hidden form
  // doesn't keep a focused button.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  TBaseForm::hideEvent(Event);
}

void TJOVSwapMainForm::keyPressEvent(QKeyEvent* Event) {
  // click() runs the same connection as a mouse click. The early return keeps the base form from
  // handling the key a second time; the same holds for the back key below.
  if (IsEnter(Event)) {
    FStart->click();
    return;
  }
  if (Event->key() == kKeyBack) {
    FCancel->click();
    return;
  }
  TBaseForm::keyPressEvent(Event);
}

}  // namespace norvex::ui::swap
