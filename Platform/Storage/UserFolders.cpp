#include "Platform/Storage/UserFolders.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>

#include <system_error>

namespace vorlane::platform {

std::filesystem::path fileDialogFolder() {
    std::error_code error;
    // The toolkit reads the desktop's user-dirs.dirs and falls back to ~/Documents; that folder
    // may not exist.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString home = QDir::homePath();
    for (const QString& candidate : {documents, home}) {
        if (!candidate.isEmpty()) {
            const std::filesystem::path folder(candidate.toStdString());
            if (std::filesystem::is_directory(folder, error)) {
                return folder;
            }
        }
    }
    return "/";
}

} // namespace vorlane::platform
