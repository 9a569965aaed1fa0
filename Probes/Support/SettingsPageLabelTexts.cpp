#include "Probes/Support/SettingsPageLabelTexts.h"

#include "Platform/Scheduling/MainThread.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace vorlane::SettingsWindowProbeReadings {

std::set<std::string> allLabelTexts(const QWidget& view) {
    platform::assertMainThread("SettingsWindowProbeReadings.allLabelTexts");
    std::set<std::string> texts;
    const auto collect = [&texts](const QString& shown) {
        std::string text = shown.toStdString();
        if (text.ends_with(':')) {
            text.pop_back();
        }
        texts.insert(std::move(text));
    };
    for (const auto* label : view.findChildren<QLabel*>()) {
        collect(label->text());
    }
    for (const auto* field : view.findChildren<QLineEdit*>()) {
        collect(field->text());
    }
    if (const auto* label = qobject_cast<const QLabel*>(&view)) {
        collect(label->text());
    }
    return texts;
}

} // namespace vorlane::SettingsWindowProbeReadings
