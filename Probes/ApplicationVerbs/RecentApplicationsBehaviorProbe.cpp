// The recent applications behaviour probe.
#include "Probes/ApplicationVerbs/RecentApplicationsBehaviorProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Files/RecentItemsStores.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/UnicodeText.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Menus/ItemMenuRowChecks.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarStateReadings.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "Probes/Seam/LentViewReadings.h"
#include "Sources/Applications/RecentApplicationsExtension.h"
#include "Sources/Windows/WindowSource.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

namespace vorlane::probes {

namespace {

constexpr std::string_view recentApplicationsTag = "RECENT-APPS-BEHAVIOR";
constexpr auto recentApplicationsSettleWait = std::chrono::milliseconds(400);
constexpr std::size_t chosenCount = 3;

bool recentListContains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

struct BarReading {
    std::vector<std::string> tokens;
    // The applications of every other item the bar draws, in order, each once.
    std::vector<std::string> drawn;
};

BarReading readBar(const BarController& bar) {
    BarReading reading;
    std::vector<std::string> identities;
    for (const auto& view : inspection::itemViews(bar)) {
        identities.push_back(view.identity);
        if (view.identity.starts_with(recentApplicationTokenPrefix)) {
            continue;
        }
        std::optional<std::string> bundleID;
        inspection::readItemView(bar, view.identity, [&bundleID](const BoxItemView& drawn) {
            bundleID = WindowSource::bundleID(inspection::factsOf(drawn).traits);
        });
        if (bundleID && !recentListContains(reading.drawn, *bundleID)) {
            reading.drawn.push_back(std::move(*bundleID));
        }
    }
    reading.tokens = recentApplicationTokens(identities);
    return reading;
}

// The extension's settings page as the settings window lays it out over the running bar's
// values, written as "recent-applications-<label>.png" into the evidence folder; nothing
// without the folder, the extension's pane or a picture.
void writeRecentApplicationsEvidence(const BarController& bar,
                                     const std::optional<std::filesystem::path>& folder,
                                     const std::string& label, ProbeReport& report) {
    if (!folder) {
        return;
    }
    const auto picture =
        inspection::extensionSettingsPagePNG(bar, builtin::recentApplications, 700, 150, 700);
    if (!picture) {
        return;
    }
    if (const auto written =
            writeProbeEvidence(*folder, "recent-applications-" + label + ".png", *picture)) {
        report.fact("PROBE FACT evidence: " + written->string());
    }
}

// A settings write is in force 400 ms later; one render pass then draws it.
platform::Task<void> settle(std::shared_ptr<BarController> bar, platform::Executor* executor) {
    co_await probePause(*executor, recentApplicationsSettleWait);
    if (!inspection::barDragActive(*bar)) {
        (void)co_await driving::refresh(*bar);
    }
}

platform::Task<void> driveRecentApplications(ProbeRun probe) {
    platform::assertMainThread("RecentApplicationsBehaviorProbe.run");
    ProbeReport report(probe.output);
    const std::string owner = builtin::recentApplications;

    LiveRecentApplicationsStore store;
    const std::vector<std::string> recents = co_await store.recentBundleIDs();
    if (recents.empty()) {
        const std::string reason =
            "the launch's recents store read empty this run, so no live leg could be driven";
        report.unmeasured(recentApplicationsTag, reason);
        report.finishUnmeasured(recentApplicationsTag, reason);
        co_return;
    }
    const std::string dedupBundleID = recents.front();

    auto windows = std::make_shared<DragProbeWindowService>();
    windows->windows = {makeDragProbeWindow("dedup", "Dedup", dedupBundleID)};
    auto spaces = std::make_shared<DragProbeSpaceService>();
    spaces->currentSpaceID = "probe.space";
    spaces->rosterBySpace[spaces->currentSpaceID] = windows->windows;
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (!bar) {
        report.failEarly(recentApplicationsTag, "the fixture bar could not be built",
                         probe.output.restoreStores);
        co_return;
    }
    // The default is judged on what ships, whatever the copied configuration says of the
    // feature: its stored settings go before the first reading.
    co_await driving::forgetStoredSetting(
        *bar, owner, std::string(RecentApplicationsExtension::enabledConfigKey));
    co_await driving::forgetStoredSetting(*bar, owner,
                                          std::string(RecentApplicationsExtension::countConfigKey));
    co_await settle(bar, probe.executor);

    std::optional<std::filesystem::path> evidence;
    if (probe.launch.has(recentApplicationsBehaviorEvidenceVariable)) {
        evidence = probeEvidenceFolder(probe.launch, recentApplicationsBehaviorEvidenceVariable,
                                       "vorlane-recent-apps")
                       .folder;
    }
    const auto off = readBar(*bar);
    report.criterion("off-by-default", off.tokens.empty(), "tokens=" + quotedTitleList(off.tokens));
    writeRecentApplicationsEvidence(*bar, evidence, "off", report);
    std::vector<std::string> drawn = off.drawn;
    if (!recentListContains(drawn, dedupBundleID)) {
        drawn.insert(drawn.begin(), dedupBundleID);
    }

    driving::writeSetting(*bar, owner, std::string(RecentApplicationsExtension::enabledConfigKey),
                          "true");
    driving::writeSetting(*bar, owner, std::string(RecentApplicationsExtension::countConfigKey),
                          std::to_string(chosenCount));
    co_await settle(bar, probe.executor);

    const auto on = readBar(*bar);
    report.criterion("enabling-emits-items", !on.tokens.empty(),
                     "tokens=" + quotedTitleList(on.tokens));
    report.criterion("respects-the-chosen-count", on.tokens.size() <= chosenCount,
                     "count=" + std::to_string(on.tokens.size()));
    const bool repeatsNone = std::none_of(drawn.begin(), drawn.end(), [&](const std::string& id) {
        return recentListContains(on.tokens, std::string(recentApplicationTokenPrefix) + id);
    });
    report.criterion("an-application-already-on-the-bar-never-appears-twice", repeatsNone,
                     "dedupBundleID=" + dedupBundleID + " drawn=" + quotedTitleList(drawn) +
                         " tokens=" + quotedTitleList(on.tokens));
    writeRecentApplicationsEvidence(*bar, evidence, "on", report);
    const auto expected = expectedRecentApplicationTokens(recents, drawn, chosenCount);
    report.criterion("orders-by-most-recent-use", on.tokens == expected,
                     "expected=" + quotedTitleList(expected) +
                         " got=" + quotedTitleList(on.tokens));

    driving::writeSetting(*bar, owner, std::string(RecentApplicationsExtension::enabledConfigKey),
                          "false");
    co_await settle(bar, probe.executor);
    const auto cleared = readBar(*bar);
    report.criterion("turning-it-off-clears-every-item", cleared.tokens.empty(),
                     "tokens=" + quotedTitleList(cleared.tokens));

    constexpr std::string_view storage = "nothing-this-feature-stores-names-an-application";
    const auto bytes = ConfigStore::read(ConfigStore::url());
    const std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    if (!bytes || !platform::isWellFormedUtf8(text)) {
        report.criterion(storage, false,
                         "the redirected configuration file could not be read back as text");
    } else {
        if (const auto leaked = firstNamedApplication(text, recents)) {
            report.criterion(storage, false, "leaked=" + *leaked);
        } else {
            report.criterion(storage, true, "bytes=" + std::to_string(bytes->size()));
        }
        const auto excerpt = configurationExcerpt(text, owner);
        report.fact("PROBE FACT config-excerpt: " +
                    excerpt.value_or("the extension id never appears in the written config at "
                                     "all"));
    }

    const bool passed = report.passed();
    report.finishStoppingController(recentApplicationsTag, passed,
                                    passed ? "every driven criterion held" : report.verdictDetail(),
                                    probeBarStopper(bar));
}

} // namespace

std::vector<std::string> recentApplicationTokens(const std::vector<std::string>& identities) {
    std::vector<std::string> tokens;
    std::copy_if(identities.begin(), identities.end(), std::back_inserter(tokens),
                 [](const std::string& identity) {
                     return identity.starts_with(recentApplicationTokenPrefix);
                 });
    return tokens;
}

std::vector<std::string> expectedRecentApplicationTokens(const std::vector<std::string>& recents,
                                                         const std::vector<std::string>& drawn,
                                                         std::size_t count) {
    std::vector<std::string> taken;
    for (const auto& bundleID : recents) {
        if (taken.size() >= count) {
            break;
        }
        if (recentListContains(drawn, bundleID) || recentListContains(taken, bundleID)) {
            continue;
        }
        taken.push_back(bundleID);
    }
    std::vector<std::string> tokens;
    for (const auto& bundleID : taken) {
        tokens.push_back(std::string(recentApplicationTokenPrefix) + bundleID);
    }
    return tokens;
}

std::optional<std::string> firstNamedApplication(std::string_view text,
                                                 const std::vector<std::string>& recents) {
    for (const auto& bundleID : recents) {
        if (!bundleID.empty() && text.find(bundleID) != std::string_view::npos) {
            return bundleID;
        }
    }
    return std::nullopt;
}

std::optional<std::string> configurationExcerpt(std::string_view text,
                                                std::string_view extensionID) {
    const auto at = text.find(extensionID);
    if (at == std::string_view::npos || extensionID.empty()) {
        return std::nullopt;
    }
    const std::size_t start = at >= 40 ? at - 40 : 0;
    const std::size_t end = std::min(text.size(), at + extensionID.size() + 160);
    return std::string(text.substr(start, end - start));
}

void runRecentApplicationsBehaviorProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveRecentApplications, probe).detach();
}

} // namespace vorlane::probes
