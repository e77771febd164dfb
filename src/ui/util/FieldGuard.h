// Binds entry fields to their checks (FieldCheck.h): while a field's text is wrong its error
// shows under it in the error colour and the field takes the error border; the screen's action
// button is enabled only while every watched field is right.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "ui/util/FieldCheck.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace norvex::ui {

class TFieldGuard : public QObject {
 public:
  // Action (may be null) follows the fields' state.
  explicit TFieldGuard(QWidget* Action, QObject* Parent = nullptr);

  // Checks Edit as Kind at every change, with the rules Rules gives then (a balance may arrive
  // later). The error label goes right under Below (Edit itself, or the row holding it) in
  // Below's parent layout.
  void Watch(QLineEdit* Edit, TFieldKind Kind, std::function<TFieldRules()> Rules = {},
             QWidget* Below = nullptr);
  // Runs every check again (after a rule changed, or the fields were filled in by code).
  void Recheck();
  bool AllRight() const;
  TFieldVerdict Verdict(const QLineEdit* Edit) const;
  // The error label of a watched field.
  QLabel* ErrorLabel(const QLineEdit* Edit) const;

 private:
  struct TField {
    QPointer<QLineEdit> Edit;
    TFieldKind Kind;
    std::function<TFieldRules()> Rules;
    QPointer<QLabel> Error;
    TFieldVerdict Verdict;
  };
  void Check(TField& Field);
  static bool Place(QLabel* Error);
  void Update();

  QPointer<QWidget> FAction;
  std::vector<TField> FFields;
};

}  // namespace norvex::ui
