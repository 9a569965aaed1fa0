// The settings step command probe: its judgements, its fixture bar and settings window, the
// readings its legs share, the order of the legs and the verdict.
#include "Probes/StepHistory/StepCommandProbe.h"

#include "Engine/Configuration/SettingsRow.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Settings/SettingsRowCatalog.h"
#include "Hosting/Settings/SettingsStepPresentation.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Panel.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/StepCommandProbeKit.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarPartsReadings.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/StepHistory/StepCommandLegs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace vorlane::probes {

namespace fs = std::filesystem;

namespace StepCommandChecks {

std::vector<StepCommandSliderSubject>
sliderSubjects(const std::vector<OwnedSettingsSection>& sections) {
    std::vector<StepCommandSliderSubject> subjects;
    for (const auto& owned : sections) {
        for (const auto& row : owned.section.rows) {
            const auto* slider = row.control<SettingsContinuousSlider>();
            if (!slider) {
                continue;
            }
            SettingsField field{slider->binding.owner(owned.extensionID), slider->binding.key};
            const bool taken = std::any_of(
                subjects.begin(), subjects.end(),
                [&field](const StepCommandSliderSubject& s) { return s.field == field; });
            if (taken) {
                continue;
            }
            subjects.push_back(StepCommandSliderSubject{
                std::move(field), *slider, SettingsRowCatalog::changeName(slider->label)});
        }
    }
    return subjects;
}

std::string settingText(double value) {
    // Whole numbers inside the signed 64-bit range are written as integers; 2^63 itself is not.
    constexpr double limit = 9223372036854775808.0;
    if (std::isfinite(value) && std::trunc(value) == value && value > -limit && value < limit) {
        return std::to_string(static_cast<std::int64_t>(value));
    }
    return platform::formatDouble(value);
}

double dragTickValue(const SettingsContinuousSlider& slider, int steps) {
    const bool upwardPassesMaximum = slider.defaultValue + 6 * slider.step > slider.max;
    const double sign = upwardPassesMaximum ? -1.0 : 1.0;
    return slider.defaultValue + sign * steps * slider.step;
}

std::vector<std::string> dragTicks(const SettingsContinuousSlider& slider) {
    std::vector<std::string> ticks;
    for (int k = 1; k <= 6; ++k) {
        ticks.push_back(settingText(dragTickValue(slider, k)));
    }
    return ticks;
}

std::string_view captionNamePart(std::string_view caption) {
    const auto separator = caption.rfind(SettingsStepPresentation::captionSeparator);
    return separator == std::string_view::npos ? caption : caption.substr(0, separator);
}

bool captionNames(std::string_view caption, std::string_view lead, std::string_view name) {
    const std::string expected = std::string(lead) + std::string(name);
    return captionNamePart(caption).starts_with(expected);
}

bool dragCaptionNamesTheControl(std::string_view caption, std::string_view name, int ticks) {
    const std::string count = std::to_string(ticks);
    const std::string_view named = captionNamePart(caption);
    const std::string_view lead = "Undoes ";
    if (!captionNames(caption, lead, name)) {
        return false;
    }
    // A digit inside the control's own name is the name's, never a count.
    const std::string_view rest = named.substr(lead.size() + name.size());
    return name.find(count) == std::string_view::npos ? named.find(count) == std::string_view::npos
                                                      : rest.find(count) == std::string_view::npos;
}

bool spokenLabelNamesTheChange(std::string_view spoken, std::string_view name) {
    return !name.empty() && spoken.find(name) != std::string_view::npos &&
           spoken.find("your last change") == std::string_view::npos;
}

std::string storedText(const std::optional<std::string>& text) {
    return text ? *text : std::string("unset");
}

std::string quotedList(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        out += (i == 0 ? "\"" : ", \"") + texts[i] + "\"";
    }
    return out + "]";
}

