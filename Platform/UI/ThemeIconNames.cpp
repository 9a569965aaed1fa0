#include "Platform/UI/ThemeIconNames.h"

#include "Platform/UI/Images.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QSettings>
#include <QStringList>

#include <set>

namespace vorlane::platform {
namespace {

// The themes a lookup of `theme` searches, in order: it, those it inherits from (depth first, as
// each index.theme names them), then hicolor; each once.
QStringList searchedThemes(const QString& theme, const QStringList& baseFolders) {
    QStringList order;
    QStringList pending{theme};
    while (!pending.isEmpty()) {
        const QString next = pending.takeFirst();
        if (next.isEmpty() || order.contains(next) || next == QLatin1String("hicolor")) {
            continue;
        }
        order << next;
        QStringList parents;
        for (const QString& base : baseFolders) {
            const QString index = base + QLatin1Char('/') + next + QStringLiteral("/index.theme");
            if (QFileInfo::exists(index)) {
                QSettings settings(index, QSettings::IniFormat);
                parents = settings.value(QStringLiteral("Icon Theme/Inherits")).toStringList();
                break;
            }
        }
        pending = parents + pending;
    }
    order << QStringLiteral("hicolor");
    return order;
}

} // namespace

std::vector<std::string> themeIconNames() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return {};
    }
    // A lookup first, so the theme folders the lookup searches are the ones listed here.
    (void)Symbols::themeIcon("image-missing", 16, 1);
    const QStringList bases = QIcon::themeSearchPaths();
    QString theme = QIcon::themeName();
    if (theme.isEmpty()) {
        theme = QIcon::fallbackThemeName();
    }
    std::set<std::string> names;
    for (const QString& searched : searchedThemes(theme, bases)) {
        for (const QString& base : bases) {
            const QString folder = base + QLatin1Char('/') + searched;
            if (!QFileInfo(folder).isDir()) {
                continue;
            }
            QDirIterator files(
                folder, {QStringLiteral("*.png"), QStringLiteral("*.svg"), QStringLiteral("*.xpm")},
                QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QString name = QFileInfo(files.next()).completeBaseName();
                // "name.symbolic.png" is the symbolic drawing of the icon "name".
                if (name.endsWith(QLatin1String(".symbolic"))) {
                    name.chop(int(sizeof(".symbolic")) - 1);
                }
                names.insert(name.toStdString());
            }
        }
    }
    return {names.begin(), names.end()};
}

} // namespace vorlane::platform
