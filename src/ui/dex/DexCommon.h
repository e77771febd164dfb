// What the exchange screens share: the navigation bar with its close cross, the tab bar, the base
// of a screen with its connection handling, and the small text rules of the rows.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <functional>
#include <string>
#include <utility>

#include "lib/UnixTime.h"
#include "ui/base/BaseForm.h"

class QScrollArea;
class QVBoxLayout;

namespace norvex::ui {

class TBackButton;
class TToolButton;

// Local wall time as a date-time value; screens take it injected so tests fix "today".
using TDexWallClock = std::function<TDateTime()>;
TDateTime DexLocalNow();

// A change's tone as it is shown with two decimals: "up", "down", or "text2" for a change that
// shows as 0.00 (no direction to colour).
const char* ChangeTone(long double Percent);
// A pair's high or low: empty while the pair has no trade (both 0), else the formatted value.
std::string PairExtreme(const std::string& Counter, long double High, long double Low,
                        long double Value);

// "BASE/COUNTER" split strictly at "/": exactly two parts or nothing.
bool SplitPair(const std::string& Pair, std::string& Base, std::string& Counter);
// Tickers are ASCII: a case-blind prefix test that a Turkish UI does not bend ("i" finds "I").
bool StartsWithTicker(const std::string& Text, const std::string& Prefix);

class TDEXNavigationBarFrame : public QWidget {
 public:
  explicit TDEXNavigationBarFrame(QWidget* Parent = nullptr);
  TBackButton* BackButton() const { return FBack; }
  TToolButton* CloseImage() const { return FClose; }
  // The close cross: leaves the exchange for the screen it was entered from.
  void MenuLayoutClick();

  static constexpr int kHeight = 60;

 private:
  TBackButton* FBack;
  TToolButton* FClose;
};

class TDEXTabBarFrame : public QWidget {
 public:
  enum class TTab { Markets, Tokens, Orders, Wallets };
  TDEXTabBarFrame(TTab Current, QWidget* Parent = nullptr);
  QPushButton* Tab(TTab Tab) const;

  static constexpr int kHeight = 75;

 private:
  QPushButton* FTabs[4];
};

// A flat button that looks like text (the header titles, counters and links of the rows).
class TTextButton : public QPushButton {
 public:
  TTextButton(const char* Name, QWidget* Parent);
  void SetText(const std::string& Text);
  // A dynamic property the stylesheet selects on ("selected", "tone").
  void SetState(const char* Property, const char* Value);
};

// A one-line name that ends in "…" when its place is too narrow (names in rows).
class TElidedLabel : public QLabel {
 public:
  TElidedLabel(const char* Name, QWidget* Parent);
  void SetFullText(const QString& Text);
  const QString& FullText() const { return FText; }
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void Fit();
  QString FText;
};

// The base of every exchange screen: bar on top, a scrolling body, optionally the tab bar; the
// screen's own show runs once per opening.
class TDEXForm : public TBaseForm {
 public:
  TDEXForm(const char* Name, bool TabBar, TDEXTabBarFrame::TTab Tab, QWidget* Parent);
  TDEXNavigationBarFrame* NavigationBar() const { return FBar; }

 protected:
  virtual void FormShow() {}
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  // True when the exchange is connected; else reports "Error" so the notice shows where it may.
  static bool CheckReady();

  QVBoxLayout* FFormLayout;
  QScrollArea* FBox = nullptr;
  QWidget* FContent = nullptr;
  QVBoxLayout* FColumn = nullptr;
  TDEXNavigationBarFrame* FBar;
  TDEXTabBarFrame* FTabBar = nullptr;

  static constexpr int kSide = 15;
};

}  // namespace norvex::ui