std::string verdictLine(const std::vector<std::string>& failures) {
    const std::string tag(stepCommandTag);
    if (failures.empty()) {
        return "OK " + tag + " every criterion held";
    }
    return "FAIL " + tag + " failed: " + joinedTexts(failures);
}

} // namespace StepCommandChecks

namespace {

using namespace std::chrono_literals;

constexpr std::size_t fileReadLimit = 64 * 1024 * 1024;

// The fixture window the bar shows.
WindowInfo stepCommandFixtureWindow() {
    WindowInfo window;
    window.identity = ItemIdentity{"window:app.vorlane.probe.command:1"};
    window.ownerBundleID = "app.vorlane.probe.command";
    window.title = "Probe";
    return window;
}

StepCommandBytes bytesAt(const fs::path& file) {
    try {
        return platform::readRegularFile(file, fileReadLimit, platform::SymbolicLinks::follow);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

void saveStepHeaderImage(const StepCommandRun& run) {
    if (!run.probe.launch.has(stepCommandImageDirVariable)) {
        return;
    }
    const auto folder =
        probeEvidenceFolder(run.probe.launch, stepCommandImageDirVariable, "vorlane-step-command-");
    if (!folder.folder) {
        return;
    }
    const auto png = inspection::settingsStepHeaderPNG(*run.bar);
    if (png) {
        (void)writeProbeEvidence(*folder.folder, stepHeaderImageName, *png);
    }
}

namespace {

platform::Task<void> driveStepCommand(ProbeRun probe) {
    platform::assertMainThread("StepCommandProbe.run");
    auto shared = std::make_shared<StepCommandRun>();
    StepCommandRun& state = *shared;
    state.probe = probe;
    state.report = std::make_shared<ProbeReport>(probe.output);
    ProbeReport& report = *state.report;
    const std::string tag(stepCommandTag);

    auto stage = ProbeBarStage::program();
    auto base = stage.barBase();
    if (!base) {
        report.failEarly(tag, "the fixture bar could not be built");
        co_return;
    }

    // Set-up: private stores carrying the user's bar state whole, and a history folder beside
    // them, so every retained version the run mints or counts stays in the scratch folder.
    isolateProbeStores(true);
    state.configURL = ConfigStore::url();
    state.stateURL = BarStateStore::url();
    HistoryStore::setTestOverrideDirectoryURL(state.configURL.parent_path() / "History");

    const WindowInfo window = stepCommandFixtureWindow();
    auto windows = std::make_shared<DragProbeWindowService>();
    windows->windows = {window};
    auto spaces = std::make_shared<DragProbeSpaceService>();
    spaces->currentSpaceID = "probe.space.step-command";
    spaces->rosterBySpace[spaces->currentSpaceID] = {window};
    auto screen = primaryScreenMetrics(stage.screens.get());
    if (!probeAllowsOnscreen(probe.launch)) {
        screen = offscreenProbeMetrics(screen);
    }
    state.bar = initForDragProbeServices(
        std::move(*base), screen, windows, spaces, std::make_shared<DragProbeAppService>(), [] {},
        [] {});
    if (!state.bar) {
        clearProbeStoreOverrides();
        report.failEarly(tag, "the fixture bar could not be built");
        co_return;
    }
    if (!inspection::bridgesSettings(*state.bar) || !inspection::settingsSteps(*state.bar) ||
        !inspection::liveConfiguration(*state.bar)) {
        tearDownStepCommandProbe(*state.bar);
        report.failEarly(tag, "the fixture bar has no settings or preset coordinator");
        co_return;
    }
    driving::startBar(*state.bar);
    co_await state.pause(900ms);

    // The settings window over the fixture bar, as its Settings command opens it: setting values
    // read from and written to the bar's own stores, the declared commands as the registry holds
    // them. Always away from the screen, whatever the on-screen allowance says of the bar.
    const auto tearDown = [&state] {
        tearDownStepCommandProbe([&state] { driving::hideSettingsWindow(*state.bar); },
                                 [&state] { driving::stopBar(*state.bar); });
    };
    if (!driving::openSettingsWindow(*state.bar,
                                     {false, platform::windowSystemOrigin(platform::Point{
                                                 probeOffscreenOrigin, probeOffscreenOrigin})})) {
        tearDownStepCommandProbe(*state.bar);
        report.endWith("FAIL " + tag + " the settings controller built no window", 1);
        co_return;
    }
    co_await state.pause(350ms);

    std::vector<OwnedSettingsSection> sections;
    if (const auto shown = inspection::settingsWindow(*state.bar)) {
        for (const auto& destination : shown->destinations) {
            sections.insert(sections.end(), destination.sections.begin(),
                            destination.sections.end());
        }
    }
    const auto subjects = StepCommandChecks::sliderSubjects(sections);
    if (subjects.size() < 2) {
        tearDown();
        report.endWith("FAIL " + tag +
                           " fewer than two continuous sliders are declared, so the naming legs "
                           "have no subject",
                       1);
        co_return;
    }
    state.a = subjects[0];
    state.b = subjects[1];

    co_await runStepCommandEditLegs(shared);
    const auto refusal = co_await runStepCommandResetLegs(shared);
    tearDown();
    if (refusal) {
        report.endWith("FAIL " + tag + " " + *refusal, 1);
        co_return;
    }
    const auto& failures = report.failures();
    report.endWith(StepCommandChecks::verdictLine(failures), failures.empty() ? 0 : 1);
}

} // namespace

platform::Task<void> StepCommandRun::pause(std::chrono::milliseconds delay) const {
    return probePause(*probe.executor, delay);
}

std::string StepCommandRun::stepBackCaption() const {
    const auto window = inspection::settingsWindow(*bar);
    return window ? window->stepBack.target : std::string();
}

std::string StepCommandRun::stepForwardCaption() const {
    const auto window = inspection::settingsWindow(*bar);
    return window ? window->stepForward.target : std::string();
}

std::string StepCommandRun::spokenStepBackLabel() const {
    const auto window = inspection::settingsWindow(*bar);
    return window ? window->stepBack.spokenName : std::string();
}

bool StepCommandRun::stepBackEnabled() const {
    const auto window = inspection::settingsWindow(*bar);
    return window && window->stepBack.enabled;
}

bool StepCommandRun::canStepBack() const {
    const auto steps = inspection::settingsSteps(*bar);
    return steps && !steps->back.empty();
}

std::optional<std::string>
StepCommandRun::storedText(const StepCommandSliderSubject& subject) const {
    return inspection::storedSetting(*bar, subject.field.extensionID, subject.field.key);
}

void StepCommandRun::write(const StepCommandSliderSubject& subject, const std::string& text) const {
    driving::writeSetting(*bar, subject.field.extensionID, subject.field.key, text);
}

void StepCommandRun::stepBack() const {
    driving::stepBack(*bar);
}

void StepCommandRun::stepForward() const {
    driving::stepForward(*bar);
}

StepCommandBytes StepCommandRun::configBytes() const {
    return bytesAt(configURL);
}

StepCommandBytes StepCommandRun::stateBytes() const {
    return bytesAt(stateURL);
}

BarState StepCommandRun::snapshot() const {
    return inspection::liveBarState(*bar).value_or(BarState{});
}

std::size_t StepCommandRun::historyCount() const {
    return HistoryStore().loadIndex().entries.size();
}

bool StepCommandRun::panelKeepsDrawing() const {
    return inspection::panelShown(*bar);
}

std::vector<std::string> StepCommandRun::userGroupTokens() const {
    std::vector<std::string> tokens;
    for (const auto& record : inspection::userGroupRecords(*bar)) {
        tokens.push_back(record.identityToken);
    }
    return tokens;
}

std::vector<std::string> placementIdentities(const BarState& state) {
    std::vector<std::string> identities;
    for (const auto& placement : state.placementOverrides) {
        identities.push_back(placement.identity.token);
    }
    return identities;
}

void runStepCommandProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveStepCommand, probe).detach();
}

} // namespace vorlane::probes
