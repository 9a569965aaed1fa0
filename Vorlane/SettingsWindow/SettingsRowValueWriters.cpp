/*
 * Turns the state of a settings control into stored text and sends it to the settings port. The
 * text functions near the top are pure: they take a plain state and answer the text, or nullopt
 * when there is nothing to write. Most of the factories below them wrap such a function in a
 * closure that reads one control, and pass it to writeWhatIsRead, which returns the callable to
 * connect. A run goes in a fixed order: main-thread check, reading, willWrite, edit, didWrite.
 */
#include "Vorlane/SettingsWindow/SettingsRowValueWriters.h"

#include "Engine/Look/CodableColor.h"
#include "Hosting/Settings/ContinuousSliderSteps.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Vorlane/Settings/SettingsPorts.h"
#include "Vorlane/SettingsWindow/SettingsControlFactory.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVariant>

#include <cmath>
#include <utility>

namespace vorlane::SettingsRowValueWriters {

namespace {

// The one run every writer makes: the value its control holds now (none: nothing is written)
// goes to the settings port, between the page's two notes.
template <class... Arguments>
std::function<void(Arguments...)>
writeWhatIsRead(const char* where, Binding binding, SettingWriter write,
                std::function<std::optional<std::string>(Arguments...)> read) {
    // The closure owns the binding, the notes and the reading, so it can outlive the factory call.
    // `where` is kept as a bare pointer and must live as long; the callers here pass string
    // literals.
    return [where, binding = std::move(binding), write = std::move(write),
            read = std::move(read)](Arguments... arguments) {
        // Checked before the reading, because the reading touches widgets, which Qt allows only on
        // the main thread.
        platform::assertMainThread(where);
        // Read once per run, so both notes and the edit get the same text even if willWrite
        // changes the control.
        const auto value = read(arguments...);
        // Tests for a missing value, not an empty one: a reading of "" goes on and is written.
        if (!value) {
            return;
        }
        if (write.willWrite) {
            write.willWrite(binding.extensionID, binding.key, *value);
        }
        // The locked pointer keeps the port alive until editSetting returns, even if its last
        // other owner lets go meanwhile.
        if (const auto settings = write.settings.lock()) {
            settings->editSetting(binding.extensionID, binding.key, *value);
        }
        if (write.didWrite) {
            write.didWrite(binding.extensionID, binding.key, *value);
        }
    };
}

using Reading = std::function<std::optional<std::string>()>;

} // namespace

std::string toggleValueText(bool fullyOn) {
    return fullyOn ? "true" : "false";
}

std::optional<std::string> segmentValueText(const std::vector<SliderStop>& stops, int selected) {
    // With three stops, 0 to 2 pass while 3 and -1 give nullopt; with no stops every index does.
    if (selected < 0 || static_cast<std::size_t>(selected) >= stops.size()) {
        return std::nullopt;
    }
    return stops[static_cast<std::size_t>(selected)].value;
}

std::optional<std::string> popUpValueText(const QVariant& representedObject) {
    // The type is tested because toString would also turn a number into text. An invalid QVariant
    // fails here too, while an empty QString passes as "".
    if (representedObject.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return representedObject.toString().toStdString();
}

std::optional<std::string> colorWellValueText(const QColor& color) {
    const auto codable = CodableColor::from(SettingsControlFactory::toolkitColor(color));
    if (!codable) {
        return std::nullopt;
    }
    return codable->settingsToken();
}

std::optional<SliderTexts> sliderTexts(const SliderWriting& writing, double value,
                                       bool snapAfterClamp) {
    // The order matters when the maximum is off the step grid. Take 0 to 10 in steps of 3,
    // snapping to the nearest multiple, and a value of 11: snapping first gives 12, then 10;
    // clamping first gives 10, then 9.
    const double settled = ContinuousSliderSteps::settledValue(
        writing.min, writing.max, writing.step, value,
        snapAfterClamp ? ContinuousSliderSteps::SettleOrder::clampThenSnap
                       : ContinuousSliderSteps::SettleOrder::snapThenClamp);
    // "nan" or "inf" would come back as the row's default at best.
    if (!std::isfinite(settled)) {
        return std::nullopt;
    }
    // Both texts come from the one settled number, but only the label gets the row's decimals and
    // unit, so the label is no source for the stored value.
    return SliderTexts{
        ContinuousSliderSteps::labelText(settled, writing.decimals, writing.unitSuffix),
        ContinuousSliderSteps::storedText(settled)};
}

std::function<void()> writeToggleValue(QCheckBox& box, Binding binding, SettingWriter write) {
    // A QPointer turns null when its widget is destroyed; a captured reference would dangle in a
    // late run.
    QPointer<QCheckBox> weakBox(&box);
    return writeWhatIsRead("SettingsRowValueWriters::writeToggleValue", std::move(binding),
                           std::move(write), Reading([weakBox]() -> std::optional<std::string> {
                               if (!weakBox) {
                                   return std::nullopt;
                               }
                               // A tristate box in its mixed state counts as checked for Qt;
                               // only fully on is "true".
                               return toggleValueText(weakBox->checkState() == Qt::Checked);
                           }));
}

std::function<void()> writeTextFieldValue(QLineEdit& field, Binding binding, SettingWriter write) {
    QPointer<QLineEdit> weakField(&field);
    return writeWhatIsRead("SettingsRowValueWriters::writeTextFieldValue", std::move(binding),
                           std::move(write), Reading([weakField]() -> std::optional<std::string> {
                               if (!weakField) {
                                   return std::nullopt;
                               }
                               return weakField->text().toStdString();
                           }));
}

std::function<void()> writeSegmentValue(QButtonGroup& segments, std::vector<SliderStop> stops,
                                        Binding binding, SettingWriter write) {
    // The stops are fixed when the writer is built, so a changed list of stops needs a new writer.
    QPointer<QButtonGroup> weakSegments(&segments);
    return writeWhatIsRead(
        "SettingsRowValueWriters::writeSegmentValue", std::move(binding), std::move(write),
        Reading([weakSegments, stops = std::move(stops)]() -> std::optional<std::string> {
            if (!weakSegments) {
                return std::nullopt;
            }
            // The button ids must be the stop indexes. Qt answers -1 when no button is checked,
            // and ids it assigns itself are negative, so both end as nullopt.
            return segmentValueText(stops, weakSegments->checkedId());
        }));
}

std::function<void(double)> writeSliderValue(QLabel& valueLabel, SliderWriting writing,
                                             Binding binding, SettingWriter write) {
    // The label is owned by the slider's container, as the writer is: both go together.
    QPointer<QLabel> label(&valueLabel);
    // The value arrives as the argument, so the slider itself is never read.
    return writeWhatIsRead(
        "SettingsRowValueWriters::writeSliderValue", std::move(binding), std::move(write),
        std::function<std::optional<std::string>(double)>(
            [label, writing = std::move(writing)](double value) -> std::optional<std::string> {
                const auto texts =
                    sliderTexts(writing, value, platform::plantedFault(snapsAfterClampFault));
                // Leaving here also keeps the label's old text, so it never shows a value that was
                // not written.
                if (!texts) {
                    return std::nullopt;
                }
                // Shown first, so a page that reads the label sees the new text.
                if (label) {
                    // This happens inside the reading, hence before willWrite as well as before
                    // the edit. A label that is gone skips only this step.
                    label->setText(QString::fromStdString(texts->label));
                }
                return texts->value;
            }));
}

std::function<void()> writeColorWellValue(QPushButton& well, Binding binding, SettingWriter write) {
    QPointer<QPushButton> weakWell(&well);
    return writeWhatIsRead("SettingsRowValueWriters::writeColorWellValue", std::move(binding),
                           std::move(write), Reading([weakWell]() -> std::optional<std::string> {
                               if (!weakWell) {
                                   return std::nullopt;
                               }
                               // An unset property yields an invalid QColor, which is passed on
                               // like any other colour.
                               return colorWellValueText(
                                   weakWell->property(wellColorProperty).value<QColor>());
                           }));
}

std::function<void()> writePopUpValue(QComboBox& popup, Binding binding, SettingWriter write) {
    QPointer<QComboBox> weakPopup(&popup);
    return writeWhatIsRead("SettingsRowValueWriters::writePopUpValue", std::move(binding),
                           std::move(write), Reading([weakPopup]() -> std::optional<std::string> {
                               // The index is -1 when the box is empty or nothing is selected.
                               if (!weakPopup || weakPopup->currentIndex() < 0) {
                                   return std::nullopt;
                               }
                               // The item's user data is what gets stored, not the title the user
                               // sees.
                               return popUpValueText(weakPopup->currentData());
                           }));
}

std::function<void()> writeFixedValue(std::string value, Binding binding, SettingWriter write) {
    // The reading returns a copy, so the captured value is intact for further runs.
    return writeWhatIsRead(
        "SettingsRowValueWriters::writeFixedValue", std::move(binding), std::move(write),
        Reading([value = std::move(value)]() -> std::optional<std::string> { return value; }));
}

} // namespace vorlane::SettingsRowValueWriters
