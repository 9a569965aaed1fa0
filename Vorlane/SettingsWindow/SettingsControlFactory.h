// Turns one declared settings row into the control that edits it. The control reads the row's
// stored value once, when it is built, and writes a new value whenever the user changes it; every
// value crosses as text (a toggle "true" or "false", a picker or stop slider the option's value,
// a continuous slider "%.10g", a colour its settings token), each through its value writer
// (SettingsRowValueWriters). The factory keeps no state.
#pragma once

#include "Engine/Configuration/SettingsRow.h"
#include "Platform/Geometry/ToolkitColor.h"
#include "Vorlane/SettingsWindow/SettingsRowValueWriters.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QColor;
class QFont;
class QLabel;
class QWidget;

namespace vorlane::SettingsControlFactory {

// The stored text of a setting of one extension, or nullopt when nothing is stored.
using Reader = std::function<std::optional<std::string>(const std::string& extensionID,
                                                        const std::string& key)>;
using Writer = std::function<void(const std::string& extensionID, const std::string& key,
                                  const std::string& value)>;
// Where a row's control sends its value: the settings port, and the page's notes either side.
using RowWriter = SettingsRowValueWriters::SettingWriter;
// The view of a custom row's view key, or nullptr when the host has none.
using CustomViewMaker = std::function<QWidget*(const std::string& viewKey)>;
// The view of a list row, or nullptr when the host has none.
using ListViewMaker = std::function<QWidget*(const SettingsList& list)>;
// A label that cannot be edited, in the given font.
using LabelMaker = std::function<QLabel*(const std::string& text, const QFont& font)>;

// Sizes of the continuous slider's parts, in points.
inline constexpr int sliderWidth = 160;
inline constexpr int readoutWidth = 52;
inline constexpr int readoutGap = 6;

// The control of `row`, a parentless widget. Bound rows read and write under the binding's
// extension when it names one, else under `ownerExtensionID`. A custom or list row the host
// gives no view for shows its label as plain text; a matrix gives an empty view (its cells are
// laid out by the page).
QWidget* makeControl(const SettingsRow& row, const std::string& ownerExtensionID,
                     const Reader& read, const RowWriter& write,
                     const CustomViewMaker& makeCustomView, const ListViewMaker& makeListView,
                     const LabelMaker& makeLabel);

// A pop-up of the picker's options showing the stored (or default) option; it writes the chosen
// option's value. A legacy stored value with a replacement is rewritten once, while building.
QWidget* makePicker(const SettingsPicker& picker, const std::string& ownerExtensionID,
                    const Reader& read, const RowWriter& write);

// The replacement of a legacy stored picker value, or nullopt.
std::optional<std::string> migratedPickerValue(std::string_view key, std::string_view stored);

// A colour as the toolkit holds it, in the model it was given in; an invalid colour is invalid.
platform::ToolkitColor toolkitColor(const QColor& color);

// A label without border or background, in `font`, as the settings window makes them.
QLabel* makePlainLabel(const std::string& text, const QFont& font);

} // namespace vorlane::SettingsControlFactory
