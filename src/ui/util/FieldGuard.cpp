/*
 * Runs each watched field's check when its text changes, shows the result beneath it and enables
 * the action accordingly. Watch creates a hidden error label, stores it with the field's rules and
 * checks at once; later text changes and Recheck go through Check and then Update. Verdicts are
 * kept per field, so AllRight and Verdict read the last check and do not run a new one.
 */
#include "ui/util/FieldGuard.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>

#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {
namespace {

// The error under a field is in the error colour whatever the screen's own label rules say: its
// colour is set after the stylesheet's polish.
class TFieldErrorLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // The base class handles the event first, so the colour set here comes after its work. Comparing
  // before setting avoids a needless palette change on repeated style events.
  bool event(QEvent* Event) override {
    const bool done = QLabel::event(Event);
    if (Event->type() == QEvent::Polish || Event->type() == QEvent::StyleChange) {
      QPalette colours = palette();
      const QColor error = TokenColor(tok::color::error);
      if (colours.color(QPalette::WindowText) != error) {
        colours.setColor(QPalette::WindowText, error);
        setPalette(colours);
      }
    }
    return done;
  }
};

}  // namespace

TFieldGuard::TFieldGuard(QWidget* Action, QObject* Parent) : QObject(Parent), FAction(Action) {}

void TFieldGuard::Watch(QLineEdit* Edit, TFieldKind Kind, std::function<TFieldRules()> Rules,
                        QWidget* Below) {
  if (!Edit) return;
  QWidget* anchor = Below ? Below : Edit;
  auto* error = new TFieldErrorLabel(anchor->parentWidget());
  error->setObjectName(Edit->objectName() + QStringLiteral("Error"));
  error->setWordWrap(true);
  error->setProperty("role", "fieldError");
  error->hide();
  // Place is static and gets only the label, so the label carries its anchor with it.
  error->setProperty("anchor", QVariant::fromValue(static_cast<QObject*>(anchor)));
  Place(error);
  FFields.push_back({Edit, Kind, std::move(Rules), error, {}});
  // The field is looked up by its editor at each change: a captured reference into FFields would
  // dangle once a later Watch made the vector grow.
  connect(Edit, &QLineEdit::textChanged, this, [this, Edit] {
    for (TField& field : FFields)
      if (field.Edit == Edit) Check(field);
    Update();
  });
  Check(FFields.back());
  Update();
}

// Right under its anchor in the anchor's layout; a field not laid out yet gets its place later.
bool TFieldGuard::Place(QLabel* Error) {
  auto* anchor = qobject_cast<QWidget*>(Error->property("anchor").value<QObject*>());
  if (!anchor || !anchor->parentWidget()) return false;
  auto* box = qobject_cast<QBoxLayout*>(anchor->parentWidget()->layout());
  if (!box) return false;
  // Makes repeated calls harmless: a label already in the layout stays where it is.
  if (box->indexOf(Error) >= 0) return true;
  const int at = box->indexOf(anchor);
  if (at < 0) return false;
  if (Error->parentWidget() != anchor->parentWidget()) Error->setParent(anchor->parentWidget());
  box->insertWidget(at + 1, Error);
  return true;
}

void TFieldGuard::Check(TField& Field) {
  if (!Field.Edit) return;
  const TFieldRules rules = Field.Rules ? Field.Rules() : TFieldRules{};
  Field.Verdict = CheckField(Field.Kind, Field.Edit->text().toStdString(), rules);
  const bool wrong = !Field.Verdict.Error.empty();
  // The property is touched only when the state flips, not at every keystroke.
  if (Field.Edit->property("invalid").toBool() != wrong)
    Style::set(Field.Edit, "invalid", wrong ? "true" : "false");
  if (Field.Error) {
    // Tried again here for a field that had no layout when watched. It must precede setVisible,
    // since changing a widget's parent hides it.
    if (wrong) Place(Field.Error);
    Field.Error->setText(QString::fromStdString(Field.Verdict.Error));
    Field.Error->setVisible(wrong);
  }
}

void TFieldGuard::Update() {
  if (FAction) FAction->setEnabled(AllRight());
}

void TFieldGuard::Recheck() {
  for (TField& field : FFields) Check(field);
  Update();
}

// Deleted editors and those hidden within their window don't count, while a visible empty field
// blocks the action. isVisibleTo also works before the window is shown. Showing or hiding a field
// does not run Update, so the caller needs Recheck afterwards.
bool TFieldGuard::AllRight() const {
  for (const TField& field : FFields)
    if (field.Edit && field.Edit->isVisibleTo(field.Edit->window()) && !field.Verdict.Ok)
      return false;
  return true;
}

// An editor that isn't watched gets the default verdict: not right, without an error.
TFieldVerdict TFieldGuard::Verdict(const QLineEdit* Edit) const {
  for (const TField& field : FFields)
    if (field.Edit == Edit) return field.Verdict;
  return {};
}

QLabel* TFieldGuard::ErrorLabel(const QLineEdit* Edit) const {
  for (const TField& field : FFields)
    if (field.Edit == Edit) return field.Error;
  return nullptr;
}

}  // namespace norvex::ui
