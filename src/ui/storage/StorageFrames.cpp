/*
 * Builds the widgets the storage screens share and turns mouse and key input into calls. The top
 * bar's menu button and the outer tabs go straight to the global UI object, while the middle tab
 * and the rows only run a callback set from outside. The tabs are plain widgets watched through
 * the bar's event filter; the rows handle their own events. Whenever rows of a list are added,
 * shown or hidden, UpdateItemCorners has to run over it again. The action sheet is a fixed set of
 * the same rows.
 */
#include "ui/storage/StorageFrames.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "lib/Folder.h"
#include "text/LocaleFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/BackButton.h"
#include "ui/frames/ClosedBarFrame.h"
#include "ui/frames/IconPanel.h"
#include "ui/frames/ToolButton.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/Controls.h"

namespace norvex::ui {

namespace {

// Shared by the row's margins and its separator, so the line begins and ends level with the
// content.
constexpr int kRowPad = 12;

// Stands in for a click on the tabs and rows, which are plain widgets with no key handling of
// their own.
bool IsActivateKey(const QKeyEvent* Event) {
  return IsEnter(Event) || Event->key() == Qt::Key_Space;
}

}  // namespace

// Top bar.

TStorageNavigationBarFrame::TStorageNavigationBarFrame(QWidget* Parent) : QWidget(Parent) {
  // Only the height is fixed; the width is a starting value. The logo has to be created first: it
  // spans the full width, and later siblings stack above it, so both buttons stay on top.
  setFixedHeight(kHeight);
  resize(kWidth, kHeight);
  FLogo = new TIconPanel(this);
  FLogo->setObjectName("Panel1");
  FLogo->SetImageName("storagelogo");
  FLogo->SetTinted(false);
  FBack = new TBackButton(this);
  FBack->setObjectName("BackButton");
  FMenu = new TToolButton(this);
  FMenu->setObjectName("MenuLayout");
  FMenu->Image()->setObjectName("Image1");
  FMenu->SetImageName("closeimage");
  FMenu->OnClick = [this] { MenuLayoutClick(); };
}

void TStorageNavigationBarFrame::MenuLayoutClick() {
  // The focused control loses the focus before Cancel runs, so its focus-out handling comes first.
  // Without a UI object the click only drops the focus.
  if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
  if (auto ui = norvex::UI) ui->Cancel();
}

void TStorageNavigationBarFrame::resizeEvent(QResizeEvent*) {
  // At the starting size of 346 by 60 the logo is 40 high and the menu button sits at x 304, y 5.
  FLogo->setGeometry(0, kLogoMargin, width(), height() - 2 * kLogoMargin);
  FBack->move(0, 0);
  FMenu->setGeometry(width() - kMenuWidth, (height() - kMenuHeight) / 2, kMenuWidth, kMenuHeight);
}

// Tab bar.

TStorageTabBarFrame::TStorageTabBarFrame(QWidget* Parent) : QWidget(Parent) {
  setProperty("storageBar", "tabs");
  setFixedHeight(kHeight);
  auto* back = new QWidget(this);
  back->setObjectName("BottomLayout");
  back->setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(back);
  auto* backColumn = new QVBoxLayout(back);
  backColumn->setContentsMargins(0, 0, 0, 0);
  // Takes 62 of the bar's 70 in height; the stretch below keeps the other 8 empty. The tabs inside
  // have no layout, so PagesLayoutResized must place them.
  FPages = new QWidget(back);
  FPages->setObjectName("PagesLayout");
  FPages->setFixedHeight(kPagesHeight);
  backColumn->addWidget(FPages);
  backColumn->addStretch();

  // These arrays run parallel to FTabs, and the index carries meaning throughout the class: 0 is
  // files, 1 create, 2 settings. A change of order also touches SetActiveTab, TabPressed and
  // eventFilter.
  const char* names[] = {"FilesLayout", "CreateLayout", "SettingsLayout"};
  const char* labels[] = {"FilesLabel", "CreateLabel", "SettingsLabel"};
  const int texts[] = {Text::Files, Text::Create121, Text::Settings};
  for (size_t i = 0; i < FTabs.size(); ++i) {
    auto* tab = new QWidget(FPages);
    tab->setObjectName(names[i]);
    tab->setFocusPolicy(Qt::StrongFocus);
    tab->setCursor(Qt::PointingHandCursor);
    tab->installEventFilter(this);
    auto* tabColumn = new QVBoxLayout(tab);
    tabColumn->setContentsMargins(0, 0, 0, 0);
    tabColumn->setSpacing(0);
    TIconPanel* icon = new TIconPanel(tab);
    if (i == 0) {
      icon->setObjectName("pthFiles");
      icon->SetImageName("imagesfolder");
      icon->setFixedHeight(kFilesIconHeight);
      FFilesIcon = icon;
    } else if (i == 1) {
      // Without a fixed height this icon fills what the label leaves free. No pointer to it is
      // kept, as SetActiveTab restyles only the other two.
      icon->setObjectName("Panel1");
      icon->SetImageName("footerfileslogo");
      icon->SetTinted(false);
    } else {
      icon->setObjectName("Path6");
      icon->SetImageName("othersfolder");
      icon->setFixedHeight(kSettingsIconHeight);
      FSettingsIcon = icon;
    }
    // Icon and label let the mouse through, so events arrive at the tab itself, the only object
    // eventFilter compares with.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* label = MakeLabel(tab, labels[i], false);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setText(Q(GetText(texts[i])));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    tabColumn->addWidget(icon, 1);
    tabColumn->addWidget(label);
    tab->setAccessibleName(label->text());
    FTabs[i] = tab;
    FLabels[i] = label;
  }
  // The create tab's label is white from the start.
  Style::set(FLabels[1], "active", "true");
}

// Only adds the mark and never clears one: a call with 0 and then 2 leaves both tabs lit. An index
// outside 0 to 2 is ignored.
void TStorageTabBarFrame::SetActiveTab(int32_t TabIndex) {
  if (TabIndex < 0 || TabIndex >= static_cast<int32_t>(FLabels.size())) return;
  Style::set(FLabels[static_cast<size_t>(TabIndex)], "active", "true");
  if (TabIndex == 0) Style::set(FFilesIcon, "active", "true");
  if (TabIndex == 2) Style::set(FSettingsIcon, "active", "true");
}

// Index 1 does nothing here, since eventFilter sends the create tab to OnCreate.
void TStorageTabBarFrame::TabPressed(int Index) {
  auto ui = norvex::UI;
  if (Index == 0) {
    if (ui) ui->ShowStorageExplorer();
  } else if (Index == 2) {
    if (ui) ui->ShowStorageSettings();
  }
}

// The outer tabs act on the left press. The create tab swallows that press and acts on the
// release, so it can still be called off by dragging away. Events not handled here go on to the
// base class.
bool TStorageTabBarFrame::eventFilter(QObject* Watched, QEvent* Event) {
  for (size_t i = 0; i < FTabs.size(); ++i) {
    if (Watched != FTabs[i]) continue;
    const int index = static_cast<int>(i);
    if (Event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
      if (index != 1) TabPressed(index);
      return true;
    }
    if (Event->type() == QEvent::MouseButtonRelease && index == 1) {
      auto* mouse = static_cast<QMouseEvent*>(Event);
      // The position is relative to the tab, so a release outside its rectangle is consumed
      // without calling OnCreate.
      if (mouse->button() == Qt::LeftButton &&
          FTabs[i]->rect().contains(mouse->position().toPoint()) && OnCreate)
        OnCreate();
      return true;
    }
    if (Event->type() == QEvent::KeyPress && IsActivateKey(static_cast<QKeyEvent*>(Event))) {
      if (index == 1) {
        if (OnCreate) OnCreate();
      } else {
        TabPressed(index);
      }
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

void TStorageTabBarFrame::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  PagesLayoutResized();
}

// The shares add up to 0.77, which leaves 0.23 of the width for the four gaps. At a width of 400
// each end gets 40, each tab 76 and each gap 23. The null entries are the empty ends.
void TStorageTabBarFrame::PagesLayoutResized() {
  FPages->setFixedWidth(width());
  for (QWidget* tab : FTabs) tab->setFixedHeight(kPagesHeight);
  DistributeHorizontally({nullptr, FTabs[0], FTabs[1], FTabs[2], nullptr},
                         {kEndShare, kTabShare, kTabShare, kTabShare, kEndShare}, FPages);
}

// Rows.

TFileItemFrame::TFileItemFrame(QWidget* Parent) : QWidget(Parent) {
  setFixedHeight(kHeight);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  FBack = new QWidget(this);
  FBack->setObjectName("Rectangle1");
  FBack->setProperty("storageRow", true);
  FBack->setAttribute(Qt::WA_StyledBackground);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(FBack);
  auto* row = new QHBoxLayout(FBack);
  row->setContentsMargins(kRowPad, 0, kRowPad, 0);
  FImage = new TIconPanel(FBack);
  FImage->setObjectName("Image1");
  FImage->setFixedSize(kIconSide, kIconSide);
  FImage->SetTinted(false);
  FImage->SetImageName("imagefile");
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  FLabel1 = MakeLabel(FBack, "Label1", false);
  FLabel2 = MakeLabel(FBack, "Label2", false);
  Style::set(FLabel2, "tone", "text2");
  // This stretch and the one after the labels centre the two lines vertically.
  texts->addStretch();
  texts->addWidget(FLabel1);
  texts->addWidget(FLabel2);
  texts->addStretch();
  // Stays hidden, and a layout gives a hidden widget no room, so the texts reach the right margin.
  auto* menu = new QWidget(FBack);
  menu->setObjectName("imgMenu");
  menu->hide();
  row->addWidget(FImage);
  row->addLayout(texts, 1);
  row->addWidget(menu);
  // Left out of the layout so that it can lie over the row's bottom edge; resizeEvent places it.
  FSeparator = new QWidget(FBack);
  FSeparator->setObjectName("Rectangle2");
  FSeparator->setAttribute(Qt::WA_StyledBackground);
  FSeparator->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Presses pass through these to FBack, which leaves them unhandled, so they reach the row's own
  // mouse handlers.
  for (QWidget* child : {static_cast<QWidget*>(FImage), static_cast<QWidget*>(FLabel1),
                         static_cast<QWidget*>(FLabel2)})
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
  Style::set(FBack, "corners", "none");
}

const std::string& TFileItemFrame::IconStyle() const {
  return FImage->ImageName();
}

void TFileItemFrame::SetIcon(const std::string& Style) {
  FImage->SetImageName(Style);
}

// The folder category keeps its former value, so it means something only after SetFolderData. The
// icon follows the extension: "song.mp3" shows "musicfile".
void TFileItemFrame::SetFileData(const std::string& FileName, int64_t Size,
                                 TDateTime CreationTime) {
  FFileName = FileName;
  FFileSize = Size;
  FLabel1->setText(Q(FileName));
  FLabel2->setText(Q(FormatSizeKB(BytesToKb(Size)) + "  " + FormatDateTimeLocal(CreationTime)));
  SetIcon(FileIconStyle(FileName));
}

void TFileItemFrame::SetFolderData(const std::string& FolderName, const std::string& Description,
                                   TFolderCategory Category) {
  FFileName = FolderName;
  // Clears the size a reused row may still hold from a file.
  FFileSize = 0;
  FFolderCategory = Category;
  FLabel1->setText(Q(FolderName));
  FLabel2->setText(Q(Description));
  SetIcon(FolderIconStyle(Category));
}

void TFileItemFrame::SetDescription(const std::string& Description) {
  FLabel2->setText(Q(Description));
}

// With a count of 0 or less the size is ignored and the empty folder text is shown.
void TFileItemFrame::SetDescriptionFolderData(int32_t FilesCount, int64_t Size) {
  SetDescription(FilesCount > 0
                     ? FormatFilesCount(FilesCount) + "  " + FormatSizeKB(BytesToKb(Size))
                     : GetText(Text::EmptyFolder));
}

void TFileItemFrame::SetCorners(TRowCorners Corners) {
  FCorners = Corners;
  // Indexed by the enum's value, so the names must stay in the order of TRowCorners.
  static constexpr const char* kNames[] = {"none", "top", "bottom", "all"};
  Style::set(FBack, "corners", kNames[static_cast<int>(Corners)]);
}

void TFileItemFrame::SetSeparatorVisible(bool Visible) {
  FSeparator->setVisible(Visible);
}

void TFileItemFrame::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FSeparator->setGeometry(kRowPad, height() - 1, width() - 2 * kRowPad, 1);
  FSeparator->raise();
}

bool TFileItemFrame::SeparatorVisible() const {
  // isHidden reads the separator's own flag. isVisible would also be false as long as the row or
  // its window is not shown.
  return !FSeparator->isHidden();
}

// Only a left press arms the click; a press with another button disarms it.
void TFileItemFrame::mousePressEvent(QMouseEvent* Event) {
  FPressed = Event->button() == Qt::LeftButton;
  if (FPressed) Style::set(FBack, "pressed", "true");
}

// A click needs the release inside the row. The pressed state is cleared before OnClick, so no
// member is touched once the callback returns.
void TFileItemFrame::mouseReleaseEvent(QMouseEvent* Event) {
  const bool click = FPressed && rect().contains(Event->position().toPoint());
  FPressed = false;
  Style::set(FBack, "pressed", "false");
  if (click && OnClick) OnClick();
}

// Without a callback the key goes to the base class, which leaves it for the parent.
void TFileItemFrame::keyPressEvent(QKeyEvent* Event) {
  if (IsActivateKey(Event) && OnClick) return OnClick();
  QWidget::keyPressEvent(Event);
}

// Hidden rows are skipped and keep their old corners. Of four rows with the first hidden, the
// second gets Top, the third None and the fourth Bottom without a separator. isHidden is used
// because it also works before the list is on screen.
void UpdateItemCorners(const std::vector<TFileItemFrame*>& Rows) {
  std::vector<TFileItemFrame*> shown;
  for (TFileItemFrame* row : Rows)
    if (!row->isHidden()) shown.push_back(row);
  for (size_t i = 0; i < shown.size(); ++i) {
    const bool first = i == 0;
    const bool last = i + 1 == shown.size();
    shown[i]->SetSeparatorVisible(!last);
    shown[i]->SetCorners(first && last ? TRowCorners::All
                         : first       ? TRowCorners::Top
                         : last        ? TRowCorners::Bottom
                                       : TRowCorners::None);
  }
}

// Action sheet.

TStorageFileActionsFrame::TStorageFileActionsFrame(QWidget* Parent) : TBaseFrame(Parent) {
  setObjectName("StorageFileActionsFrame");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* main = MakeCard(this, "MainRectangle");
  column->addWidget(main);
  auto* mainColumn = new QVBoxLayout(main);
  mainColumn->setContentsMargins(0, 0, 0, 0);
  mainColumn->setSpacing(0);
  FBar = new TClosedBarFrame(main);
  FBar->setObjectName("ClosedBar");
  FBar->ActionNameLabel()->setText(Q(GetText(Text::Create121)));
  mainColumn->addWidget(FBar);
  auto* box = new QScrollArea(main);
  box->setObjectName("VertScrollBox");
  box->setWidgetResizable(true);
  box->setFrameShape(QFrame::NoFrame);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Created without a parent; setWidget hands it to the scroll area, which then owns it.
  auto* content = new QWidget;
  auto* rows = new QVBoxLayout(content);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  box->setWidget(content);
  mainColumn->addWidget(box);
  SetControlledScrollBox(box);
  struct TRowText {
    const char* Name;
    int Title;
    int Subtitle;
    const char* Icon;
  };
  // The order must match the accessors in the header, which return FRows by fixed index:
  // ImageFrame is 0, VideoFrame is 4.
  static constexpr TRowText kRows[] = {{"ImageFrame", 688, 683, "imagefile"},
                                       {"MusicFrame", 692, 687, "musicfile"},
                                       {"FileFrame", 690, 685, "otherfile"},
                                       {"DocFrame", 689, 684, "docfile"},
                                       {"VideoFrame", 691, 686, "videofile"}};
  for (size_t i = 0; i < FRows.size(); ++i) {
    auto* row = new TFileItemFrame(content);
    row->setObjectName(kRows[i].Name);
    row->Label1()->setText(Q(GetText(kRows[i].Title)));
    row->Label2()->setText(Q(GetText(kRows[i].Subtitle)));
    row->SetIcon(kRows[i].Icon);
    rows->addWidget(row);
    FRows[i] = row;
  }
  // Five rows of 60 make 300, so all of them fit without scrolling. This is exact only while the
  // rows have no spacing or margins.
  box->setMinimumHeight(static_cast<int>(FRows.size()) * TFileItemFrame::kHeight);
}

}  // namespace norvex::ui
