#include "Vorlane/SettingsWindow/SettingsRowValueWriters.h"

#include "Engine/Look/CodableColor.h"
#include "Hosting/Settings/ContinuousSliderSteps.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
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

// The writer a row's control calls, extension first; a missing one is a writer that writes
// nothing, so the control's edit goes straight to the writer it was given.
SettingWriter orNothing(SettingWriter write) {
    if (write) {
        return write;
    }
    return [](const std::string&, const std::string&, const std::string&) {};
}

} // namespace

std::string toggleValueText(bool fullyOn) {
    return fullyOn ? "true" : "false";
}

std::optional<std::string> segmentValueText(const std::vector<SliderStop>& stops, int selected) {
    if (selected < 0 || static_cast<std::size_t>(selected) >= stops.size()) {
        return std::nullopt;
    }
    return stops[static_cast<std::size_t>(selected)].value;
}

std::optional<std::string> popUpValueText(const QVariant& representedObject) {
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
    const double settled = ContinuousSliderSteps::settledValue(
        writing.min, writing.max, writing.step, value,
        snapAfterClamp ? ContinuousSliderSteps::SettleOrder::clampThenSnap
                       : ContinuousSliderSteps::SettleOrder::snapThenClamp);
    // "nan" or "inf" would come back as the row's default at best.
    if (!std::isfinite(settled)) {
        return std::nullopt;
    }
    return SliderTexts{
        ContinuousSliderSteps::labelText(settled, writing.decimals, writing.unitSuffix),
        ContinuousSliderSteps::storedText(settled)};
}

std::function<void()> writeToggleValue(QCheckBox& box, Binding binding, SettingWriter write) {
    QPointer<QCheckBox> weakBox(&box);
    return [weakBox, binding = std::move(binding), write = orNothing(std::move(write))] {
        platform::assertMainThread("SettingsRowValueWriters::writeToggleValue");
        if (!weakBox) {
            return;
        }
        // A tristate box in its mixed state counts as checked for Qt; only fully on is "true".
        write(binding.extensionID, binding.key,
              toggleValueText(weakBox->checkState() == Qt::Checked));
    };
}

std::function<void()> writeTextFieldValue(QLineEdit& field, Binding binding, SettingWriter write) {
    QPointer<QLineEdit> weakField(&field);
    return [weakField, binding = std::move(binding), write = orNothing(std::move(write))] {
        platform::assertMainThread("SettingsRowValueWriters::writeTextFieldValue");
        if (!weakField) {
            return;
        }
        write(binding.extensionID, binding.key, weakField->text().toStdString());
    };
}

std::function<void()> writeSegmentValue(QButtonGroup& segments, std::vector<SliderStop> stops,
                                        Binding binding, SettingWriter write) {
    QPointer<QButtonGroup> weakSegments(&segments);
    return [weakSegments, stops = std::move(stops), binding = std::move(binding),
            write = orNothing(std::move(write))] {
        platform::assertMainThread("SettingsRowValueWriters::writeSegmentValue");
        if (!weakSegments) {
            return;
        }
        if (const auto value = segmentValueText(stops, weakSegments->checkedId())) {
            write(binding.extensionID, binding.key, *value);
        }
    };
}

std::function<void(double)> writeSliderValue(QLabel& valueLabel, SliderWriting writing,
                                             Binding binding, SettingWriter write) {
    // The label is owned by the slider's container, as the writer is: both go together.
    QPointer<QLabel> label(&valueLabel);
    return [label, writing = std::move(writing), binding = std::move(binding),
            write = orNothing(std::move(write))](double value) {
        platform::assertMainThread("SettingsRowValueWriters::writeSliderValue");
        const auto texts =
            sliderTexts(writing, value, platform::plantedFault(snapsAfterClampFault));
        if (!texts) {
            return;
        }
        // Shown first, so a setting writer that reads the label sees the new text.
        if (label) {
            label->setText(QString::fromStdString(texts->label));
        }
        write(binding.extensionID, binding.key, texts->value);
    };
}

std::function<void()> writeColorWellValue(QPushButton& well, Binding binding, SettingWriter write) {
    QPointer<QPushButton> weakWell(&well);
    return [weakWell, binding = std::move(binding), write = orNothing(std::move(write))] {
        platform::assertMainThread("SettingsRowValueWriters::writeColorWellValue");
        if (!weakWell) {
            return;
        }
        if (const auto token =
                colorWellValueText(weakWell->property(wellColorProperty).value<QColor>())) {
            write(binding.extensionID, binding.key, *token);
        }
    };
}

std::function<void()> writePopUpValue(QComboBox& popup, Binding binding, SettingWriter write) {
    QPointer<QComboBox> weakPopup(&popup);
    return [weakPopup, binding = std::move(binding), write = orNothing(std::move(write))] {
        platform::assertMainThread("SettingsRowValueWriters::writePopUpValue");
        if (!weakPopup || weakPopup->currentIndex() < 0) {
            return;
        }
        if (const auto value = popUpValueText(weakPopup->currentData())) {
            write(binding.extensionID, binding.key, *value);
        }
    };
}

} // namespace vorlane::SettingsRowValueWriters
