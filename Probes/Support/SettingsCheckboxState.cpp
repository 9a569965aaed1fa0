// Reading a drawn checkbox's state by its title.
#include "Probes/Support/SettingsCheckboxState.h"

#include "Platform/Scheduling/MainThread.h"

#include <QCheckBox>
#include <QWidget>

namespace vorlane::probes {

namespace {

std::optional<int> stateUnder(const QWidget& view, const QString& title) {
    if (const auto* box = qobject_cast<const QCheckBox*>(&view); box && box->text() == title) {
        switch (box->checkState()) {
        case Qt::Unchecked:
            return 0;
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return -1;
        }
    }
    for (const auto* child : view.children()) {
        if (const auto* widget = qobject_cast<const QWidget*>(child)) {
            if (auto found = stateUnder(*widget, title)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<int> checkboxStateTitled(const QWidget& root, const std::string& title) {
    platform::assertMainThread("checkboxStateTitled");
    return stateUnder(root, QString::fromStdString(title));
}

} // namespace vorlane::probes
