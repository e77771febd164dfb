// A wrapped text whose anchors are coloured, clickable ranges (the text of the message window
// and of TTextFrame). The pointer turns into a hand over a link; a release on one hands it on.
#pragma once

#include <QTextLayout>
#include <QWidget>
#include <functional>
#include <string>

#include "ui/util/TextLinks.h"

namespace norvex::ui {

class TLinkLabel : public QWidget {
 public:
  explicit TLinkLabel(QWidget* Parent = nullptr);

  void SetTextLinks(TTextLinks Links);
  const TTextLinks& TextLinks() const { return FLinks; }
  // Width the text wraps at; 0 = the widget's own width.
  void SetMaxWidth(double Width);
  // The size of the text laid out at the wrapping width.
  QSizeF LaidOutSize() const;
  std::string GetLinkByPoint(QPointF Point) const;
  // Where a link's character at Index is drawn (its centre), for tests and accessibility.
  QPointF PositionOf(int Index) const;
  void SetLinkProc(std::function<void(const std::string&)> Proc) { FLinkProc = std::move(Proc); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int Width) const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void resizeEvent(QResizeEvent*) override;
  void changeEvent(QEvent* Event) override;

 private:
  double WrapWidth(int Width) const;
  void Relayout() const;

  TTextLinks FLinks;
  double FMaxWidth = 0;
  std::function<void(const std::string&)> FLinkProc;
  mutable QTextLayout FLayout;
  mutable QSizeF FSize;
  mutable double FLaidOutAt = -1;
};

}  // namespace norvex::ui
