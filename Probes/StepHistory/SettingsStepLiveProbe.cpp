#include "Probes/StepHistory/SettingsStepLiveProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Settings/SettingsRowCatalog.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/UserStoreFiles.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/StepHistory/LiveMaterialEdit.h"
#include "Vorlane/Controller/ShellFacingPorts.h"

#include <chrono>

namespace vorlane::probes {

namespace {

constexpr std::string_view stepLiveTag = "SETTINGS-STEP-LIVE";
constexpr auto openWait = std::chrono::milliseconds(900);
constexpr auto editWait = std::chrono::milliseconds(900);
constexpr auto clickWait = std::chrono::milliseconds(400);
constexpr std::string_view pictureName = "live-settings.png";

// What the header last read of the settings history: whether it can step back, and the
// step-back caption it shows for it (retained versions of the configuration, which the same
// button steps through when the settings history has nothing, do not count).
bool settingsCanStepBack(const BarController& bar) {
    const auto applied = inspection::settingsStepPresentation(bar);
    return applied && applied->canStepBack;
}

std::string settingsStepBackCaption(const BarController& bar) {
    const auto applied = inspection::settingsStepPresentation(bar);
    return applied ? applied->stepBackCaption() : std::string();
}

// The name the window's pages give the material row, as the step names it.
std::optional<std::string>
materialRowName(const std::vector<SettingsRenderedDestination>& destinations) {
    std::vector<OwnedSettingsSection> sections;
    for (const auto& destination : destinations) {
        sections.insert(sections.end(), destination.sections.begin(), destination.sections.end());
    }
    return SettingsRowCatalog::label(
        SettingsField{builtin::materials, std::string(BundledMaterialExtension::materialConfigKey)},
        sections);
}

// The window's picture in the folder the launch names, when it names one: its line's text.
std::optional<std::string> captureLiveSettingsWindow(const ProbeLaunch& launch,
                                                     const BarController& bar) {
    if (!launch.has(settingsStepLiveFolderVariable)) {
        return std::nullopt;
    }
    const auto folder = probeEvidenceFolder(launch, settingsStepLiveFolderVariable, "");
    if (!folder.folder) {
        return std::nullopt;
    }
    const auto picture = inspection::settingsWindowPicture(bar);
    if (!picture) {
        return std::nullopt;
    }
    if (!writeProbeEvidence(*folder.folder, pictureName, picture->png)) {
        return std::nullopt;
    }
    return std::string(pictureName) + " " + std::to_string(picture->width) + "x" +
           std::to_string(picture->height);
}

platform::Task<void> driveStepLive(ProbeRun probe) {
    platform::assertMainThread("SettingsStepLiveProbe.run");
    ProbeReport report(probe.output);
    const auto user = UserStoreFiles::read();
    if (ConfigStore::url() == user.locations.configuration) {
        report.endWith("FAIL SETTINGS-STEP-LIVE VOID: the launch carries no "
                       "VORLANE_CONFIG_OVERRIDE_PATH, so a driven change would land in the "
                       "developer's own preset",
                       1);
        co_return;
    }
    const auto bar = probe.bar;
    const bool takesWrites = bar && inspection::takesSettingsWrites(*bar);
    if (probe.openSettings) {
        probe.openSettings();
    }
    co_await probePause(*probe.executor, openWait);
    const auto facts = bar ? inspection::settingsWindowFront(*bar) : std::nullopt;
    if (!facts || !takesWrites) {
        report.endWith("FAIL SETTINGS-STEP-LIVE the app's own open verb produced no settings "
                       "window",
                       1);
        co_return;
    }
    report.criterion("the-app-opened-its-own-settings-window", facts->shown,
                     std::string("visible=") + truthText(facts->shown) +
                         " minSize=" + std::to_string(facts->minimumWidth) + "x" +
                         std::to_string(facts->minimumHeight) +
                         " content=" + std::to_string(facts->contentWidth) + "x" +
                         std::to_string(facts->contentHeight) +
                         " screenVisible=" + std::to_string(facts->screenVisibleHeight));

    const auto installable = inspection::liveKeymap(*bar).installable();
    const auto binding = installable.find(builtin::settingsUndoCommand);
    const std::string live =
        binding == installable.end() ? std::string("none") : binding->second.displayName();
    const std::string wiredCaption = settingsStepBackCaption(*bar);
    report.criterion("the-app-wired-a-live-read",
                     binding != installable.end() && wiredCaption.ends_with(live),
                     "caption=" + wiredCaption + " live=" + live);

    const auto before = materialValue(*bar);
    const bool enabledBefore = settingsCanStepBack(*bar);
    driving::writeSetting(*bar, builtin::materials,
                          std::string(BundledMaterialExtension::materialConfigKey),
                          materialEditTarget(before));
    co_await probePause(*probe.executor, editWait);
    const auto shown = inspection::settingsWindow(*bar);
    const bool enabledAfter = settingsCanStepBack(*bar) && shown && shown->stepBack.enabled;
    const std::string caption = shown ? shown->stepBack.target : std::string();
    const auto rowName = shown ? materialRowName(shown->destinations) : std::nullopt;
    report.criterion("the-header-followed-the-live-history-with-nobody-asking",
                     headerFollowedTheEdit(enabledBefore, enabledAfter, caption,
                                           expectedStepBackCaptionStart(rowName)),
                     std::string("before=") + truthText(enabledBefore) +
                         " after=" + truthText(enabledAfter) + " caption=" + caption);

    if (const auto rendered = captureLiveSettingsWindow(probe.launch, *bar)) {
        report.fact("RENDER: " + *rendered);
    }

    const bool clicked = driving::clickSettingsStepButton(*bar, driving::SettingsStepButton::back);
    co_await probePause(*probe.executor, clickWait);
    const auto after = materialValue(*bar);
    report.criterion("the-control-the-app-built-steps-the-app-s-own-history",
                     clicked && after == before,
                     "value=" + nilText(after) + " expected=" + nilText(before));
    report.criterion("developer-preset-untouched", user.configurationUntouched());

    driving::hideSettingsWindow(*bar);
    if (report.passed()) {
        report.endWith("OK SETTINGS-STEP-LIVE the window the shipped app opens carries a live "
                       "pair that follows the app's own history and steps it",
                       0);
    } else {
        report.endWith("FAIL SETTINGS-STEP-LIVE failed: " + joinedTexts(report.failures()), 1);
    }
}

} // namespace

std::string expectedStepBackCaptionStart(const std::optional<std::string>& rowName) {
    return "Undoes " + (rowName && !rowName->empty() ? *rowName : std::string("your last change"));
}

bool headerFollowedTheEdit(bool enabledBefore, bool enabledAfter, const std::string& caption,
                           const std::string& expectedStart) {
    return !enabledBefore && enabledAfter && caption.starts_with(expectedStart);
}

void runSettingsStepLiveProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveStepLive, probe).detach();
}

} // namespace vorlane::probes
