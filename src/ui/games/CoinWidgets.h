// The painted parts of the coin game: the coin, turned about its horizontal axis, and the two
// side buttons whose outline and fill follow their selection.
#pragma once

#include <QColor>
#include <QPushButton>
#include <QWidget>

#include "contracts/GameResults.h"

class QLabel;
class QVariantAnimation;

namespace norvex::ui {

class TCoinView : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor headFrom READ HeadFrom WRITE SetHeadFrom)
  Q_PROPERTY(QColor headTo READ HeadTo WRITE SetHeadTo)
  Q_PROPERTY(QColor tailColor READ TailColor WRITE SetTailColor)
  Q_PROPERTY(QColor edgeColor READ EdgeColor WRITE SetEdgeColor)

 public:
  explicit TCoinView(QWidget* Parent = nullptr);

  // Degrees about the horizontal axis, as turned so far.
  double Angle() const { return FAngle; }
  void SetAngle(double Degrees);
  TCoinSide Face() const;
  // The face's height as a share of its width: |cos| of the angle.
  double HeightShare() const;

  QColor HeadFrom() const { return FHeadFrom; }
  void SetHeadFrom(const QColor& C) {
    FHeadFrom = C;
    update();
  }
  QColor HeadTo() const { return FHeadTo; }
  void SetHeadTo(const QColor& C) {
    FHeadTo = C;
    update();
  }
  QColor TailColor() const { return FTail; }
  void SetTailColor(const QColor& C) {
    FTail = C;
    update();
  }
  QColor EdgeColor() const { return FEdge; }
  void SetEdgeColor(const QColor& C) {
    FEdge = C;
    update();
  }

  static constexpr double kStartAngle = 180;
  static constexpr int kSide = 160;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  double FAngle = kStartAngle;
  QColor FHeadFrom;
  QColor FHeadTo;
  QColor FTail;
  QColor FEdge;
};

// HEAD or TALL: Selection 0 is chosen, 1 is not; in between while the choice glides.
class TCoinSideButton : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(QColor idleColor READ IdleColor WRITE SetIdleColor)
  Q_PROPERTY(QColor fromColor READ FromColor WRITE SetFromColor)
  Q_PROPERTY(QColor toColor READ ToColor WRITE SetToColor)

 public:
  TCoinSideButton(const char* Name, const char* LabelName, bool Head, QWidget* Parent);
  ~TCoinSideButton() override;

  void SetCaption(const QString& Text);
  // Glides to chosen (true) or not.
  void Choose(bool Chosen, bool Animated);
  double Selection() const { return FX; }
  // The outline in the unit square at selection X.
  static QString OutlineText(bool Head, double X);
  QLabel* Caption() const { return FLabel; }

  QColor IdleColor() const { return FIdle; }
  void SetIdleColor(const QColor& C) {
    FIdle = C;
    update();
  }
  QColor FromColor() const { return FFrom; }
  void SetFromColor(const QColor& C) {
    FFrom = C;
    update();
  }
  QColor ToColor() const { return FTo; }
  void SetToColor(const QColor& C) {
    FTo = C;
    update();
  }

  static constexpr int kGlideMs = 200;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  void SetSelection(double X);

  bool FHead;
  double FX = 1;
  QLabel* FLabel;
  QVariantAnimation* FGlide;
  QColor FIdle;
  QColor FFrom;
  QColor FTo;
};

}  // namespace norvex::ui
