/*
 * Lists local files as text lines, one label per file and a closing summary. Each time the form is
 * shown it takes a fresh list from the core into Files and rebuilds the labels from it. The shared
 * text is made from the same Files by the same line builder, so it matches what is on screen and
 * does not ask the core again.
 */
#include "ui/node/NodeFilesForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/LocaleFormat.h"
#include "ui/frames/BackButton.h"
#include "ui/node/NodeWidgets.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"

namespace norvex::ui {
namespace {

constexpr int64_t kBytesPerKb = 1024;
// Space above the summary line.
constexpr int kSummaryTopMargin = 10;

std::string SizeText(int64_t Bytes) {
  return FormatSizeKB(Bytes / kBytesPerKb);
}

}  // namespace

std::vector<std::string> NodeFileLines(const queries::TLocalFiles& Files) {
  std::vector<std::string> lines;
  // The total is summed in bytes and divided once, so it can exceed the sum of the sizes shown:
  // two files of 1536 bytes are listed as 1 KB each but total 3 KB. An empty list still yields the
  // summary line.
  int64_t total = 0;
  for (const auto& file : Files) {
    lines.push_back(file.FileName + " " + SizeText(file.FileSize));
    total += file.FileSize;
  }
  lines.push_back(FormatFilesCount(static_cast<int64_t>(Files.size())) + " " + SizeText(total));
  return lines;
}

TNodeFilesForm::TNodeFilesForm(QWidget* Parent) : TBaseForm(Parent) {
  setObjectName("TNodeFilesForm");
  setAttribute(Qt::WA_StyledBackground);
  Style::set(this, "surface", "page");
  auto* column = new QVBoxLayout(this);

  auto* bar = new QWidget(this);
  bar->setObjectName("NavigationBar");
  auto* barLayout = new QHBoxLayout(bar);
  auto* back = new TBackButton(bar);
  back->setObjectName("BackButton");
  auto* share = new QPushButton(bar);
  share->setObjectName("ActionButton");
  share->setFlat(true);
  QObject::connect(share, &QPushButton::clicked, [this] { ExportLayoutClick(); });
  barLayout->addWidget(back);
  barLayout->addStretch();
  barLayout->addWidget(share);
  column->addWidget(bar);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("ScrollView");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  SetControlledScrollBox(scroll);
  FStack = new QWidget(scroll);
  FStack->setObjectName("StackView");
  FStackLayout = new QVBoxLayout(FStack);
  // This stretch stays the last layout item for the form's whole life and keeps the lines at the
  // top; FillNodeFiles relies on it.
  FStackLayout->addStretch();
  scroll->setWidget(FStack);
  column->addWidget(scroll, 1);
  EnsureNodeHitAreas(this);
}

void TNodeFilesForm::showEvent(QShowEvent* Event) {
  // Files must be replaced before FillNodeFiles reads it. If the callback does not run, the
  // previous list is shown again.
  WithCore([&](IAppCore& core) { Files = core.GetLocalFiles(); });
  FillNodeFiles();
  TBaseForm::showEvent(Event);
}

void TNodeFilesForm::FillNodeFiles() {
  FStack->setUpdatesEnabled(false);
  // Stops at one item so that the trailing stretch survives. Taking an item from the layout frees
  // neither it nor its label, hence both deletes, the label first because it is reached through
  // the item.
  while (FStackLayout->count() > 1) {
    QLayoutItem* item = FStackLayout->takeAt(0);
    delete item->widget();
    delete item;
  }
  const std::vector<std::string> lines = NodeFileLines(Files);
  for (size_t i = 0; i < lines.size(); ++i) {
    auto* line = new QLabel(QString::fromStdString(lines[i]), FStack);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // The summary has no counterpart in Files: lines is one longer, so Files[i] is valid only in
    // the other branch.
    const bool summary = i + 1 == lines.size();
    if (summary) {
      Style::set(line, "tone", "gold");
      line->setContentsMargins(0, kSummaryTopMargin, 0, 0);
    } else {
      line->setProperty("TagString", QString::fromStdString(Files[i].FilePath));
    }
    // Inserting just before the stretch keeps the lines in list order.
    FStackLayout->insertWidget(FStackLayout->count() - 1, line);
  }
  FStack->setUpdatesEnabled(true);
}

std::string TNodeFilesForm::ShareText() const {
  std::string text;
  const std::vector<std::string> lines = NodeFileLines(Files);
  for (size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size()) text += '\n';
  }
  return text;
}

void TNodeFilesForm::ExportLayoutClick() {
  if (auto ui = UI) ui->ShowShareText(ShareText());
}

}  // namespace norvex::ui
