// The value writers of the settings row controls: the one path by which a toggle, a text field, a
// segmented stop slider, a continuous slider, a colour well and a pop-up hand what the user did
// to the settings port itself, as the text every setting is stored as. Each reads its control
// afresh on every run and keeps nothing between runs; it holds its control weakly, so a late run
// after the control went reads, shows and writes nothing. Each run edits the setting at most
// once, on the main thread, and ignores whatever the edit does.
#pragma once

#include "Engine/Configuration/SettingsControls.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVariant;

namespace vorlane {
class SettingsEditing;
} // namespace vorlane

namespace vorlane::SettingsRowValueWriters {

// Where a control's value goes: the settings port it edits, and the page's notes either side of
// the edit, `willWrite` first (what the control shows from now on) and `didWrite` after (a value
// other rows hang on was written). A missing note is skipped; a port that is gone edits nothing,
// and the notes still run.
struct SettingWriter {
    using Note = std::function<void(const std::string& extensionID, const std::string& key,
                                    const std::string& value)>;
    std::weak_ptr<SettingsEditing> settings;
    Note willWrite;
    Note didWrite;
};

// The pair a row writes, its extension already resolved.
struct Binding {
    std::string extensionID;
    std::string key;
};

// The planted fault of the continuous slider's writer: the value is clamped before it is snapped.
inline constexpr std::string_view snapsAfterClampFault = "settings-slider-snaps-after-clamp";

// The property of a colour well's button that holds the colour it shows.
inline constexpr const char* wellColorProperty = "color";

// What a continuous slider's writer keeps of its row, fixed when the control is built.
struct SliderWriting {
    double min = 0;
    double max = 0;
    double step = 0;
    // The label's decimals and the unit suffix (a blank and the unit, or empty).
    int decimals = 0;
    std::string unitSuffix;
};

// The pure readings each writer makes of its control's state; nullopt: nothing is written.
// A check box state other than fully on (off, mixed) is "false".
std::string toggleValueText(bool fullyOn);
// The stop of the selected segment; none below 0 or past the stops.
std::optional<std::string> segmentValueText(const std::vector<SliderStop>& stops, int selected);
// The represented object of the selected item when it is a text.
std::optional<std::string> popUpValueText(const QVariant& representedObject);
// The colour's settings token, none when it has no sRGB form.
std::optional<std::string> colorWellValueText(const QColor& color);

// What a continuous slider shows and writes for `value`: the label text and the stored text
// ("%.10g", no locale), or nullopt when the settled value is not finite (a band that is not
// finite has nothing worth storing). `snapAfterClamp` is the planted fault's order.
struct SliderTexts {
    std::string label;
    std::string value;
    bool operator==(const SliderTexts&) const = default;
};
std::optional<SliderTexts> sliderTexts(const SliderWriting& writing, double value,
                                       bool snapAfterClamp);

// The six writers, each bound to its control when the factory builds it.
std::function<void()> writeToggleValue(QCheckBox& box, Binding binding, SettingWriter write);
// Run at the end of editing: the field's whole text, untrimmed, possibly empty.
std::function<void()> writeTextFieldValue(QLineEdit& field, Binding binding, SettingWriter write);
// Segment i of the group shows stop i.
std::function<void()> writeSegmentValue(QButtonGroup& segments, std::vector<SliderStop> stops,
                                        Binding binding, SettingWriter write);
// Handed each value the slider reports; shows it in `valueLabel` before writing it. The slider
// itself is not moved.
std::function<void(double)> writeSliderValue(QLabel& valueLabel, SliderWriting writing,
                                             Binding binding, SettingWriter write);
// The colour the well shows, under wellColorProperty.
std::function<void()> writeColorWellValue(QPushButton& well, Binding binding, SettingWriter write);
std::function<void()> writePopUpValue(QComboBox& popup, Binding binding, SettingWriter write);
// Writes `value` itself, whatever any control shows (a stored value rewritten while building).
std::function<void()> writeFixedValue(std::string value, Binding binding, SettingWriter write);

} // namespace vorlane::SettingsRowValueWriters
