// The open panel on a QFileDialog, and the scripted presenter.
#include "Platform/UI/OpenPanels.h"

#include "Platform/Scheduling/MainThread.h"

#include <QDialog>
#include <QFileDialog>
#include <QStringList>

namespace vorlane::platform {

std::optional<std::string> QtOpenPanelPresenter::runModal(const OpenPanelRequest& request) {
    assertMainThread("QtOpenPanelPresenter.runModal");
    QFileDialog dialog;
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
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen.front().toStdString();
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
