/*
 * Builds the named labels, buttons, boxes and margin-free layouts the wallet screens are put
 * together from, and sets the style properties on them. Two behaviours are attached from outside
 * as event filters owned by the widget they watch: the press ripple and the copying without
 * breaks. Breakable and the copy filter belong together through kBreak, which one puts in and the
 * other takes out. Sizes and colours come from style tokens, read when a widget or ripple is made.
 */
#include "ui/wallet/WalletWidgets.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <QAbstractButton>
#include <QLayout>
#include "app/AppRefs.h"
#include "text/TextTable.h"
#include "ui/anim/TouchAnimation.h"
#include "ui/resources/Resources.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/util/Controls.h"

namespace norvex::ui {
namespace {

// The invisible break Breakable puts into long texts.
constexpr QChar kBreak(0x200B);

// Owned by the control it watches.
class TPressRipple : public QObject {
 public:
  // Target is kept as a plain pointer, so it has to live as long as Control can still be pressed.
  TPressRipple(QWidget* Control, QWidget* Target, const QColor& Start, const QColor& Selected)
      : QObject(Control), FControl(Control), FTarget(Target), FAni(this) {
    FAni.SetStartColor(Start);
    FAni.SetSelectedColor(Selected);
    Control->installEventFilter(this);
  }

