// The application's and the network's local files with their sizes; shared as one text.
#pragma once

#include <string>

#include "queries/DeviceTypes.h"
#include "ui/base/BaseForm.h"

class QVBoxLayout;

namespace norvex::ui {

// The list as lines: each file's name and size, then the count and the total size.
std::vector<std::string> NodeFileLines(const queries::TLocalFiles& Files);

class TNodeFilesForm : public TBaseForm {
 public:
  explicit TNodeFilesForm(QWidget* Parent = nullptr);

  // The shared text: the shown lines joined by line feeds.
  std::string ShareText() const;
  void ExportLayoutClick();

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void FillNodeFiles();

  queries::TLocalFiles Files;
  QWidget* FStack;
  QVBoxLayout* FStackLayout;
};

}  // namespace norvex::ui
