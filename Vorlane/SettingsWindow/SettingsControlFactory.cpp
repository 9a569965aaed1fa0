#include "Vorlane/SettingsWindow/SettingsControlFactory.h"

#include "Hosting/Settings/ContinuousSliderSteps.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Geometry/ToolkitColor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/ControlActionTarget.h"
#include "Vorlane/SettingsWindow/SettingsRowValueWriters.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace vorlane::SettingsControlFactory {

namespace {

// How many positions a slider without tick marks offers across its band.
constexpr int continuousPositions = 1000;
// The planted fault of the color row: its well shows the row's default whatever is stored.
constexpr std::string_view wellShowsDefaultFault = "settings-color-well-shows-default";

using SettingsRowValueWriters::wellColorProperty;

SettingsRowValueWriters::Binding bindingOf(const SettingsBinding& binding,
                                           const std::string& ownerExtensionID) {
    return {binding.owner(ownerExtensionID), binding.key};
}

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

QWidget* makeToggle(const SettingsToggle& toggle, const std::string& ownerExtensionID,
                    const Reader& read, const RowWriter& write) {
    auto binding = bindingOf(toggle.binding, ownerExtensionID);
    auto* box = new QCheckBox(qText(toggle.label));
    box->setChecked(toggle.resolvedValue(read(binding.extensionID, binding.key)));
    auto& target =
        attachActionTarget(*box, SettingsRowValueWriters::writeToggleValue(*box, binding, write));
    QObject::connect(box, &QCheckBox::clicked, box, [&target] { target.fire(); });
    return box;
}

QWidget* makeTextField(const SettingsTextField& field, const std::string& ownerExtensionID,
                       const Reader& read, const RowWriter& write) {
    auto binding = bindingOf(field.binding, ownerExtensionID);
    auto* edit = new QLineEdit;
    edit->setPlaceholderText(qText(field.label));
    edit->setText(qText(read(binding.extensionID, binding.key).value_or("")));
    // Only the end of editing writes: nothing is written while the user types.
    auto& target = attachActionTarget(
        *edit, SettingsRowValueWriters::writeTextFieldValue(*edit, binding, write));
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [&target] { target.fire(); });
    return edit;
}

QWidget* makeStopSlider(const SettingsSlider& slider, const std::string& ownerExtensionID,
                        const Reader& read, const RowWriter& write) {
    auto binding = bindingOf(slider.binding, ownerExtensionID);
    const auto current = slider.resolvedValue(read(binding.extensionID, binding.key));
    auto* segments = new QWidget;
    auto* layout = new QHBoxLayout(segments);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* group = new QButtonGroup(segments);
    group->setExclusive(true);
    int selected = -1;
    for (std::size_t index = 0; index < slider.stops.size(); ++index) {
        auto* segment = new QPushButton(qText(slider.stops[index].label), segments);
        segment->setCheckable(true);
        layout->addWidget(segment);
        group->addButton(segment, static_cast<int>(index));
        if (slider.stops[index].value == current) {
            selected = static_cast<int>(index); // the last matching stop wins
        }
    }
    if (selected >= 0) {
        group->button(selected)->setChecked(true);
    }
    auto& target = attachActionTarget(*segments, SettingsRowValueWriters::writeSegmentValue(
                                                     *group, slider.stops, binding, write));
    QObject::connect(group, &QButtonGroup::idClicked, segments, [&target] { target.fire(); });
    return segments;
}

// The slider's integer positions stand for values evenly spread over [min, max]: one position
// per tick mark when the row has marks, else a fine continuous scale.
struct SliderScale {
    double min = 0;
    double span = 0;
    int lastPosition = 0;

    double value(int position) const {
        if (lastPosition <= 0) {
            return min;
        }
        return min + span * position / lastPosition;
    }

    // The position nearest `value`, checked before it becomes an integer: a value or band that
    // is not finite lands on the first position.
    int position(double value) const {
        if (lastPosition <= 0 || !(span > 0) || !std::isfinite(span)) {
            return 0;
        }
        const double exact = std::round((value - min) / span * lastPosition);
        if (!std::isfinite(exact) || exact <= 0) {
            return 0;
        }
        return exact >= lastPosition ? lastPosition : static_cast<int>(exact);
    }
};

SliderScale scaleOf(const SettingsContinuousSlider& row) {
    SliderScale scale;
    scale.min = row.min;
    const double span = row.max - row.min;
    if (!std::isfinite(row.min) || !std::isfinite(span) || !(span > 0)) {
        return scale;
    }
    scale.span = span;
    const int ticks = ContinuousSliderSteps::tickMarkCount(row);
    scale.lastPosition = ticks >= 2 ? ticks - 1 : continuousPositions;
    return scale;
}

