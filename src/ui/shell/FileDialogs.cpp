#include "ui/shell/FileDialogs.h"

#include <QSaveFile>
#include <cerrno>

#include "lib/Types.h"

namespace norvex::ui {

void SaveFileData(const std::string& Path, const std::vector<uint8_t>& Data) {
  QSaveFile file(QString::fromStdString(Path));
  auto fail = [&] {
    const int error = errno != 0 ? errno : EIO;
    file.cancelWriting();
    throw EInOutError("can't write file " + Path + ": " + file.errorString().toStdString(), Path,
                      error);
  };
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) fail();
  if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) fail();
  if (!Data.empty() &&
      file.write(reinterpret_cast<const char*>(Data.data()), static_cast<qint64>(Data.size())) !=
          static_cast<qint64>(Data.size()))
    fail();
  if (!file.commit()) fail();
}

}  // namespace norvex::ui
