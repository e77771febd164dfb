#include "ui/wallet/WalletWidgets.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <QAbstractButton>
#include <QLayout>
#include "app/AppRefs.h"
#include "text/TextTable.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/util/Controls.h"

namespace norvex::ui {

TLayoutButton::TLayoutButton(QWidget* Parent) : QPushButton(Parent) {
  setFlat(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize TLayoutButton::sizeHint() const {
  return layout() ? layout()->totalSizeHint().expandedTo(minimumSize()) : QPushButton::sizeHint();
}

QSize TLayoutButton::minimumSizeHint() const {
  return layout() ? layout()->totalMinimumSize() : QPushButton::minimumSizeHint();
}

bool TLayoutButton::hasHeightForWidth() const {
  return layout() ? layout()->hasHeightForWidth() : QPushButton::hasHeightForWidth();
}

int TLayoutButton::heightForWidth(int Width) const {
  return layout() ? std::max(minimumHeight(), layout()->totalHeightForWidth(Width))
                  : QPushButton::heightForWidth(Width);
}

void EnsureWalletHitAreas(QWidget* Root) {
  EnsureHitAreas(Root, std::stoi(TokenValue(tok::size::hit)));
}

QString Breakable(const std::string& Text_) {
  // A zero-width space every few characters lets the label wrap inside the word.
  constexpr int kChunk = 8;
  const QString text = QString::fromStdString(Text_);
  QString out;
  for (int i = 0; i < text.size(); i += kChunk) {
    if (i > 0) out += QChar(0x200B);
    out += text.mid(i, kChunk);
  }
  return out;
}

QString Text(int32_t Id) {
  return QString::fromStdString(GetText(Id));
}

QString Qs(const std::string& Text) {
  return QString::fromStdString(Text);
}

std::string Ss(const QString& Text) {
  return Text.toStdString();
}

QLabel* NewLabel(QWidget* Parent, const char* Name, const QString& Caption) {
  auto* label = new QLabel(Caption, Parent);
  label->setObjectName(Name);
  label->setWordWrap(true);
  return label;
}

QPushButton* NewButton(QWidget* Parent, const char* Name, const char* LabelName,
                       const QString& Caption, QLabel** Label) {
  auto* button = new TLayoutButton(Parent);
  button->setObjectName(Name);
  button->setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(button);
  row->setContentsMargins(0, 0, 0, 0);
  QLabel* label = NewLabel(button, LabelName, Caption);
  label->setAlignment(Qt::AlignCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(label);
  if (Label) *Label = label;
  return button;
}

QWidget* NewBox(QWidget* Parent, const char* Name, bool Vertical) {
  auto* box = new QWidget(Parent);
  box->setObjectName(Name);
  if (Vertical)
    VBox(box);
  else
    HBox(box);
  return box;
}

QVBoxLayout* VBox(QWidget* Widget) {
  auto* layout = new QVBoxLayout(Widget);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

QHBoxLayout* HBox(QWidget* Widget) {
  auto* layout = new QHBoxLayout(Widget);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

void SetSurface(QWidget* Widget, const char* Surface) {
  Widget->setAttribute(Qt::WA_StyledBackground);
  Style::set(Widget, "surface", Surface);
}

TBottomDrawer::TBottomDrawer(QWidget* Form) : QWidget(Form), FForm(Form) {
  setObjectName("MultiView");
  SetSurface(this, "bar");
  VBox(this);
  hide();
  Form->installEventFilter(this);
}

void TBottomDrawer::SetPanel(QWidget* Panel) {
  if (FPanel == Panel) return;
  if (FPanel) {
    layout()->removeWidget(FPanel);
    FPanel->setParent(nullptr);
  }
  FPanel = Panel;
  if (Panel) {
    Panel->setParent(this);
    layout()->addWidget(Panel);
    Panel->show();
  }
}

void TBottomDrawer::ShowMaster() {
  Place();
  show();
  raise();
}

void TBottomDrawer::HideMaster() {
  if (!isVisible()) return;
  hide();
  if (OnHidden) OnHidden();
}

// The drawer leaves the top of the form in view, as the form's design asks.
void TBottomDrawer::Place() {
  constexpr int kTopGap = 40;
  const int height = std::max(0, FForm->height() - kTopGap);
  setGeometry(0, FForm->height() - height, FForm->width(), height);
}

bool TBottomDrawer::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FForm && Event->type() == QEvent::Resize && isVisible()) Place();
  return QWidget::eventFilter(Watched, Event);
}

TSliderStandIn::TSliderStandIn(QWidget* Parent, const char* Name, int Columns)
    : QScrollArea(Parent), FColumns(Columns) {
  setObjectName(Name);
  setWidgetResizable(Columns > 0);
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (Columns > 0) setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FContent = new QWidget;
  FGrid = new QGridLayout(FContent);
  FGrid->setContentsMargins(0, 0, 0, 0);
  setWidget(FContent);
}

void TSliderStandIn::AddControl(QWidget* Control) {
  Control->setParent(FContent);
  FControls.push_back(Control);
  Relayout();
  Control->show();
}

void TSliderStandIn::RemoveControl(QWidget* Control) {
  std::erase(FControls, Control);
  FGrid->removeWidget(Control);
  Control->hide();
  Relayout();
}

void TSliderStandIn::Relayout() {
  for (QWidget* control : FControls) FGrid->removeWidget(control);
  for (size_t i = 0; i < FControls.size(); ++i) {
    const int index = static_cast<int>(i);
    if (FColumns > 0)
      FGrid->addWidget(FControls[i], index / FColumns, index % FColumns);
    else
      FGrid->addWidget(FControls[i], 0, index);
  }
  Fit();
}

// The row keeps its natural size; the slider is as high as its content.
void TSliderStandIn::Fit() {
  FContent->adjustSize();
  const int bar = FColumns > 0 ? 0 : horizontalScrollBar()->sizeHint().height();
  setMinimumHeight(FContent->sizeHint().height() + bar);
}

std::vector<QWidget*> TSliderStandIn::Controls() const {
  return FControls;
}

void TSliderStandIn::Clear() {
  for (QWidget* control : std::vector<QWidget*>(FControls)) RemoveControl(control);
}

}  // namespace norvex::ui
