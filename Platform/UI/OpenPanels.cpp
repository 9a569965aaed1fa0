// The open panel on a QFileDialog, and the scripted presenter.
#include "Platform/UI/OpenPanels.h"

#include "Platform/Scheduling/MainThread.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QLayout>
#include <QPalette>
#include <QPixmap>
#include <QStringList>

#include <algorithm>
#include <cstdint>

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

void configure(QFileDialog& dialog, const OpenPanelRequest& request) {
    dialog.setObjectName(QStringLiteral("open-panel"));
    // The toolkit's own dialog behaves the same on every desktop, with or without a portal.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDirectory(QString::fromStdString(request.directory));
    dialog.setWindowTitle(QString::fromStdString(request.message));
    if (!request.prompt.empty()) {
        dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(request.prompt));
    }
    if (!request.contentTypes.empty()) {
        QStringList types;
        for (const auto& type : request.contentTypes) {
            types.push_back(QString::fromStdString(type));
        }
        dialog.setMimeTypeFilters(types);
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