QWidget* makeContinuousSlider(const SettingsContinuousSlider& row,
                              const std::string& ownerExtensionID, const Reader& read,
                              const RowWriter& write, const LabelMaker& makeLabel) {
    auto binding = bindingOf(row.binding, ownerExtensionID);
    auto* container = new QWidget;
    auto* slider = new QSlider(Qt::Horizontal, container);
    const auto scale = scaleOf(row);
    slider->setRange(0, scale.lastPosition);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    const int ticks = ContinuousSliderSteps::tickMarkCount(row);
    if (ticks >= 2) {
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(1);
    } else {
        slider->setTickPosition(QSlider::NoTicks);
    }
    slider->setTracking(true);
    slider->setFixedWidth(sliderWidth);

    auto* readout = makeLabel("", QApplication::font());
    readout->setParent(container);
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    readout->setFixedWidth(readoutWidth);

    // A stored value between the step's multiples (a preset's, an older build's) shows as the
    // multiple the slider stands on and would write; nothing is written until the user moves it.
    const double shown = ContinuousSliderSteps::settledValue(
        row, row.resolvedValue(read(binding.extensionID, binding.key)));
    slider->setValue(scale.position(shown));
    readout->setText(qText(ContinuousSliderSteps::labelText(row, shown)));

    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(readoutGap);
    layout->addWidget(slider, 0, Qt::AlignVCenter);
    layout->addWidget(readout, 0, Qt::AlignVCenter);

    SettingsRowValueWriters::SliderWriting writing;
    writing.min = row.min;
    writing.max = row.max;
    writing.step = row.step;
    writing.decimals = ContinuousSliderSteps::decimals(row);
    writing.unitSuffix = row.unit ? " " + *row.unit : std::string();
    // The slider's own target: it hands the writer the value the slider's position stands for.
    QPointer<QSlider> weakSlider(slider);
    auto& target = attachActionTarget(
        *container,
        [weakSlider, scale,
         writer = SettingsRowValueWriters::writeSliderValue(*readout, writing, binding, write)] {
            platform::assertMainThread("SettingsControlFactory continuous slider");
            if (weakSlider) {
                writer(scale.value(weakSlider->value()));
            }
        });
    QObject::connect(slider, &QSlider::valueChanged, container, [&target] { target.fire(); });
    // A key press at the slider's end moves nothing, yet it is the slider's action as much as one
    // that moves: it writes the value again, so a burst of presses that runs into the end goes on
    // being one change until its last press.
    QObject::connect(slider, &QAbstractSlider::actionTriggered, container,
                     [weakSlider, &target](int action) {
                         if (action != QAbstractSlider::SliderMove && weakSlider &&
                             weakSlider->sliderPosition() == weakSlider->value()) {
                             target.fire();
                         }
                     });
    return container;
}

void showWellColor(QPushButton& well, const QColor& color) {
    well.setProperty(wellColorProperty, color);
    well.setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; }").arg(color.name(QColor::HexArgb)));
}

QWidget* makeColorWell(const SettingsColor& row, const std::string& ownerExtensionID,
                       const Reader& read, const RowWriter& write) {
    auto binding = bindingOf(row.binding, ownerExtensionID);
    const auto color = row.resolvedValue(platform::plantedFault(wellShowsDefaultFault)
                                             ? std::nullopt
                                             : read(binding.extensionID, binding.key));
    auto* well = new QPushButton;
    well->setFixedSize(44, 24);
    showWellColor(
        *well, QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                                static_cast<float>(color.blue), static_cast<float>(color.alpha)));
    QPointer<QPushButton> weakWell(well);
    // The well's action: the colour it now shows, written as a settings token when it has one.
    auto& target = attachActionTarget(
        *well, SettingsRowValueWriters::writeColorWellValue(*well, binding, write));
    QObject::connect(well, &QPushButton::clicked, well, [weakWell, &target] {
        if (!weakWell) {
            return;
        }
        auto* dialog =
            new QColorDialog(weakWell->property(wellColorProperty).value<QColor>(), weakWell);
        dialog->setOption(QColorDialog::ShowAlphaChannel);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QColorDialog::colorSelected, weakWell,
                         [weakWell, &target](const QColor& chosen) {
                             if (weakWell) {
                                 showWellColor(*weakWell, chosen);
                                 target.fire();
                             }
                         });
        dialog->open();
    });
    return well;
}

} // namespace

std::optional<std::string> migratedPickerValue(std::string_view key, std::string_view stored) {
    if (key == "spaceBracketAroundCurrent") {
        if (stored == "true") {
            return "relational";
        }
        if (stored == "false") {
            return "fixed";
        }
    }
    return std::nullopt;
}

