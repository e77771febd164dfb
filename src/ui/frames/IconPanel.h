// A panel that shows a named picture of the image registry: tinted in its icon colour (which the
// stylesheet or the owner sets), or as drawn for pictures of their own colours. A name the
// registry lacks shows a small mark in the icon colour.
#pragma once

#include <QColor>
#include <QWidget>
#include <string>

namespace norvex::ui {

class TIconPanel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor iconColor READ IconColor WRITE SetIconColor)

 public:
  explicit TIconPanel(QWidget* Parent = nullptr);

  void SetImageName(const std::string& Name);
  const std::string& ImageName() const { return FName; }
  QColor IconColor() const { return FColor; }
  void SetIconColor(const QColor& Color);
  // False for multicolour pictures (logos).
  void SetTinted(bool Tinted);

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  std::string FName;
  QColor FColor;
  bool FTinted = true;
};

}  // namespace norvex::ui
