// The shell's object: creation, the application's events, navigation, the header and the lock.
#include "ui/shell/UICore.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

#include "app/AppRefs.h"
#include "ui/resources/Fonts.h"
#include "ui/shell/Clock.h"
#include "ui/shell/CoreGuard.h"
#include "ui/shell/HeaderStrip.h"
#include "ui/shell/IShowFormHandler.h"
#include "ui/shell/Notifier.h"
#include "ui/style/Style.h"

namespace norvex::ui {

namespace {

constexpr int kWindowWidth = 346;
constexpr int kWindowHeight = 720;
// The stored Tag of screens that are never pushed on the back stack.
constexpr const char* kTagProperty = "Tag";
constexpr int kNeverRememberedTag = -1;

// A form without the property gives an invalid QVariant, whose toInt() is 0, so an untagged form
// counts as remembered.
int Tag(const QWidget* Form) {
  return Form->property(kTagProperty).toInt();
}

}  // namespace

// CreateFormOnce asks this once, when it builds the form, and stores the answer as the form's Tag;
// FormBeforeShown reads only the Tag.
bool IsNeverRemembered(TScreen Screen) {
  switch (Screen) {
    case TScreen::Welcome:
    case TScreen::Install:
    case TScreen::NewRegistration:
    case TScreen::EnterPass:
    case TScreen::Congrats:
    case TScreen::ImportPrivateKey:
    case TScreen::ImportKeySuccess:
    case TScreen::LockScreen:
    case TScreen::NodeUpdate:
    case TScreen::ImportPWZ:
    case TScreen::ImportPWZ2fa:
    case TScreen::ImportPWZ3:
    case TScreen::ImportPWZ4:
    case TScreen::ImportPWZ5:
    case TScreen::TokenStart:
    case TScreen::TokenCreate:
    case TScreen::TokenChange:
    case TScreen::PaymentStart:
    case TScreen::DEXCongratulations:
      return true;
    default:
      return false;
  }
}

// The application's events the shell follows: shows of top-level forms, the main form's
// activation and window-manager close, and the application's foreground state.
class TShellEvents : public QObject {
 public:
  // A filter on the application sees the events of its widgets without each form having to install
  // one. Switching to the application can reach AppActivated twice, through the state signal and
  // through the main window's activation, so that method has to bear repeated calls.
  explicit TShellEvents(TUICore& Core) : FCore(Core) {
    qApp->installEventFilter(this);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this,
                     [this](Qt::ApplicationState State) {
                       if (State == Qt::ApplicationActive)
                         FCore.ApplicationBecameActive();
                       else
                         FCore.AppDeactivated();
                     });
  }
  ~TShellEvents() override {
    // qApp is null once the application object is gone.
    if (qApp) qApp->removeEventFilter(this);
  }

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (!Watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(Watched);
    switch (Event->type()) {
      case QEvent::Show:
        // Spontaneous shows come from the window system, such as a restored window, and are no
        // navigation. FFiringShow marks the event ShowForm sends by hand to a form that is already
        // visible.
        if (!Event->spontaneous() && !FCore.FFiringShow && IsScreenForm(widget))
          FCore.FormBeforeShown(widget);
        break;
      case QEvent::WindowActivate:
        if (widget == FCore.FMainForm) FCore.AppActivated();
        break;
      case QEvent::WindowDeactivate:
        if (widget == FCore.FMainForm) FCore.AppDeactivated();
        break;
      case QEvent::Close:
        // The form is still visible while its close event is being filtered, so the visibility
        // check is queued until the close has gone through. A close made by the program is not
        // spontaneous and is checked in CloseForm.
        if (Event->spontaneous() && widget == FCore.FMainForm)
          QMetaObject::invokeMethod(
              this, [this] { FCore.EndRunIfMainClosed(); }, Qt::QueuedConnection);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // Accepts only unparented, non-modal windows listed in FForms, so dialogs and popups do not
  // disturb the back stack.
  bool IsScreenForm(QWidget* Widget) const {
    if (!Widget->isWindow() || Widget->parentWidget() || Widget->isModal()) return false;
    const Qt::WindowType type = Widget->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) return false;
    return std::any_of(FCore.FForms.begin(), FCore.FForms.end(),
                       [Widget](const QPointer<QWidget>& Form) { return Form == Widget; });
  }

  TUICore& FCore;
};

TUICore::TUICore(TUICoreSeams Seams) : FSeams(std::move(Seams)) {
  // Seams the caller left empty get the real implementation. This comes before the event filter is
  // installed, because its handlers use the clock.
  if (!FSeams.Clock) FSeams.Clock = CreateSteadyClock();
  if (!FSeams.Dialogs) FSeams.Dialogs = CreateWidgetDialogs();
  if (!FSeams.Notifier) FSeams.Notifier = CreateSessionNotifier();
  if (!FSeams.Quit) FSeams.Quit = [] { QCoreApplication::exit(0); };
  InstallPlatformFont("Acrom");
  LoadAppStyle();
  // Only the main form's close ends the run, not the last window's.
  QApplication::setQuitOnLastWindowClosed(false);
  FEvents = std::make_unique<TShellEvents>(*this);
  FLockTimer = std::make_unique<QTimer>();
  FLockTimer->setSingleShot(true);
  FLockTimer->setInterval(kLockTimerMs);
  QObject::connect(FLockTimer.get(), &QTimer::timeout,
                   [] { WithCore([&](IAppCore& core) { core.DoLockScreen(); }); });
}

TUICore::~TUICore() {
  // The timer and the event filter go first, so neither calls into the shell while its forms are
  // being destroyed. The forms are held by QPointer, so one deleted elsewhere reads as null and is
  // skipped.
  FLockTimer.reset();
  FEvents.reset();
  if (FNotificationIsGranted) FSeams.Notifier->WithdrawAll();
  ReleaseOverlays();
  for (auto& form : FForms)
    if (form) delete form.data();
}

void TUICore::PassException(std::exception_ptr Error) noexcept {
  guard_detail::Report(std::move(Error));
}

void TUICore::RegisterScreen(TScreen Screen, TScreenFactory Factory) {
  FFactories[static_cast<size_t>(Screen)] = std::move(Factory);
}

QWidget* TUICore::Screen(TScreen Screen) const {
  return FScreens[static_cast<size_t>(Screen)];
}

// MakeMain and OnCreated take effect only on the call that builds the form; later calls return the
// existing one. The slot is filled before OnCreated runs, so a request for the same screen from
// inside it does not build a second.
QWidget* TUICore::CreateFormOnce(TScreen Screen, bool MakeMain,
                                 const std::function<void(QWidget*)>& OnCreated) {
  auto& slot = FScreens[static_cast<size_t>(Screen)];
  if (slot) return slot;
  const auto& factory = FFactories[static_cast<size_t>(Screen)];
  // A screen whose family is not built yet: nothing to create.
  if (!factory) return nullptr;
  QWidget* form = factory();
  if (!form) return nullptr;
  slot = form;
  FForms.emplace_back(form);
  if (IsNeverRemembered(Screen)) form->setProperty(kTagProperty, kNeverRememberedTag);
  int height = kWindowHeight;
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    height = std::min(height, screen->availableGeometry().height());
  form->resize(kWindowWidth, height);
  if (MakeMain) FMainForm = form;
  if (OnCreated) OnCreated(form);
  return form;
}

// Destroys the forms that DropForm put aside. It runs at the next ShowForm, or in Cancel when
// there is no savepoint.
void TUICore::ReleaseForms() {
  for (auto& form : FReleaseForms)
    if (form) form->deleteLater();
  FReleaseForms.clear();
}

// The navigation itself happens inside Form->show(): the show event reaches TShellEvents, which
// calls FormBeforeShown to update the back stack and close the previous screen. A null form is
// allowed and only releases the dropped forms.
void TUICore::ShowForm(QWidget* Form, bool MakeMain) {
  ReleaseForms();
  if (!Form) return;
  // Nothing comes up over the lock screen: each show waits for the unlock, in order.
  if (LockScreenInFront() && Form != Screen(TScreen::LockScreen)) {
    // ShowFormUnremembered switches the flag back on as soon as this call returns, so the held
    // step has to carry the value of now.
    const bool backward = FEnableBackward;
    FHeld.push_back([this, Held = QPointer<QWidget>(Form), MakeMain, backward] {
      if (!Held) return;
      FEnableBackward = backward;
      ShowForm(Held, MakeMain);
      FEnableBackward = true;
    });
    return;
  }
  // Must come before show(), since IsScreenForm ignores a form that is not in the list.
  if (std::none_of(FForms.begin(), FForms.end(),
                   [Form](const QPointer<QWidget>& F) { return F == Form; }))
    FForms.emplace_back(Form);
  if (Form->isVisible()) {
    // Showing a visible form fires no show event; the screen still expects one.
    FFiringShow = true;
    QShowEvent event;
    QCoreApplication::sendEvent(Form, &event);
    FFiringShow = false;
  }
  Form->setWindowTitle(kWindowTitle);
  Form->show();
  if (MakeMain) FMainForm = Form;
  ApplyHeader(Form);
}

QWidget* TUICore::CreateAndShowForm(TScreen Screen, bool MakeMain) {
  QWidget* form = CreateFormOnce(Screen, MakeMain);
  ShowForm(form, MakeMain);
  return form;
}

void TUICore::ShowFormUnremembered(QWidget* Form) {
  // The flag is read while the show event is delivered inside ShowForm, so it needs to be off only
  // for this call.
  FEnableBackward = false;
  ShowForm(Form, false);
  FEnableBackward = true;
}

void TUICore::FormBeforeShown(QWidget* Form) {
  // The form being shown already counts as visible: the screen left is another one.
  QWidget* previous = CurrentForm(Form);
  if (previous)
    if (QWidget* focused = previous->focusWidget()) focused->clearFocus();
  if (FEnableBackward && previous && Tag(previous) != kNeverRememberedTag)
    FBackwardStack.emplace_back(previous);
  // Going forward to a screen already passed is a return to it: the steps taken since (a
  // finished NFT's create and congratulations screens) are not steps back from it any more.
  if (FEnableBackward) {
    // With A and B on the stack and C in front, going to B first pushes C and then cuts from B on,
    // which leaves A.
    const auto again = std::find(FBackwardStack.begin(), FBackwardStack.end(), Form);
    if (again != FBackwardStack.end()) FBackwardStack.erase(again, FBackwardStack.end());
  }
  // The new form becomes main before the old one closes: closing the main form ends the run.
  FMainForm = Form;
  if (previous) {
    // Centres the new form on the old one: from x 100 and width 400, a form 346 wide goes to x
    // 127.
    Form->move(previous->x() - (Form->width() - previous->width()) / 2,
               previous->y() - (Form->height() - previous->height()) / 2);
    previous->close();
  }
}

QWidget* TUICore::CurrentForm(const QWidget* Except) const {
  // The main form is the screen shown last; the window system's active window may still be the
  // previous screen until its events arrive.
  if (FMainForm && FMainForm != Except && FMainForm->isVisible()) return FMainForm;
  QWidget* active = QApplication::activeWindow();
  if (active && active != Except && active->isVisible() &&
      std::any_of(FForms.begin(), FForms.end(),
                  [active](const QPointer<QWidget>& F) { return F == active; }))
    return active;
  // The last resort is the visible form that was added latest.
  for (auto it = FForms.rbegin(); it != FForms.rend(); ++it)
    if (*it && *it != Except && (*it)->isVisible()) return *it;
  return nullptr;
}

// Oldest first; the last entry is the one Backward tries first.
std::vector<QWidget*> TUICore::BackStack() const {
  std::vector<QWidget*> out;
  for (const auto& form : FBackwardStack) out.push_back(form);
  return out;
}

void TUICore::CloseForm(QWidget* Form) {
  if (!Form) return;
  Form->close();
  // The event filter ignores closes made by the program, so the end of the run is checked here. If
  // another form has become main already, the run goes on.
  if (Form == FMainForm) EndRunIfMainClosed();
}

void TUICore::EndRunIfMainClosed() {
  // Looks at the state anew, since a queued call may arrive after another form has become main.
  if (FMainForm && !FMainForm->isVisible()) FSeams.Quit();
}

// Emptying the slot lets CreateFormOnce build the screen afresh. The back stack is cut from the
// form on: dropping B from A, B, C leaves A. Closing the main form ends the run, so show another
// form before dropping that one.
void TUICore::DropForm(TScreen Screen, bool Now) {
  auto& slot = FScreens[static_cast<size_t>(Screen)];
  QPointer<QWidget> form = slot;
  if (!form) return;
  slot = nullptr;
  CloseForm(form);
  auto first = std::find(FBackwardStack.begin(), FBackwardStack.end(), form);
  FBackwardStack.erase(first, FBackwardStack.end());
  // Destroyed through the event loop even when Now: the form may be the one whose handler asked.
  if (Now)
    form->deleteLater();
  else
    FReleaseForms.push_back(form);
}

bool TUICore::LockScreenInFront() const {
  QWidget* lock = Screen(TScreen::LockScreen);
  // FUnlocking lifts the hold while the lock screen is still visible.
  return lock && lock->isVisible() && !FUnlocking;
}

void TUICore::Backward() {
  // A step back while locked would close the lock screen: it waits for the unlock too.
  if (LockScreenInFront()) {
    FHeld.push_back([this] { Backward(); });
    return;
  }
  QWidget* current = CurrentForm();
  if (!current) return;
  QWidget* back = nullptr;
  // Skips entries whose form was deleted and entries for the current screen itself.
  while (!FBackwardStack.empty() && !back) {
    QWidget* top = FBackwardStack.back();
    FBackwardStack.pop_back();
    if (top && top != current) back = top;
  }
  if (back) {
    // With the flag off, FormBeforeShown neither pushes the screen being left nor cuts the stack.
    FEnableBackward = false;
    back->show();
    FEnableBackward = true;
    FMainForm = back;
  }
  // With nothing to go back to, this closes the main form and so ends the run.
  CloseForm(current);
}

void TUICore::Savepoint() {
  FCancelForm = CurrentForm();
}

void TUICore::Cancel() {
  if (!FCancelForm) {
    ReleaseForms();
    return;
  }
  auto last = std::find(FBackwardStack.rbegin(), FBackwardStack.rend(), FCancelForm);
  // base() points just past the entry found, so A, F, B, C with savepoint F becomes A, F. F stays
  // on the stack, and Backward passes over it while it is the current screen.
  if (last != FBackwardStack.rend()) FBackwardStack.erase(last.base(), FBackwardStack.end());
  FEnableBackward = false;
  ShowForm(FCancelForm, false);
  FEnableBackward = true;
  FCancelForm = nullptr;
}

void TUICore::ApplyHeader(QWidget* Form) {
  bool showHeader = true;
  if (auto* handler = dynamic_cast<IShowFormHandler*>(Form)) {
    handler->SetHeaderArea(0, kHeaderHeight);
    handler->SetHeaderColors(FHeader.FillColor, FHeader.TextColor);
    showHeader = handler->UseCoreHeader();
  }
  auto* strip = Form->findChild<THeaderStrip*>(THeaderStrip::kName, Qt::FindDirectChildrenOnly);
  if (!showHeader) {
    if (strip) strip->hide();
    return;
  }
  const QMargins margins = Form->contentsMargins();
  // The top margin is set and not added to, so repeated shows do not push the content further
  // down.
  Form->setContentsMargins(margins.left(), kHeaderHeight, margins.right(), margins.bottom());
  // The form owns the strip as its child, and later shows find it by name and reuse it. It refers
  // to FHeader directly, so update() is enough to show new values.
  if (!strip) strip = new THeaderStrip(Form, FHeader);
  strip->raise();
  strip->show();
  strip->update();
}

void TUICore::RepaintHeader() {
  if (QWidget* form = CurrentForm())
    if (auto* strip =
            form->findChild<THeaderStrip*>(THeaderStrip::kName, Qt::FindDirectChildrenOnly))
      strip->update();
}

void TUICore::AppDeactivated() {
  FAppActive = false;
  FLockTime = FSeams.Clock->Now() + kLockAfterAway;
}

void TUICore::AppActivated() {
  FAppActive = true;
  const auto now = FSeams.Clock->Now();
  // Compares with the old deadline before the next line moves it. A second activation right after
  // the first therefore meets the new deadline.
  if (FCanLock && now > FLockTime) FLockTimer->start();
  FLockTime = now + kLockAfterIdle;
}

void TUICore::ApplicationBecameActive() {
  if (QWidget* active = QApplication::activeWindow()) active->update();
  AppActivated();
  if (!FNotificationMessage.empty()) {
    // The text is taken out and the member cleared before ShowMessage, so another activation
    // meanwhile does not show it twice. The clear() is needed because a moved-from string has no
    // defined content.
    const std::string message = std::move(FNotificationMessage);
    FNotificationMessage.clear();
    ShowMessage(message);
    if (FNotificationIsGranted) FSeams.Notifier->WithdrawAll();
  }
}

// Closing the main form leads to Quit through CloseForm; without one, Quit is called directly.
void TUICore::Terminate() {
  if (FMainForm)
    CloseForm(FMainForm);
  else
    FSeams.Quit();
}

void TUICore::Run() {
  // The forms exist once the loop runs: the core composes its services and opens a screen.
  QMetaObject::invokeMethod(
      FEvents.get(),
      [this] {
        WithCore([](IAppCore& core) { core.Init(); });
        Guarded([this] {
          FSeams.Notifier->RequestPermission(
              [this](bool Granted) { FNotificationIsGranted = Granted; });
        });
      },
      Qt::QueuedConnection);
  // The queued start above runs once this loop turns.
  QApplication::exec();
  // The interface is released before the core shuts down, and from here on Run touches no member.
  UI.reset();
  WithCore([](IAppCore& core) { core.Shutdown(); });
}

bool TUICore::IsDesktop() {
  return true;
}

bool TUICore::IsMobile() {
  return !IsDesktop();
}

}  // namespace norvex::ui
