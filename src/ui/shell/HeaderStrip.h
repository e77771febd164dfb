// The network header the shell draws at the top of a screen: the network's caption, a red dot
// while the node link is down and, when the network asks for it, the server's address.
#pragma once

#include <QWidget>

namespace norvex::ui {

struct THeaderState;

class THeaderStrip : public QWidget {
 public:
  static constexpr const char* kName = "NetworkHeader";
  THeaderStrip(QWidget* Form, const THeaderState& State);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  const THeaderState& FState;
};

}  // namespace norvex::ui
