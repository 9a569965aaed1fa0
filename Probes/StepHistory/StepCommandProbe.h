// The settings step command probe: on a fixture bar over private stores, with a settings window
// of its own, it edits two sliders' settings the way the sliders do, steps them back and forward,
// resets the arrangement and every setting the way the General page's buttons do, and holds the
// settings history to its promises: the step header names the change a step takes, one drag is
// one step, taking back the first edit of a never-set setting leaves it unset, a reset is one
// step that brings everything back, a step whose target has partly or wholly left the bar is
// offered, taken, reported or dropped as it should be, and stepping writes neither stored file.
// One verdict line; status 0 or 1.
#pragma once

#include "Engine/Configuration/SettingsControls.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Hosting/Settings/SettingsField.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view stepCommandTag = "STEP-COMMAND";
inline constexpr std::string_view stepCommandVariable = "VORLANE_PROBE_STEP_COMMAND";
inline constexpr std::string_view stepCommandImageDirVariable = "VORLANE_PROBE_IMAGE_DIR";
inline constexpr std::string_view stepHeaderImageName = "step-header-named.png";

// One continuous slider of the settings window that the naming and drag legs edit.
struct StepCommandSliderSubject {
    SettingsField field;
    SettingsContinuousSlider control;
    // The slider's change name, as the step header names its steps.
    std::string name;

    bool operator==(const StepCommandSliderSubject&) const = default;
};

// The judgements and texts of the probe, pure so that tests hold them to their cases.
namespace StepCommandChecks {

// Every continuous slider of the sections in order, the first one bound to a setting winning
// over later ones bound to the same extension and key; a binding that names no extension takes
// its section's owner.
std::vector<StepCommandSliderSubject>
sliderSubjects(const std::vector<OwnedSettingsSection>& sections);

// The text written as a setting value: a whole number as its decimal integer ("7"), anything
// else as the shortest decimal text that reads back as the same double ("0.35").
std::string settingText(double value);

// The value `steps` steps of the slider away from its default: upward, unless six steps upward
// would pass the slider's maximum, so that the drag's ticks (and every other value the probe
// writes, at most three steps away) are values the slider can hold.
double dragTickValue(const SettingsContinuousSlider& slider, int steps);
// The six ticks of one drag, in order.
std::vector<std::string> dragTicks(const SettingsContinuousSlider& slider);

// A caption without the shortcut text that follows its middle dot: the part that names the step.
std::string_view captionNamePart(std::string_view caption);
// Whether the caption's name part is `lead` followed by `name` (and possibly more).
bool captionNames(std::string_view caption, std::string_view lead, std::string_view name);
// The drag's step names the control and no count of its ticks: "Undoes " and the name, and no
// decimal text of `ticks` in the name part (a digit in the shortcut text does not count).
bool dragCaptionNamesTheControl(std::string_view caption, std::string_view name, int ticks);

// The spoken step-back label names the change and not the generic "your last change".
bool spokenLabelNamesTheChange(std::string_view spoken, std::string_view name);

// A stored text as the details print it: the text, or "unset".
std::string storedText(const std::optional<std::string>& text);

// `[...]` of the texts, each in double quotes, ", " between; "[]" when empty.
std::string quotedList(const std::vector<std::string>& texts);

// The verdict line: "OK STEP-COMMAND every criterion held" without failures, else
// "FAIL STEP-COMMAND failed: " and the names joined by ", ".
std::string verdictLine(const std::vector<std::string>& failures);

} // namespace StepCommandChecks

// The probe's entry: starts the run on the main executor; the run ends the process.
void runStepCommandProbe(const ProbeRun& run);

} // namespace vorlane::probes
