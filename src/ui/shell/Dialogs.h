// The windows the shell asks the user through. Message windows are window-modal and answer
// through a callback (no nested event loop, so timers and the node keep running); file dialogs
// are modal and answer before they return. Tests install a fake.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace norvex::ui {

enum class TDialogKind { Information, Warning, Error };
enum class TDialogButtons { OK, OKCancel };
enum class TDialogAnswer { OK, Cancel };

class IDialogs {
 public:
  virtual ~IDialogs() = default;
  // OK is always the default button; closing the window otherwise answers Cancel.
  virtual void Message(QWidget* Parent, TDialogKind Kind, TDialogButtons Buttons,
                       const std::string& Text, std::function<void(TDialogAnswer)> Done) = 0;
  // An information window whose links are handed to OnLink.
  virtual void MessageWithLinks(QWidget* Parent, const std::string& Text,
                                std::function<void(const std::string&)> OnLink) = 0;
  // One input line; Masked hides what is typed. Done runs only on OK.
  virtual void QueryText(QWidget* Parent, const std::string& Caption, bool Masked,
                         std::function<void(const std::string&)> Done) = 0;
  // A file name, or nothing when cancelled.
  virtual std::optional<std::string> OpenFile(QWidget* Parent) = 0;
  virtual std::optional<std::string> SaveFile(QWidget* Parent, const std::string& InitialDir,
                                              const std::string& FileName) = 0;
  virtual std::optional<std::string> SelectFolder(QWidget* Parent, const std::string& Caption,
                                                  const std::string& InitialDir) = 0;
  // Hands a text to the desktop for sharing; on this desktop, the clipboard.
  virtual void ShareText(const std::string& Text) = 0;
  // False when no clipboard is there.
  virtual bool CopyToClipboard(const std::string& Text) = 0;
  virtual void Toast(QWidget* Parent, const std::string& Text) = 0;
};

std::unique_ptr<IDialogs> CreateWidgetDialogs();

}  // namespace norvex::ui
