// The stored files of the explorer and folder screens: rows kept as records and painted in one
// widget, since an account's list can be long; a click on a row reports its file.
#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "queries/StorageTypes.h"
#include "ui/storage/StorageFrames.h"

namespace norvex::ui {

struct TFileRow {
  int32_t FileID = 0;  // the row's tag
  std::string FileName;
  int64_t FileSize = 0;
  queries::TFileCategory Category = queries::FILE_CATEGORY_NONE;
  TDateTime CreationTime = 0;
  // Size and creation time as shown; written when the row is first painted, since a long list
  // shows only a few of its rows.
  mutable std::string Description;
  std::string Icon;
  bool Visible = true;
  TRowCorners Corners = TRowCorners::None;
  bool SeparatorVisible = true;
};

// A row as the file lists show it: name, size and creation time, icon by extension.
TFileRow MakeFileRow(const queries::TFileItem& File);
// "<size>  <date and time>".
const std::string& RowDescription(const TFileRow& Row);

class TFileListView : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor cardColor READ CardColor WRITE SetCardColor)
  Q_PROPERTY(QColor textColor READ TextColor WRITE SetTextColor)
  Q_PROPERTY(QColor text2Color READ Text2Color WRITE SetText2Color)
  Q_PROPERTY(QColor lineColor READ LineColor WRITE SetLineColor)
  Q_PROPERTY(QColor pressedColor READ PressedColor WRITE SetPressedColor)

 public:
  explicit TFileListView(QWidget* Parent = nullptr);

  void SetRows(std::vector<TFileRow> Rows);
  void Clear();
  // Shows the rows Keep lets through, then rounds the ends of what shows.
  void ApplyFilter(const std::function<bool(const TFileRow&)>& Keep);
  const std::vector<TFileRow>& Rows() const { return FRows; }
  std::vector<const TFileRow*> VisibleRows() const;
  // The visible row under a point of the widget, or -1.
  int RowAt(int Y) const;
  std::function<void(int32_t FileID)> OnRowClick;
  // Ends a press without a click (the list moved).
  void Leave();

  QSize sizeHint() const override;

  QColor CardColor() const { return FCard; }
  void SetCardColor(const QColor& C) { FCard = C; }
  QColor TextColor() const { return FText; }
  void SetTextColor(const QColor& C) { FText = C; }
  QColor Text2Color() const { return FText2; }
  void SetText2Color(const QColor& C) { FText2 = C; }
  QColor LineColor() const { return FLine; }
  void SetLineColor(const QColor& C) { FLine = C; }
  QColor PressedColor() const { return FPressedColor; }
  void SetPressedColor(const QColor& C) { FPressedColor = C; }

  static constexpr int kRowHeight = TFileItemFrame::kHeight;
  static constexpr int kIconSide = TFileItemFrame::kIconSide;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void Relayout();

  std::vector<TFileRow> FRows;
  std::vector<size_t> FVisible;  // positions in FRows of the shown rows, in order
  int FPressed = -1;
  int FCurrent = -1;
  QColor FCard, FText, FText2, FLine, FPressedColor, FFocus;
  double FRadius;
  int FDescPixels;
};

}  // namespace norvex::ui