QWidget* makePicker(const SettingsPicker& picker, const std::string& ownerExtensionID,
                    const Reader& read, const RowWriter& write) {
    auto binding = bindingOf(picker.binding, ownerExtensionID);
    const auto& extensionID = binding.extensionID;
    const auto& key = binding.key;
    auto* popup = new QComboBox;
    popup->setEditable(false);
    for (const auto& option : picker.options) {
        popup->addItem(qText(option.label), QVariant(qText(option.value)));
    }

    std::string current = picker.defaultValue;
    if (const auto stored = read(extensionID, key)) {
        current = *stored;
        const bool known = std::any_of(picker.options.begin(), picker.options.end(),
                                       [&](const auto& option) { return option.value == current; });
        if (!known) {
            if (auto migrated = migratedPickerValue(key, current)) {
                SettingsRowValueWriters::writeFixedValue(*migrated, binding, write)();
                current = std::move(*migrated);
            }
        }
    }
    const int index = popup->findData(QVariant(qText(current)));
    if (index >= 0) {
        popup->setCurrentIndex(index);
    }

    auto& target = attachActionTarget(
        *popup, SettingsRowValueWriters::writePopUpValue(*popup, binding, write));
    // Activation is the user's choice alone; building the pop-up writes nothing.
    QObject::connect(popup, &QComboBox::activated, popup, [&target] { target.fire(); });
    return popup;
}

platform::ToolkitColor toolkitColor(const QColor& color) {
    if (!color.isValid()) {
        return platform::ToolkitColor::invalid();
    }
    // A colour keeps the model it was given in, and converting it to that model leaves it as it
    // is; any other conversion changes its model, and so compares unequal.
    if (color.toHsv() == color) {
        return platform::ToolkitColor::hsv(color.hsvHueF() < 0 ? -1 : color.hsvHueF() * 360,
                                           color.hsvSaturationF(), color.valueF(), color.alphaF());
    }
    if (color.toHsl() == color) {
        return platform::ToolkitColor::hsl(color.hslHueF() < 0 ? -1 : color.hslHueF() * 360,
                                           color.hslSaturationF(), color.lightnessF(),
                                           color.alphaF());
    }
    if (color.toCmyk() == color) {
        return platform::ToolkitColor::cmyk(color.cyanF(), color.magentaF(), color.yellowF(),
                                            color.blackF(), color.alphaF());
    }
    return platform::ToolkitColor::rgb(color.redF(), color.greenF(), color.blueF(), color.alphaF());
}

QLabel* makePlainLabel(const std::string& text, const QFont& font) {
    auto* label = new QLabel(qText(text));
    label->setFont(font);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFrameShape(QFrame::NoFrame);
    label->setAutoFillBackground(false);
    return label;
}

QWidget* makeControl(const SettingsRow& row, const std::string& ownerExtensionID,
                     const Reader& read, const RowWriter& write,
                     const CustomViewMaker& makeCustomView, const ListViewMaker& makeListView,
                     const LabelMaker& makeLabel) {
    platform::assertMainThread("SettingsControlFactory::makeControl");
    switch (row.kind()) {
    case SettingsRow::Kind::toggle:
        return makeToggle(*row.control<SettingsToggle>(), ownerExtensionID, read, write);
    case SettingsRow::Kind::picker:
        return makePicker(*row.control<SettingsPicker>(), ownerExtensionID, read, write);
    case SettingsRow::Kind::textField:
        return makeTextField(*row.control<SettingsTextField>(), ownerExtensionID, read, write);
    case SettingsRow::Kind::slider:
        return makeStopSlider(*row.control<SettingsSlider>(), ownerExtensionID, read, write);
    case SettingsRow::Kind::continuousSlider:
        return makeContinuousSlider(*row.control<SettingsContinuousSlider>(), ownerExtensionID,
                                    read, write, makeLabel);
    case SettingsRow::Kind::color:
        return makeColorWell(*row.control<SettingsColor>(), ownerExtensionID, read, write);
    case SettingsRow::Kind::custom: {
        const auto& custom = *row.control<SettingsCustomViewKey>();
        if (auto* view = makeCustomView ? makeCustomView(custom.key) : nullptr) {
            return view;
        }
        return makeLabel(custom.label, QApplication::font());
    }
    case SettingsRow::Kind::matrix:
        return new QWidget;
    case SettingsRow::Kind::list: {
        const auto& list = *row.control<SettingsList>();
        if (auto* view = makeListView ? makeListView(list) : nullptr) {
            return view;
        }
        return makeLabel(list.label, QApplication::font());
    }
    }
    return new QWidget;
}

} // namespace vorlane::SettingsControlFactory
