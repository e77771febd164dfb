/*
 * Shows the node link's uptime and state in a card, with a row below it that leads to the file
 * list. The form fetches nothing itself: the constructor fills in placeholder states, and
 * SetUptime overwrites them with what the shell reports. One connected flag drives both status
 * labels and the circle, so they cannot disagree.
 */
#include "ui/node/NodeStatisticsForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "ui/frames/BackButton.h"
#include "ui/node/NodeWidgets.h"
#include "ui/style/Style.h"

namespace norvex::ui {

TNodeStatisticsForm::TNodeStatisticsForm(QWidget* Parent) : TBaseForm(Parent) {
  setObjectName("TNodeStatisticsForm");
  setAttribute(Qt::WA_StyledBackground);
  Style::set(this, "surface", "page");
  auto* column = new QVBoxLayout(this);

  auto* bar = new QHBoxLayout;
  auto* back = new TBackButton(this);
  back->setObjectName("BackButton");
  auto* title = NamedLabel(this, "lblNodeSettings");
  SetText(title, Text::NodeStatistics);
  bar->addWidget(back);
  bar->addWidget(title, 1);
  column->addLayout(bar);

  auto* card = new QWidget(this);
  card->setAttribute(Qt::WA_StyledBackground);
  Style::set(card, "surface", "card");
  auto* cardLayout = new QVBoxLayout(card);
  auto* label1 = NamedLabel(card, "Label1");
  SetText(label1, Text::LastConnection180);
  FUpTimeValueLabel = NamedLabel(card, "UpTimeValueLabel");
  auto* upTimeLabel = NamedLabel(card, "UpTimeLabel");
  SetText(upTimeLabel, Text::NetworkStatus181);
  FLabel2 = NamedLabel(card, "Label2");
  // Only a starting text, like the mode label's below; no tone is set yet, so the status colours
  // first appear with SetUptime.
  SetText(FLabel2, Text::Online);
  auto* label3 = NamedLabel(card, "Label3");
  SetText(label3, Text::CurrentNodeStatus);
  auto* modeRow = new QHBoxLayout;
  FCircle2 = new QWidget(card);
  FCircle2->setObjectName("Circle2");
  FCircle2->setAttribute(Qt::WA_StyledBackground);
  FStatusModeLabel = NamedLabel(card, "StatusModeLabel");
  SetText(FStatusModeLabel, Text::Connected);
  modeRow->addWidget(FCircle2);
  modeRow->addWidget(FStatusModeLabel, 1);
  // The order in this list is the order in the card from top to bottom. The casts give the
  // elements one common type, which a braced list in a range-based for needs.
  for (QWidget* w : {static_cast<QWidget*>(label1), static_cast<QWidget*>(FUpTimeValueLabel),
                     static_cast<QWidget*>(upTimeLabel), static_cast<QWidget*>(FLabel2),
                     static_cast<QWidget*>(label3)})
    cardLayout->addWidget(w);
  cardLayout->addLayout(modeRow);
  column->addWidget(card);

  auto* files = new TPressRow(this, "OpenExplorerRectangle");
  auto* filesRow = new QHBoxLayout(files);
  auto* filesLayout = new QWidget(files);
  filesLayout->setObjectName("OpenExplorerLayout");
  auto* inner = new QHBoxLayout(filesLayout);
  inner->setContentsMargins(0, 0, 0, 0);
  FOpenExplorerText = NamedLabel(filesLayout, "OpenExplorerText");
  SetText(FOpenExplorerText, Text::ShowFiles);
  inner->addWidget(FOpenExplorerText);
  filesRow->addWidget(filesLayout);
  filesRow->addStretch();
  // Captures nothing and looks the UI up at the time of the click; without one the click has no
  // effect.
  files->OnClick = [] {
    if (auto ui = UI) ui->ShowNodeFiles();
  };
  column->addWidget(files);
  column->addStretch();
  // Comes last because it is given only the form, whose rows and buttons must exist by then.
  EnsureNodeHitAreas(this);
}

// Can be called repeatedly, as each call sets every state-dependent part again. With Connected
// false, both labels read Offline and take the "offline" tone, and the circle takes the same tone.
void TNodeStatisticsForm::SetUptime(const std::string& UptimeText, bool Connected) {
  FUpTimeValueLabel->setText(QString::fromStdString(UptimeText));
  const int status = Connected ? Text::Online : Text::Offline;
  const char* tone = Connected ? "online" : "offline";
  // The mode label starts as Connected but shares the Online and Offline texts from the first
  // report on.
  for (QLabel* label : {FLabel2, FStatusModeLabel}) {
    SetText(label, status);
    Style::set(label, "tone", tone);
  }
  Style::set(FCircle2, "tone", tone);
  SetText(FOpenExplorerText, Text::ShowFiles);
}

}  // namespace norvex::ui
