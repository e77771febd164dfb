// The storage family's IUI operations and its screens' registration.
#include "app/AppRefs.h"
#include "ui/shell/CoreGuard.h"
#include "ui/shell/UICore.h"
#include "ui/storage/StorageEditForms.h"
#include "ui/storage/StorageExplorerForm.h"
#include "ui/storage/StorageFileForm.h"
#include "ui/storage/StorageScreens.h"
#include "ui/storage/StorageSettingsForm.h"
#include "ui/storage/StorageUploadForm.h"

namespace norvex::ui {

// Each entry is a factory that makes a new form without a parent, so no screen is built until its
// factory runs.
void RegisterStorageScreens(TUICore& Shell) {
  Shell.RegisterScreen(TScreen::StorageExplorer, [] { return new TStorageExplorerForm; });
  Shell.RegisterScreen(TScreen::StorageFolder, [] { return new TStorageFolderForm; });
  Shell.RegisterScreen(TScreen::StorageSettings, [] { return new TStorageSettings; });
  Shell.RegisterScreen(TScreen::StorageChange, [] { return new TStorageChangeForm; });
  Shell.RegisterScreen(TScreen::AddStorage, [] { return new TStorageCreateForm; });
  Shell.RegisterScreen(TScreen::StorageUpload, [] { return new TStorageUploadForm; });
  // Presses on the file screen are timed by the shell's clock.
  Shell.RegisterScreen(TScreen::StorageFile, [&Shell] {
    // Both lambdas hold Shell by reference, so the shell must outlive the form that keeps the
    // clock function.
    return new TStorageFileForm([&Shell] { return Shell.Clock().Now(); });
  });
}

// The one opener here that calls Savepoint, and it does so before the explorer becomes the shown
// form.
void TUICore::ShowStorageStart() {
  Savepoint();
  ShowStorageExplorer();
}

void TUICore::ShowStorageExplorer() {
  QWidget* form = CreateFormOnce(TScreen::StorageExplorer, false);
  if (auto* explorer = dynamic_cast<TStorageExplorerForm*>(form)) {
    // Scope and files are set on each opening and before ShowForm, so a form kept from an earlier
    // visit does not appear with old contents. FStorage also covers a form that did not exist when
    // SetStorageScope ran.
    explorer->SetStorageScope(FStorage);
    WithCore([&](IAppCore& core) { explorer->SetFiles(core.GetFiles()); });
  }
  if (form) ShowForm(form, false);
}

void TUICore::ShowStorageFolder(const std::vector<queries::TFileItem>& Files,
                                queries::TFileCategory Category) {
  // The caller supplies the list and its category here; the explorer reads its files from the core
  // instead.
  QWidget* form = CreateFormOnce(TScreen::StorageFolder, false);
  if (auto* folder = dynamic_cast<TStorageFolderForm*>(form)) folder->SetFiles(Files, Category);
  if (form) ShowForm(form, false);
}

void TUICore::ShowAddStorage() {
  // The account name goes in through the callback that receives the form, where the sibling
  // openers fill the form after CreateFormOnce returns.
  QWidget* form = CreateFormOnce(TScreen::AddStorage, false, [this](QWidget* Created) {
    if (auto* create = dynamic_cast<TStorageCreateForm*>(Created)) create->SetAccount(FAccountName);
  });
  if (form) ShowForm(form, false);
}

void TUICore::ShowStorageChange() {
  QWidget* form = CreateFormOnce(TScreen::StorageChange, false);
  if (auto* change = dynamic_cast<TStorageChangeForm*>(form)) change->SetStorageScope(FStorage);
  if (form) ShowForm(form, false);
}

void TUICore::ShowAddStorageFile(const std::string& FileName, queries::TFileCategory FileCategory) {
  // Here the form is shown first and filled afterwards. ShowAddFile then drops the identity, ID
  // and typed fields of the file before it.
  QWidget* form = CreateAndShowForm(TScreen::StorageUpload, false);
  if (auto* upload = dynamic_cast<TStorageUploadForm*>(form))
    upload->ShowAddFile(FileName, FileCategory);
}

void TUICore::ShowStorageSettings() {
  QWidget* form = CreateFormOnce(TScreen::StorageSettings, false);
  if (auto* settings = dynamic_cast<TStorageSettings*>(form)) settings->SetStorageScope(FStorage);
  if (form) ShowForm(form, false);
}

void TUICore::ShowStorageFile(const queries::TFileItem& FileItem) {
  QWidget* form = CreateFormOnce(TScreen::StorageFile, false);
  if (auto* file = dynamic_cast<TStorageFileForm*>(form)) file->RefreshInfo(FileItem);
  if (form) ShowForm(form, false);
}

void TUICore::SetStorageScope(const queries::TStorage& Storage) {
  // The stored copy comes first: screens opened later read it from FStorage, while the loop
  // reaches those that already exist. A null port is skipped.
  FStorage = Storage;
  for (TScreen target :
       {TScreen::StorageSettings, TScreen::StorageExplorer, TScreen::StorageChange})
    if (auto* screen = Port<IStorageScopeScreen>(target)) screen->SetStorageScope(Storage);
}

void TUICore::DoAddUploadFile(const std::string& FileIdentity) {
  if (auto* upload = Port<IStorageUploadScreen>(TScreen::StorageUpload))
    upload->DoAddUploadFile(FileIdentity);
}

// This report ties the identity to a file ID. The begin, progress and end reports carry the ID
// alone, so the upload screen can match them only after this one.
void TUICore::DoUploadFileIdentity(const std::string& FileIdentity, int64_t FileID) {
  if (auto* upload = Port<IStorageUploadScreen>(TScreen::StorageUpload))
    upload->SetFileIdentity(FileIdentity, FileID);
}

void TUICore::DoBeginUploadFile(int64_t FileID) {
  if (auto* upload = Port<IStorageUploadScreen>(TScreen::StorageUpload))
    upload->BeginUpload(FileID);
}

void TUICore::DoProcessUploadFile(int64_t FileID, int64_t Size, int64_t Position) {
  if (auto* upload = Port<IStorageUploadScreen>(TScreen::StorageUpload))
    upload->DoProcessUploadFile(FileID, Size, Position);
}

// The upload screen closes its overlay first, then the lists are refreshed, whatever Success says.
void TUICore::DoEndUploadFile(int64_t FileID, bool Success) {
  if (auto* upload = Port<IStorageUploadScreen>(TScreen::StorageUpload))
    upload->EndUpload(FileID, Success);
  // The lists that exist show the new file.
  auto* explorer = Port<IStorageFilesScreen>(TScreen::StorageExplorer);
  auto* folder = Port<IStorageFilesScreen>(TScreen::StorageFolder);
  // With neither list to fill, the core is not asked for the files.
  if (!explorer && !folder) return;
  WithCore([&](IAppCore& core) {
    // One read serves both lists, so they show the same state. The folder gets the whole list
    // without a category, unlike in ShowStorageFolder.
    const std::vector<queries::TFileItem> files = core.GetFiles();
    if (explorer) explorer->SetFiles(files);
    if (folder) folder->SetFiles(files);
  });
}

}  // namespace norvex::ui
