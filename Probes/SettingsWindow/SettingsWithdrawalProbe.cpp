/*
 * Loads the bar's built-in extensions into a probe host, records the settings sidebar with all of
 * them active, then takes four of them away and brings them back one at a time. While an extension
 * is away, none of its own sections may show and no new row may appear; after reloading, the
 * sidebar must equal the first record exactly. Each cycle therefore has to restore the tree before
 * the next one starts. The verdict also needs each row to open onto something and each picture to
 * be written.
 */
#include "Probes/SettingsWindow/SettingsWithdrawalProbe.h"

#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Engine/Contributions/BadgeKindUnionRegistry.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Extensions/HostService.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "Engine/Model/HostServiceKeys.h"
#include "Hosting/Extensions/BundledExtensionCandidates.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Hosting/Interaction/GroupAppearanceRegistry.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Previews/BundledPreviewExtension.h"
#include "Hosting/Settings/BadgeSettingsPage.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Rendering/BadgeDestinationsProbe.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/SettingsWindow/ProbeSettingsHost.h"
#include "Sources/Decorations/NotificationBadgeService.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace vorlane::probes {

namespace {

// Shared by the picture with everything active and the one taken in each cycle, so they can be
// laid side by side.
constexpr int withdrawalSidebarWidth = 260;
constexpr int withdrawalSidebarHeight = 620;
constexpr int detailWidth = 720;
constexpr int detailHeight = 900;

// Registered as the host's notification badge service, so the extensions load against a service
// that reports no counts instead of live ones.
class NoNotificationCounts final : public NotificationBadgeService {
public:
    std::map<std::string, std::int64_t> counts() const override { return {}; }
};

// The label names the facts, criteria and pictures, while the id is what the loader knows:
// "surface" stands for builtin::materials and gives withdrawal-without-surface.png.
struct Cycle {
    std::string label;
    std::string id;
};

// Each id here must also be among withdrawalCandidates(), because the cycle looks its candidate up
// there to load it again; an id without one ends the run as failed.
const std::vector<Cycle>& cycles() {
    static const std::vector<Cycle> all{{"chrome", builtin::chrome},
                                        {"surface", builtin::materials},
                                        {"notifications", builtin::notifications},
                                        {"groups", builtin::groupMembership}};
    return all;
}

std::string flagText(bool value) {
    return value ? "true" : "false";
}

// Built once and kept for the whole run: the first load and the reload in each cycle use the same
// candidates. The compaction and group appearance registries are made fresh here.
std::vector<ExtensionCandidate> withdrawalCandidates() {
    return {
        BundledExtensionCandidates::chrome(builtin::chrome, ChromeConfig{}),
        BundledExtensionCandidates::tower(builtin::hoverTower),
        BundledExtensionCandidates::material(builtin::materials,
                                             [] {
                                                 // Asks for the colour whenever the extension calls,
                                                 // so no colour is fixed when the list is built.
                                                 return platform::SystemAppearance::shared().color(
                                                     platform::SystemColor::windowBackground);
                                             }),
        BundledExtensionCandidates::preview(builtin::previews),
        BundledExtensionCandidates::flexLayout(builtin::flexLayout),
        BundledExtensionCandidates::compaction(builtin::compaction,
                                               std::make_shared<CompactionStrategyRegistry>()),
        BundledExtensionCandidates::groupingSettings(builtin::groupingSettings, {}),
        BundledExtensionCandidates::groupMembership(builtin::groupMembership,
                                                    std::make_shared<GroupAppearanceRegistry>()),
        BundledExtensionCandidates::windowCountBadge(builtin::windowCount, builtin::chrome),
        BundledExtensionCandidates::notificationBadge(builtin::notifications),
        BundledExtensionCandidates::spaces(builtin::spaces, builtin::spacesSource),
        BundledExtensionCandidates::fullscreenSignifier(builtin::fullscreen,
                                                        [] { return TextSet{}; }),
    };
}

// False when there is no folder, no picture or the write fails. The final verdict needs all the
// pictures, so a run without an evidence folder ends as FAIL.
bool writeWithdrawalPicture(const std::optional<std::filesystem::path>& folder,
                            const std::string& name,
                            const std::optional<std::vector<std::uint8_t>>& png) {
    return folder && png && writeProbeEvidence(*folder, name, *png).has_value();
}

// Reads the model's nodes afresh on each call, which lets the same model be compared before,
// during and after a withdrawal.
std::vector<std::string> outlineOf(const SettingsHostModel& model) {
    std::vector<std::string> outline;
    withdrawalTitleOutline(model.sidebarNodes(), 0, outline);
    return outline;
}

// The sections the extension's own panes declare now, subpages included.
std::vector<SettingsSection> ownPaneSections(const DeclaredSettingsPaneRegistry& panes,
                                             const std::string& id) {
    std::vector<SettingsSection> sections;
    for (const auto& pane : panes.allPanes()) {
        if (pane.extensionID == id) {
            const auto all = pane.page.allSections();
            sections.insert(sections.end(), all.begin(), all.end());
        }
    }
    return sections;
}

// No destination shows one of `sections` under the extension `id`.
bool withdrawnEverywhere(const SettingsHostModel& model, const std::string& id,
                         const std::vector<SettingsSection>& sections) {
    // Matches on owner as well as content, so an equal section belonging to another extension
    // doesn't count. With an empty list this returns true, which is why the caller also requires
    // that the extension had sections.
    for (const auto& destination : model.destinations()) {
        for (const auto& owned : destination.sections) {
            if (owned.extensionID == id &&
                std::find(sections.begin(), sections.end(), owned.section) != sections.end()) {
                return false;
            }
        }
    }
    return true;
}

// A row opens if it has a destination of its own or a first child to go to. The children are then
// checked the same way, and the walk stops at the first row that fails, so only that one is
// reported.
bool rowOpens(const SettingsSidebarNode& node, const SettingsHostModel& model,
              ProbeReport& report) {
    const bool opens = model.destination(node.entry()).has_value() ||
                       model.firstChild(node.entry().id).has_value();
    if (!opens) {
        report.fact("WITHDRAWAL: the row " + node.entry().id + " opens onto nothing");
        return false;
    }
    return std::all_of(node.children().begin(), node.children().end(),
                       [&](const auto& child) { return rowOpens(*child, model, report); });
}

} // namespace

