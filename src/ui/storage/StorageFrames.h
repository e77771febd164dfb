// The storage screens' common frames: the top bar with the storage logo, the bottom tab bar
// ("Files", "Create", "Settings"), the file or folder row and the action sheet of five uploads.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/base/BaseFrame.h"
#include "ui/storage/StorageLogic.h"

class QLabel;
class QScrollArea;

namespace norvex::ui {

class TBackButton;
class TClosedBarFrame;
class TIconPanel;
class TToolButton;

class TStorageNavigationBarFrame : public QWidget {
 public:
  explicit TStorageNavigationBarFrame(QWidget* Parent = nullptr);
  TBackButton* BackButton() const { return FBack; }
  TToolButton* MenuLayout() const { return FMenu; }
  // Takes the focus from the form's controls, then back to the feature's savepoint.
  void MenuLayoutClick();

  static constexpr int kWidth = 346;
  static constexpr int kHeight = 60;
  static constexpr int kMenuWidth = 42;
  static constexpr int kMenuHeight = 50;
  static constexpr int kLogoMargin = 10;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  TIconPanel* FLogo;
  TBackButton* FBack;
  TToolButton* FMenu;
};

// Tabs act on press, as the bar's buttons of the other screens do; "Create" is the screen's.
class TStorageTabBarFrame : public QWidget {
 public:
  explicit TStorageTabBarFrame(QWidget* Parent = nullptr);
  void SetActiveTab(int32_t TabIndex);
  // The create tab's click, set by the screen.
  std::function<void()> OnCreate;

  QWidget* FilesLayout() const { return FTabs[0]; }
  QWidget* CreateLayout() const { return FTabs[1]; }
  QWidget* SettingsLayout() const { return FTabs[2]; }
  QWidget* PagesLayout() const { return FPages; }
  QLabel* TabLabel(int Index) const { return FLabels.at(static_cast<size_t>(Index)); }
  TIconPanel* FilesIcon() const { return FFilesIcon; }
  TIconPanel* SettingsIcon() const { return FSettingsIcon; }
  // Lays the tabs out: 10 % empty at each end, 19 % per tab, equal gaps.
  void PagesLayoutResized();

  static constexpr int kHeight = 70;
  static constexpr int kPagesHeight = 62;
  static constexpr int kFilesIconHeight = 22;
  static constexpr int kSettingsIconHeight = 25;
  static constexpr double kEndShare = 0.1;
  static constexpr double kTabShare = 0.19;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void TabPressed(int Index);

  QWidget* FPages;
  std::array<QWidget*, 3> FTabs{};
  std::array<QLabel*, 3> FLabels{};
  TIconPanel* FFilesIcon;
  TIconPanel* FSettingsIcon;
};

enum class TRowCorners { None, Top, Bottom, All };

// One file or folder of the lists, and one kind of upload in the action sheet.
class TFileItemFrame : public QWidget {
 public:
  explicit TFileItemFrame(QWidget* Parent = nullptr);

  void SetFileData(const std::string& FileName, int64_t Size, TDateTime CreationTime);
  void SetFolderData(const std::string& FolderName, const std::string& Description,
                     TFolderCategory Category);
  void SetDescription(const std::string& Description);
  void SetDescriptionFolderData(int32_t FilesCount, int64_t Size);
  void SetIcon(const std::string& Style);
  void SetCorners(TRowCorners Corners);
  TRowCorners Corners() const { return FCorners; }
  void SetSeparatorVisible(bool Visible);
  bool SeparatorVisible() const;

  const std::string& FileName() const { return FFileName; }
  int64_t FileSize() const { return FFileSize; }
  TFolderCategory FolderCategory() const { return FFolderCategory; }
  const std::string& IconStyle() const;
  int64_t Tag = 0;
  std::function<void()> OnClick;

  QLabel* Label1() const { return FLabel1; }
  QLabel* Label2() const { return FLabel2; }

  static constexpr int kHeight = 60;
  static constexpr int kIconSide = 36;

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  std::string FFileName;
  int64_t FFileSize = 0;
  TFolderCategory FFolderCategory = TFolderCategory::Others;
  TRowCorners FCorners = TRowCorners::None;
  bool FPressed = false;
  QWidget* FBack;
  TIconPanel* FImage;
  QLabel* FLabel1;
  QLabel* FLabel2;
  QWidget* FSeparator;
};

// First row: top corners; last: bottom corners and no separator; one row: all four.
void UpdateItemCorners(const std::vector<TFileItemFrame*>& Rows);

class TStorageFileActionsFrame : public TBaseFrame {
 public:
  explicit TStorageFileActionsFrame(QWidget* Parent = nullptr);
  TFileItemFrame* ImageFrame() const { return FRows[0]; }
  TFileItemFrame* MusicFrame() const { return FRows[1]; }
  TFileItemFrame* FileFrame() const { return FRows[2]; }
  TFileItemFrame* DocFrame() const { return FRows[3]; }
  TFileItemFrame* VideoFrame() const { return FRows[4]; }
  TClosedBarFrame* ClosedBar() const { return FBar; }

 private:
  std::array<TFileItemFrame*, 5> FRows{};
  TClosedBarFrame* FBar;
};

}  // namespace norvex::ui