 protected:
  // Returns false for what it handles too, so the control still gets its own presses and clicks.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched != FControl) return false;
    switch (Event->type()) {
      case QEvent::MouseButtonPress:
        if (FControl->isEnabled()) {
          const QPointF at = static_cast<QMouseEvent*>(Event)->position();
          // mapFrom needs FControl to be an ancestor of FTarget, so a separate target has to lie
          // inside the control.
          FAni.Start(FTarget, FTarget == FControl ? at : FTarget->mapFrom(FControl, at));
        }
        break;
      case QEvent::MouseButtonRelease:
      case QEvent::Leave:
        FAni.Leave(false);
        break;
      // A hidden control has nothing left to fade on, so the ripple is cancelled instead of let
      // go.
      case QEvent::Hide:
        FAni.Cancel();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QWidget* FControl;
  QWidget* FTarget;
  TTouchAnimation FAni;
};

}  // namespace

void AddPressRipple(QWidget* Control, const char* Selected, QWidget* Target, const char* Start) {
  new TPressRipple(Control, Target ? Target : Control,
                   TokenColor(Start ? Start : tok::color::rippleStart), TokenColor(Selected));
}

// A push button's usual size policy fixes its height; Preferred lets the height follow the layout
// inside, such as a wrapped caption.
TLayoutButton::TLayoutButton(QWidget* Parent) : QPushButton(Parent) {
  setFlat(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// The layout's hint is raised to the minimum size set on the button, so a minimum hit size also
// shows in the hint.
QSize TLayoutButton::sizeHint() const {
  return layout() ? layout()->totalSizeHint().expandedTo(minimumSize()) : QPushButton::sizeHint();
}

QSize TLayoutButton::minimumSizeHint() const {
  return layout() ? layout()->totalMinimumSize() : QPushButton::minimumSizeHint();
}

bool TLayoutButton::hasHeightForWidth() const {
  return layout() ? layout()->hasHeightForWidth() : QPushButton::hasHeightForWidth();
}

// A set minimum height wins over a flatter layout: with a minimum of 48 and a layout that needs 36
// at this width, the answer is 48.
int TLayoutButton::heightForWidth(int Width) const {
  return layout() ? std::max(minimumHeight(), layout()->totalHeightForWidth(Width))
                  : QPushButton::heightForWidth(Width);
}

void EnsureWalletHitAreas(QWidget* Root) {
  // std::stoi reads the leading digits and ignores a unit after them, but throws when the token
  // does not begin with a number.
  EnsureHitAreas(Root, std::stoi(TokenValue(tok::size::hit)));
}

QString Breakable(const std::string& Text_) {
  // A zero-width space every few characters lets the label wrap inside the word.
  constexpr int kChunk = 8;
  // Chunks are counted in UTF-16 units: 20 of them become 8 + 8 + 4 with two breaks between, 22 in
  // all. Empty text stays empty, and text of up to 8 units gets no break.
  const QString text = QString::fromStdString(Text_);
  QString out;
  for (int i = 0; i < text.size(); i += kChunk) {
    if (i > 0) out += kBreak;
    out += text.mid(i, kChunk);
  }
  return out;
}

namespace {

// Takes over the label's copies: Ctrl+C and the selection clipboard get the text without the
// breaks; the label's own menu, which would copy them along, is not offered.
class TCleanCopy : public QObject {
 public:
  explicit TCleanCopy(QLabel* Label) : QObject(Label), FLabel(Label) {
    QClipboard* clipboard = QApplication::clipboard();
    // Setting the cleaned text raises this signal again; the second pass finds no kBreak and stops
    // there. Comparing with the label's own selection keeps the filter from rewriting what another
    // widget has selected.
    QObject::connect(clipboard, &QClipboard::selectionChanged, this, [this, clipboard] {
      const QString selected = clipboard->text(QClipboard::Selection);
      if (selected.contains(kBreak) && FLabel->hasSelectedText() &&
          selected == FLabel->selectedText())
        clipboard->setText(Clean(selected), QClipboard::Selection);
    });
  }

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::ContextMenu) {
      Event->accept();
      return true;
    }
    if (Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->matches(QKeySequence::Copy)) {
      // With nothing selected the clipboard keeps its content, yet the key is still consumed so
      // that the label does not handle the copy itself.
      if (FLabel->hasSelectedText())
        QApplication::clipboard()->setText(Clean(FLabel->selectedText()));
      Event->accept();
      return true;
    }
    return false;
  }

 private:
  static QString Clean(QString Text_) { return Text_.remove(kBreak); }

  QLabel* FLabel;
};

}  // namespace

// The filter is a child of the label and goes with it, so the caller has nothing to keep. A second
// call would add a second filter.
void CopyWithoutBreaks(QLabel* Label) {
  Label->installEventFilter(new TCleanCopy(Label));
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
  // Word wrap makes the label's height depend on its width, which TLayoutButton passes on through
  // heightForWidth.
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
  // Mouse events fall through the caption to the button; otherwise the label would lie between the
  // pointer and the clicks.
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

// Widget must not have a layout yet: Qt keeps the existing one and does not install a second.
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
  // A plain QWidget does not paint a stylesheet background without this attribute.
  Widget->setAttribute(Qt::WA_StyledBackground);
  Style::set(Widget, "surface", Surface);
}

TSymbolPicture::TSymbolPicture(QWidget* Parent, const char* Name, const char* Side)
    : QWidget(Parent), FSide(std::stoi(TokenValue(Side))) {
  setObjectName(Name);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TSymbolPicture::SetPicture(const std::string& Name, const std::string& Fallback) {
  const TResourcesForm& images = TResourcesForm::Instance();
  // Fallback is not looked up first; if it gives a null icon, paintEvent draws nothing. FName
  // keeps the name chosen here, which PictureName reports.
  FName = images.Has(Name) ? Name : Fallback;
  FIcon = images.GetMultiResBitmap(FName);
  update();
}

QSize TSymbolPicture::sizeHint() const {
  return {FSide, FSide};
}

QSize TSymbolPicture::minimumSizeHint() const {
  return sizeHint();
}

void TSymbolPicture::paintEvent(QPaintEvent*) {
  if (FIcon.isNull()) return;
  QPainter painter(this);
  // The square shrinks to fit a smaller widget: a side of 40 in a widget of 60 by 32 is drawn 32
  // wide at x 14, y 0.
  const int side = std::min({FSide, width(), height()});
  FIcon.paint(&painter, QRect((width() - side) / 2, (height() - side) / 2, side, side));
}

void SetWalletFamily(QWidget* Widget) {
  Style::set(Widget, "family", "wallet");
}

QScrollArea* NewScrollBox(QWidget* Parent) {
  auto* box = new QScrollArea(Parent);
  SetWalletFamily(box);
  box->setObjectName("VertScrollBox");
  // The body is resized with the viewport, so wrapping labels in it follow the window's width.
  box->setWidgetResizable(true);
  box->setFrameShape(QFrame::NoFrame);
  return box;
}

}  // namespace norvex::ui
