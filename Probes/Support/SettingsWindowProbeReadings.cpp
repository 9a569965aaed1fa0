// The texts a settings page shows, as a self-check reads them.
#include "Probes/Support/SettingsWindowProbeReadings.h"

#include "Platform/Scheduling/MainThread.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <functional>

namespace vorlane::SettingsWindowProbeReadings {

std::set<std::string> visibleLabelTexts(const QWidget& view) {
    platform::assertMainThread("SettingsWindowProbeReadings.visibleLabelTexts");
    std::set<std::string> texts;
    const auto collect = [&texts](const QString& shown) {
        std::string text = shown.toStdString();
        if (text.ends_with(':')) {
            text.pop_back();
        }
        texts.insert(std::move(text));
    };
    // A pane drawn where no window shows it is never on screen, so what counts is whether a
    // view would show with the pane, not whether it shows now.
    const std::function<void(const QWidget&)> walk = [&](const QWidget& widget) {
        if (&widget != &view && !widget.isVisibleTo(&view)) {
            return;
        }
        if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
            collect(label->text());
        } else if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
            collect(field->text());
        }
        for (const auto* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            walk(*child);
        }
    };
    walk(view);
    return texts;
}

} // namespace vorlane::SettingsWindowProbeReadings
