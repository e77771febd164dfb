// The offer of a newer program version, faded in over a screen with "Back" and "Update".
#pragma once

#include <QFrame>
#include <functional>

class QLabel;
class QVariantAnimation;
class QGraphicsOpacityEffect;

namespace norvex::ui::onboarding {

class TCaptionButton;

inline constexpr int kFadeMs = 100;

class TUpdateVersionFrame : public QFrame {
 public:
  explicit TUpdateVersionFrame(QWidget* Owner);
  // Lays the frame over Form with the message and fades it in.
  void DoUpdate(QWidget* Form, const QString& Message);
  // Fades out; the frame leaves its screen when the fade ends.
  void Hide();
  bool Shown() const { return isVisible(); }

  // The screens that use the frame put their own handlers here; Back hides it by default.
  std::function<void()> OnBack;
  std::function<void()> OnUpdate;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  QLabel* FMessage;
  QFrame* FPanel;
  TCaptionButton* FBack;
  TCaptionButton* FUpdate;
  QGraphicsOpacityEffect* FOpacity;
  QVariantAnimation* FShowAnimation;
};

}  // namespace norvex::ui::onboarding
