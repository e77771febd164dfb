// A panel that shows a named icon in a colour the stylesheet or the owner sets. Until the image
// registry provides the pictures, it shows only its colour's outline mark.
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

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  std::string FName;
  QColor FColor;
};

}  // namespace norvex::ui
