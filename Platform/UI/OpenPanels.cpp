// The open panel on a QFileDialog, and the scripted presenter.
#include "Platform/UI/OpenPanels.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Types/ContentTypes.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPalette>
#include <QPixmap>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace vorlane::platform {

namespace {

// One filter per type would open on the first type alone, every other type's files hidden until
// the user picks its filter: the panel opens on one filter of every pattern, each type's own
// filter still there to narrow it.
void showEveryTypeAtFirst(QFileDialog& dialog) {
    const QStringList perType = dialog.nameFilters();
    if (perType.size() < 2) {
        return;
    }
    QStringList patterns;
    for (const QString& filter : perType) {
        const auto open = filter.lastIndexOf(QLatin1Char('('));
        const auto close = filter.lastIndexOf(QLatin1Char(')'));
        if (open >= 0 && close > open) {
            patterns +=
                filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
    }
    patterns.removeDuplicates();
    if (patterns.isEmpty()) {
        return;
    }
    const QString every = patterns.join(QLatin1Char(' '));
    dialog.setNameFilters(QStringList{every} + perType);
    dialog.selectNameFilter(every);
}

// One filter per type, in the request's order: the toolkit's name and patterns for the type where
// its database knows it, with every extension the program's own table gives it, so a type only
// the program knows (a fragment shader) is listed too.
QStringList typeFilters(const std::vector<std::string>& contentTypes) {
    const QMimeDatabase database;
    const auto& table = ContentTypeTable::builtIn();
    const auto data = table.type(ContentTypeIdentifiers::data);
    QStringList filters;
    for (const auto& name : contentTypes) {
        const QMimeType known = database.mimeTypeForName(QString::fromStdString(name));
        QStringList patterns = known.isValid() ? known.globPatterns() : QStringList{};
        QStringList extensions;
        if (const auto type = data ? table.typeForMIMEType(name, *data) : std::nullopt) {
            for (const auto& extension : type->filenameExtensions()) {
                extensions.push_back(QString::fromStdString(extension));
                const QString pattern = QStringLiteral("*.") + extensions.back();
                if (!patterns.contains(pattern)) {
                    patterns.push_back(pattern);
                }
            }
        }
        if (patterns.isEmpty()) {
            continue;
        }
        QString title = known.isValid() ? known.comment() : QString();
        if (title.isEmpty()) {
            title = (extensions.isEmpty() ? QString::fromStdString(name)
                                          : extensions.front().toUpper()) +
                    QStringLiteral(" files");
        }
        filters.push_back(title + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                          QLatin1Char(')'));
    }
    return filters;
}

// The title bar names the panel by the message's first sentence; a longer message is shown
// whole above the files, where it wraps, instead of being cut in the title bar.
QString titleOf(const std::string& message) {
    const QString whole = QString::fromStdString(message).trimmed();
    const auto end = whole.indexOf(QStringLiteral(". "));
    return end < 0 ? whole : whole.left(end + 1);
}

void showWholeMessage(QFileDialog& dialog, const std::string& message) {
    const QString whole = QString::fromStdString(message).trimmed();
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (whole == titleOf(message) || grid == nullptr) {
        return;
    }
    auto* label = new QLabel(whole);
    label->setObjectName(QStringLiteral("open-panel-message"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Above everything the dialog holds: its grid moves down one row.
    const int columns = std::max(grid->columnCount(), 1);
    QList<std::tuple<QLayoutItem*, int, int, int, int>> items;
    while (grid->count() > 0) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(0, &row, &column, &rowSpan, &columnSpan);
        items.push_back({grid->takeAt(0), row, column, rowSpan, columnSpan});
    }
    grid->addWidget(label, 0, 0, 1, columns);
    for (const auto& [item, row, column, rowSpan, columnSpan] : items) {
        grid->addItem(item, row + 1, column, rowSpan, columnSpan);
    }
}

void configure(QFileDialog& dialog, const OpenPanelRequest& request) {
    dialog.setObjectName(QStringLiteral("open-panel"));
    // The toolkit's own dialog behaves the same on every desktop, with or without a portal.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDirectory(QString::fromStdString(request.directory));
    dialog.setWindowTitle(titleOf(request.message));
    showWholeMessage(dialog, request.message);
    if (!request.prompt.empty()) {
        dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(request.prompt));
    }
    if (!request.contentTypes.empty()) {
        QStringList types;
        for (const auto& type : request.contentTypes) {
            types.push_back(QString::fromStdString(type));
        }
        // Kept as the panel's types; its filters are made here, for every type.
        dialog.setMimeTypeFilters(types);
        dialog.setNameFilters(typeFilters(request.contentTypes));
        showEveryTypeAtFirst(dialog);
    }
}

} // namespace

std::optional<std::string> QtOpenPanelPresenter::runModal(const OpenPanelRequest& request) {
    assertMainThread("QtOpenPanelPresenter.runModal");
    QFileDialog dialog;
    configure(dialog, request);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen.front().toStdString();
}

OpenPanelDrawing drawOpenPanel(const OpenPanelRequest& request) {
    assertMainThread("drawOpenPanel");
    QFileDialog dialog;
    configure(dialog, request);
    dialog.setAttribute(Qt::WA_DontShowOnScreen, true);
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
    dialog.ensurePolished();
    dialog.resize(dialog.sizeHint());
    if (dialog.layout()) {
        dialog.layout()->activate();
    }
    OpenPanelDrawing drawing;
    if (dialog.layout() == nullptr || dialog.width() <= 0) {
        return drawing;
    }
    drawing.contentWidth = double(dialog.width());
    const QImage image =
        dialog.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        return drawing;
    }
    Bitmap bitmap = Bitmap::blank(image.width(), image.height(), image.devicePixelRatio());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::copy(row, row + image.width(),
                  bitmap.pixels.begin() + std::ptrdiff_t(y) * image.width());
    }
    drawing.bitmap = std::move(bitmap);
    return drawing;
}

std::optional<std::string> ScriptedOpenPanelPresenter::runModal(const OpenPanelRequest& request) {
    assertMainThread("ScriptedOpenPanelPresenter.runModal");
    shown_.push_back(request);
    if (answers_.empty()) {
        return std::nullopt;
    }
    auto answer = std::move(answers_.front());
    answers_.erase(answers_.begin());
    return answer;
}

} // namespace vorlane::platform
