// Operations on widgets and scroll boxes shared by the screens.
#pragma once

#include <QFont>
#include <QMargins>
#include <QRect>
#include <QRectF>
#include <initializer_list>
#include <vector>

#include "ui/base/GlideGuard.h"  // IsScrolling

class QAbstractScrollArea;
class QWidget;

namespace norvex::ui {

// Ends any glide of the box's list.
void StopScrolling(QAbstractScrollArea* Box);
// Animated: the list glides to (X, Y); otherwise it is put there at once.
void ScrollToPosition(QAbstractScrollArea* Box, bool Animated, double X, double Y);
// Brings Control into the box's visible part shrunk by Margins: to the top margin from above,
// to the bottom margin from below; a control already inside moves nothing.
void ScrollToControl(QWidget* Control, QAbstractScrollArea* Box, const QMargins& Margins,
                     bool Animated);
void ScrollToFocused(QWidget* Focused, QAbstractScrollArea* Box, const QMargins& Margins,
                     bool Animated);
// Width := round(Fraction * Area width); x := Area left + trunc(Pos * Area width).
void PlaceHorizontally(QWidget* Control, const QRectF& Area, double Pos, double Fraction);
// One row by fractions of the parent's width less its padding, with equal gaps between;
// null controls keep their place and are skipped. At least two widths.
void DistributeHorizontally(const std::vector<QWidget*>& Controls,
                            const std::vector<double>& Widths, QWidget* Parent);
// Runs the control's click as if it had been clicked.
void ClickControl(QWidget* Control);
// The union of the visible children's bounds, its height grown by the bottom padding.
QRect GetChildrenBounds(const QWidget* Control);
void RealignControl(QWidget* Control);
// Changes only the weight of the font.
void SetFontWeight(QWidget* Item, QFont::Weight Weight);
void SetMediumFontWeight(QWidget* Item);
void ApplyMediumFontWeight(std::initializer_list<QWidget*> Items);

// Grows every button under Root to at least MinSide × MinSide, the smallest target a pointer
// hits reliably.
void EnsureHitAreas(QWidget* Root, int MinSide);

}  // namespace norvex::ui
