/*
 * Writes a scratch preference off and then on, and after each write reads the result in three
 * places: the preference itself, the updater's channel delegate and the checkbox drawn from the
 * Version section. The readings gather in one set of measures, which is printed as a fact line and
 * then judged as a whole. Setup comes first: a bad evidence folder, a suite that cannot be made or
 * an undeclared section ends the run before the first write.
 */
#include "Probes/Update/PreReleaseChannelProbe.h"

#include "Hosting/Settings/GeneralSettingsPage.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Platform/Storage/UserDefaults.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Support/SettingsCheckboxState.h"
#include "Vorlane/Shell/PreReleaseChannelPreference.h"
#include "Vorlane/Shell/UpdateChannelDelegate.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace vorlane::probes {

namespace {

constexpr std::string_view preReleaseSuitePrefix = "vorlane.probe.preReleaseChannel.";
constexpr std::string_view preReleaseCheckboxTitle = "Get pre-release builds";
constexpr int preReleasePageWidth = 700;
constexpr int preReleasePageHeight = 400;

std::string preReleaseStateText(const std::optional<int>& state) {
    return state ? std::to_string(*state) : std::string("<absent>");
}

std::string preReleaseChannelsText(const std::set<std::string>& channels) {
    return quotedTexts(std::vector<std::string>(channels.begin(), channels.end()));
}

// The Version section's checkbox as the settings window draws it now, its picture written under
// `label` when an evidence folder was named and exists.
std::optional<int>
renderPreReleaseCheckbox(const SettingsSection& section,
                         const std::shared_ptr<shell::PreReleaseChannelPreference>& preference,
                         const std::optional<std::filesystem::path>& evidence,
                         std::string_view label) {
    // Filled from inside the page callback below, so it stays empty when that callback does not
    // run, and the caller then reports an absent checkbox.
    std::optional<int> state;
    // Both accessors hold the shared pointer by value, so the drawn page reads and writes the very
    // preference the caller set, and keeps it alive for as long as they exist.
    inspection::readPreReleaseSectionPage(
        section, [preference] { return preference->isEnabled(); },
        [preference](bool on) { preference->setEnabled(on); }, preReleasePageWidth,
        preReleasePageHeight,
        [&](const QWidget& content, const std::optional<std::vector<std::uint8_t>>& png) {
            state = checkboxStateTitled(content, std::string(preReleaseCheckboxTitle));
            // The error code overload answers false for a missing folder instead of throwing, so a
            // lost folder costs the picture but not the state just read.
            std::error_code missing;
            if (evidence && png && std::filesystem::is_directory(*evidence, missing)) {
                (void)writeProbeEvidence(*evidence,
                                         "prerelease-channel-" + std::string(label) + ".png", *png);
            }
        });
    return state;
}

} // namespace

std::string preReleaseChannelLine(const PreReleaseChannelMeasures& measures) {
    return "PRERELEASE_CHANNEL: present=" + truthText(measures.present) +
           " offRead=" + truthText(measures.offRead) +
           " offChannels=" + preReleaseChannelsText(measures.offChannels) +
           " offButtonState=" + preReleaseStateText(measures.offButtonState) +
           " onRead=" + truthText(measures.onRead) +
           " onChannels=" + preReleaseChannelsText(measures.onChannels) +
           " onButtonState=" + preReleaseStateText(measures.onButtonState);
}

bool preReleaseChannelHolds(const PreReleaseChannelMeasures& measures,
                            std::string_view channelName) {
    // An empty state equals neither 0 nor 1, so a checkbox that was not found fails the check. The
    // channel set must match exactly: for "prerelease", the set {"prerelease", "beta"} fails just
    // as an empty one does.
    return measures.present && !measures.offRead && measures.offButtonState == 0 &&
           measures.offChannels.empty() && measures.onRead &&
           measures.onChannels == std::set<std::string>{std::string(channelName)} &&
           measures.onButtonState == 1;
}

void runPreReleaseChannelProbe(const ProbeRun& run) {
    platform::assertMainThread("runPreReleaseChannelProbe");
    ProbeReport report(run.output);
    std::optional<std::filesystem::path> evidence;
    if (const auto folder = run.launch.variable(preReleaseChannelDirVariable)) {
        // An unset variable only means that no pictures are written. A relative path would depend
        // on the working directory, so it is refused, as an empty one is, with status 2.
        if (folder->empty() || !std::filesystem::path(*folder).is_absolute()) {
            report.endWith("UNMEASURED: " + std::string(preReleaseChannelDirVariable) +
                               " must name an absolute folder, not \"" + *folder + "\"",
                           2);
            return;
        }
        evidence = std::filesystem::path(*folder);
    }
    std::shared_ptr<platform::UserDefaults> suite;
    try {
        // The UUID gives this run a suite name of its own, so a value left by an earlier run
        // cannot satisfy the readings.
        suite = platform::JsonFileUserDefaultsSuites(platform::configDirectory())
                    .suite(std::string(preReleaseSuitePrefix) + platform::makeUuidString());
    } catch (const std::exception&) {
        // A throw becomes a null suite, so both ways of failing end in the one check below.
        suite = nullptr;
    }
    if (!suite) {
        report.endWith("FAIL: could not create a scratch UserDefaults suite", 1);
        return;
    }
    const auto preference = std::make_shared<shell::PreReleaseChannelPreference>(suite);
    shell::UpdateChannelDelegate delegate(*preference);

    const auto page = GeneralSettingsPage::page({}, std::string("Version 1.0.0"), {});
    // Kept in a local because `version` is an iterator into it and is still read in both phases.
    const auto sections = page.allSections();
    const auto version =
        std::find_if(sections.begin(), sections.end(),
                     [](const SettingsSection& s) { return s.title == "Version"; });
    if (version == sections.end()) {
        report.endWith("FAIL: the Version section is not declared", 1);
        return;
    }
    PreReleaseChannelMeasures measures;
    // A missing row is recorded instead of ending the run, so the fact line still shows the other
    // readings.
    measures.present = std::any_of(version->rows.begin(), version->rows.end(), [](const auto& row) {
        return row.rowKey() == GeneralSettingsPage::preReleaseChannelViewKey;
    });

    // Off is written explicitly, so the phase tests a stored choice and not merely an unset one.
    // The write has to come before the readings that depend on it.
    preference->setEnabled(false);
    measures.offRead = preference->isEnabled();
    measures.offChannels = delegate.allowedChannels();
    measures.offButtonState = renderPreReleaseCheckbox(*version, preference, evidence, "off");

    // The same delegate serves again, so this phase passes only if it notices the change without
    // being rebuilt.
    preference->setEnabled(true);
    measures.onRead = preference->isEnabled();
    measures.onChannels = delegate.allowedChannels();
    measures.onButtonState = renderPreReleaseCheckbox(*version, preference, evidence, "on");

    // Printed before the verdict, so a failing run shows which reading broke.
    report.fact(preReleaseChannelLine(measures));
    const bool holds =
        preReleaseChannelHolds(measures, shell::PreReleaseChannelPreference::channelName);
    report.endWith(holds ? "PRERELEASE CHANNEL PROBE: OK" : "PRERELEASE CHANNEL PROBE: FAIL",
                   holds ? 0 : 1);
}

} // namespace vorlane::probes