// Walks depth first, parent before children, and appends to the list. Two spaces per level keep
// the nesting in the text: a title at depth 2 gets four, so a row that moves to another level no
// longer compares equal.
void withdrawalTitleOutline(const std::vector<std::shared_ptr<const SettingsSidebarNode>>& nodes,
                            int depth, std::vector<std::string>& into) {
    for (const auto& node : nodes) {
        into.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + node->entry().title);
        withdrawalTitleOutline(node->children(), depth + 1, into);
    }
}

// Rows of the first list that the second lacks, sorted and without repeats. Counts are ignored:
// two equal rows against one give an empty result. The check for a restored tree compares the full
// outlines for that reason.
std::vector<std::string> outlineMissing(const std::vector<std::string>& from,
                                        const std::vector<std::string>& in) {
    std::set<std::string> missing;
    for (const auto& row : from) {
        if (std::find(in.begin(), in.end(), row) == in.end()) {
            missing.insert(row);
        }
    }
    return {missing.begin(), missing.end()};
}

// Runs straight through on the main thread without pausing, and each path ends in report.endWith.
void runSettingsWithdrawalProbe(const ProbeRun& run) {
    platform::assertMainThread("runSettingsWithdrawalProbe");
    ProbeReport report(run.output);

    auto host = makeProbeSettingsHost(
        {{std::string(HostServiceKeys::notificationBadges),
          makeHostService<NotificationBadgeService>(std::make_shared<NoNotificationCounts>())}});
    const auto panes = host.panes;
    const auto kinds = host.kinds;
    const auto loader = host.loader;
    const auto candidates = withdrawalCandidates();
    std::set<std::string> active;
    for (const auto& candidate : candidates) {
        // A candidate that doesn't activate is only noted here. It fails the run later if one of
        // the cycles needs it.
        const auto status = loader->load(candidate);
        if (status.is<ActivationStatus::Active>()) {
            active.insert(candidate.manifest.id);
        } else {
            report.fact("WITHDRAWAL: " + candidate.manifest.id + " did not activate (" +
                        status.description() + ")");
        }
    }
    const auto stored = readStoredChromeValues(report, "WITHDRAWAL", "gates resolve");
    // Answers only for the chrome extension, and gives nothing when the stored values couldn't be
    // read or the key isn't among them. It holds its own copy of stored because the model keeps
    // being used with it.
    const auto settingValue = [stored](const std::string& extensionID,
                                       const std::string& key) -> std::optional<std::string> {
        if (!stored || extensionID != builtin::chrome) {
            return std::nullopt;
        }
        const auto found = stored->find(key);
        return found == stored->end() ? std::nullopt : std::optional<std::string>(found->second);
    };

    // The host's own pages, the Badges page read from the kinds registered at each build.
    auto hostPages = inspection::settingsHostPages({});
    // Copied before build is replaced: the new function passes each id other than Badges on to the
    // old one, and would otherwise end up calling itself.
    auto baseBuild = hostPages.build;
    hostPages.build =
        [baseBuild,
         kinds](const std::string& id) -> std::optional<std::vector<OwnedSettingsSection>> {
        if (id != SettingsHostModel::badgesID) {
            return baseBuild(id);
        }
        const auto page = BadgeSettingsPage::page(kinds->ordered());
        if (!page) {
            return std::nullopt;
        }
        std::vector<OwnedSettingsSection> owned;
        for (const auto& section : page->sections) {
            // Badge sections are filed under the chrome extension, the only one settingValue
            // answers for.
            owned.push_back({builtin::chrome, section});
        }
        return owned;
    };
    const auto model = probeSettingsModel(panes, hostPages, settingValue);

    std::optional<std::filesystem::path> folder;
    if (run.launch.variable(withdrawalFolderVariable)) {
        folder = probeEvidenceFolder(run.launch, withdrawalFolderVariable, "withdrawal").folder;
    }
    bool images = writeWithdrawalPicture(
        folder, "withdrawal-all-active.png",
        inspection::settingsSidebarPNG(model, withdrawalSidebarWidth, withdrawalSidebarHeight));
    // The baseline for all cycles. It has to be taken after the last load and before the first
    // deactivation.
    const auto allActive = outlineOf(*model);
    report.fact("WITHDRAWAL: allActive=" + quotedBadgeList(allActive));

    // Either lookup can come back empty. In both cases the missing page clears images, which fails
    // the whole run.
    const auto badgesEntry = model->entry(std::string(SettingsHostModel::badgesID));
    const auto badges = badgesEntry ? model->destination(*badgesEntry) : std::nullopt;
    if (badges) {
        std::vector<std::string> sections;
        for (const auto& owned : badges->sections) {
            sections.push_back(owned.section.title + ":" + owned.extensionID);
        }
        report.fact("WITHDRAWAL: badgesSections=" + quotedBadgeList(sections));
        const auto drawing = inspection::settingsPageDrawing(
            badges->id, badges->title, badges->sections, settingValue, detailWidth, detailHeight);
        images =
            writeWithdrawalPicture(folder, "withdrawal-badges-detail.png", drawing.png) && images;
    } else {
        report.fact("WITHDRAWAL: FAIL the Badges destination did not render");
        images = false;
    }

    std::vector<std::string> problems;
    for (const auto& cycle : cycles()) {
        // Needs both the status from the first load and contributions that are live now, so an
        // extension that a previous cycle failed to bring back isn't taken as active.
        const bool wasActive = active.contains(cycle.id) && loader->hasLiveContributions(cycle.id);
        if (wasActive) {
            report.precondition("withdrawal-" + cycle.label + "-active");
        }
        // Must be read before deactivating, since the panes are looked up among those declared at
        // the moment of the call.
        const auto own = ownPaneSections(*panes, cycle.id);
        const bool deactivated = loader->deactivate(cycle.id);
        const auto without = outlineOf(*model);
        // Rows may go but none may arrive. What went is only reported, because a title can stay in
        // the sidebar while the extension's sections are gone from it; withdrawn is judged by the
        // sections instead.
        const auto gone = outlineMissing(allActive, without);
        const auto arrived = outlineMissing(without, allActive);
        const bool withdrawn =
            wasActive && deactivated && !own.empty() && withdrawnEverywhere(*model, cycle.id, own);
        report.fact("WITHDRAWAL: without-" + cycle.label + " gone=" + quotedBadgeList(gone) +
                    " arrived=" + quotedBadgeList(arrived) +
                    " deactivated=" + flagText(deactivated) + " withdrawn=" + flagText(withdrawn));
        // Collects three kinds of entry: titles that arrived, "withdrawn:" plus the label for a
        // failed withdrawal, and the bare label when reloading didn't restore the tree. Any one of
        // them fails the run.
        problems.insert(problems.end(), arrived.begin(), arrived.end());
        if (!withdrawn) {
            problems.push_back("withdrawn:" + cycle.label);
        }
        // The write stands before && images so that it still happens after an earlier picture has
        // failed.
        images =
            writeWithdrawalPicture(folder, "withdrawal-without-" + cycle.label + ".png",
                                   inspection::settingsSidebarPNG(model, withdrawalSidebarWidth,
                                                                  withdrawalSidebarHeight)) &&
            images;
        const auto candidate =
            std::find_if(candidates.begin(), candidates.end(),
                         [&](const ExtensionCandidate& c) { return c.manifest.id == cycle.id; });
        if (candidate == candidates.end()) {
            report.endWith("WITHDRAWAL PROBE: FAIL no candidate for " + cycle.id, 1);
            return;
        }
        (void)loader->load(*candidate);
        // The reload is judged by its effect, not its status: the full outline must match the
        // baseline in titles, nesting, order and number of rows.
        const bool restored = outlineOf(*model) == allActive;
        if (!restored) {
            report.fact("WITHDRAWAL: reactivating " + cycle.label + " did not restore the tree");
            problems.push_back(cycle.label);
        }
        report.criterion("withdrawal-" + cycle.label, withdrawn && arrived.empty() && restored);
    }

    // Runs after the last cycle, so it checks the tree as the reloads left it. The first row that
    // doesn't open ends the loop.
    bool everyRowOpens = true;
    for (const auto& node : model->sidebarNodes()) {
        if (!rowOpens(*node, *model, report)) {
            everyRowOpens = false;
            break;
        }
    }
    report.criterion("withdrawal-every-row-opens", everyRowOpens);
    // The noRowArrived flag is read from the whole problems list, so it also turns false when a
    // withdrawal or a restoration failed.
    report.fact("WITHDRAWAL: everyRowOpens=" + flagText(everyRowOpens) +
                " noRowArrived=" + flagText(problems.empty()) + " images=" + flagText(images));
    // The exit code rests on these three values. Each failed cycle criterion has already left an
    // entry in problems, so it counts here too.
    const bool pass = everyRowOpens && problems.empty() && images;
    report.endWith(pass ? "WITHDRAWAL PROBE: OK" : "WITHDRAWAL PROBE: FAIL", pass ? 0 : 1);
}

} // namespace vorlane::probes
