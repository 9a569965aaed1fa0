#include "Probes/Rendering/BadgeDestinationsProbe.h"

#include "Engine/Commands/CommandRegistryHost.h"
#include "Engine/Configuration/ChromeStrategyRegistry.h"
#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Engine/Contributions/BadgeKindUnionRegistry.h"
#include "Engine/Contributions/BarSurfaceBindingUnionRegistry.h"
#include "Engine/Contributions/ExpansionStrategyRegistry.h"
#include "Engine/Contributions/GestureBindingUnionRegistry.h"
#include "Engine/Contributions/InputBindingUnionRegistry.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Extensions/ExtensionHostRegistries.h"
#include "Engine/Extensions/HostService.h"
#include "Engine/Extensions/Identity.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "Engine/Model/HostServiceKeys.h"
#include "Engine/Rendering/BadgeKindSettings.h"
#include "Engine/Rendering/BadgeVisibilityPolicy.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Engine/Trust/BundledTrustClassifier.h"
#include "Engine/Trust/InMemoryQuarantineStore.h"
#include "Engine/Trust/QuarantineLedger.h"
#include "Engine/Trust/SignatureReader.h"
#include "Hosting/Extensions/BundledExtensionCandidates.h"
#include "Hosting/Settings/BadgeSettingsPage.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/BarMedia/BackgroundPageProbeSupport.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Decorations/NotificationBadgeDecoration.h"
#include "Sources/Decorations/NotificationBadgeService.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <type_traits>
#include <utility>

namespace vorlane::probes {

namespace {

constexpr int imageWidth = 720;
constexpr int imageHeight = 900;
constexpr std::string_view badgeDestinationsTag = "BADGES";

// The probe's notification counts: none, so nothing outside the probe is listened to.
class NoNotificationCounts final : public NotificationBadgeService {
public:
    std::map<std::string, std::int64_t> counts() const override { return {}; }
};

std::vector<std::string> sectionTitles(const std::vector<SettingsSection>& sections) {
    std::vector<std::string> titles;
    for (const auto& section : sections) {
        titles.push_back(section.title);
    }
    return titles;
}

std::vector<std::string> kindTexts(const std::vector<BadgeKindDescriptor>& kinds) {
    std::vector<std::string> texts;
    for (const auto& kind : kinds) {
        texts.push_back(kind.kind);
    }
    return texts;
}

std::vector<std::string> sorted(std::vector<std::string> items) {
    std::sort(items.begin(), items.end());
    return items;
}

std::vector<std::string> shownAfter(const std::vector<SettingsSection>& pageSections,
                                    const std::vector<DeclaredSettingsPane>& panes) {
    auto keys = settingsSectionRowKeys(pageSections);
    for (const auto& pane : panes) {
        const auto paneKeys = settingsSectionRowKeys(pane.page.allSections());
        keys.insert(keys.end(), paneKeys.begin(), paneKeys.end());
    }
    return keys;
}

// Lays the sections out as a page and writes its image; the images flag of one page.
bool renderBadgeSettingsPage(ProbeReport& report, const EvidenceImageFolder& folder,
                             const std::vector<SettingsSection>& sections, const std::string& title,
                             const std::string& fileName) {
    platform::assertMainThread("renderBadgeSettingsPage");
    if (!folder.requested()) {
        return true;
    }
    // Every section under the chrome extension, on a page of the probe's own, nothing stored.
    const std::string owner = std::string(Identity::extensionNamespace) + ".chrome";
    std::vector<OwnedSettingsSection> owned;
    for (const auto& section : sections) {
        owned.push_back(OwnedSettingsSection{owner, section});
    }
    auto drawing = inspection::settingsPageDrawing(
        "probe." + title, title, owned,
        [](const std::string&, const std::string&) { return std::optional<std::string>(); },
        imageWidth, imageHeight);
    const int width = drawing.pageWidth;
    const int height = drawing.pageHeight;
    const auto png = width > 0 && height > 0 ? std::move(drawing.png) : std::nullopt;
    if (!png) {
        report.fact("BADGES: image=none");
        return false;
    }
    const auto* place = std::get_if<1>(&folder.place);
    const std::string path = place ? (std::filesystem::path(*place) / fileName).string() : fileName;
    const auto written = writeEvidenceImage(folder, fileName, png);
    std::string line =
        "BADGES: image=" + path + " size=" + std::to_string(width) + "x" + std::to_string(height);
    // An image that never reached the folder is no evidence: the page fails its flag.
    if (!written.written) {
        line += " write=failed (" + written.detail + ")";
    }
    report.fact(line);
    return written.written;
}

} // namespace

std::vector<std::string> settingsRowKeys(const SettingsRow& row) {
    return row.visit([](const auto& control) -> std::vector<std::string> {
        using Control = std::decay_t<decltype(control)>;
        if constexpr (std::is_same_v<Control, SettingsCustomViewKey> ||
                      std::is_same_v<Control, SettingsList>) {
            return {control.key};
        } else if constexpr (std::is_same_v<Control, SettingsMatrix>) {
            std::vector<std::string> keys;
            for (const auto& matrixRow : control.rows) {
                for (const auto& cell : matrixRow.cells) {
                    keys.push_back(cell.binding.key);
                }
            }
            return keys;
        } else {
            return {control.binding.key};
        }
    });
}

std::vector<std::string> settingsSectionRowKeys(const std::vector<SettingsSection>& sections) {
    std::vector<std::string> keys;
    for (const auto& section : sections) {
        for (const auto& row : section.rows) {
            const auto rowKeys = settingsRowKeys(row);
            keys.insert(keys.end(), rowKeys.begin(), rowKeys.end());
        }
    }
    return keys;
}

std::vector<std::string> expectedBadgeKeys(const std::vector<BadgeKindDescriptor>& kinds,
                                           bool pageKeys) {
    std::vector<std::string> keys;
    for (const auto& kind : kinds) {
        if (kind.visibility.is<BadgeVisibilityDeclaration::OwnRow>()) {
            keys.push_back(BadgeKindSettings::visibilityKey(kind.kind));
        }
        keys.push_back(BadgeKindSettings::contentKey(kind.kind));
        keys.push_back(BadgeKindSettings::colorKey(kind.kind));
    }
    if (pageKeys) {
        keys.emplace_back(BadgeSettingsPage::contentConfigKey);
        keys.emplace_back(BadgeSettingsPage::sizeConfigKey);
        keys.emplace_back(BadgeSettingsPage::cornerWellsViewKey);
    }
    return keys;
}

std::vector<DeclaredSettingsPane> panesInOrder(std::vector<DeclaredSettingsPane> panes) {
    std::stable_sort(panes.begin(), panes.end(),
                     [](const DeclaredSettingsPane& a, const DeclaredSettingsPane& b) {
                         return a.extensionID < b.extensionID;
                     });
    return panes;
}

BadgeDestinationCensus badgeDestinationCensus(const std::vector<SettingsSection>& arbiterSections,
                                              const std::vector<DeclaredSettingsPane>& panes,
                                              const std::vector<BadgeKindDescriptor>& kinds) {
    BadgeDestinationCensus census;
    census.arbiterKeys = settingsSectionRowKeys(arbiterSections);
    census.shownKeys = census.arbiterKeys;
    for (const auto& pane : panes) {
        census.paneKeys.push_back(settingsSectionRowKeys(pane.page.allSections()));
        census.shownKeys.insert(census.shownKeys.end(), census.paneKeys.back().begin(),
                                census.paneKeys.back().end());
    }
    census.conserved = sorted(census.shownKeys) == sorted(expectedBadgeKeys(kinds, true));
    const std::set<std::string> distinct(census.shownKeys.begin(), census.shownKeys.end());
    census.unique = distinct.size() == census.shownKeys.size();
    return census;
}

std::string badgeCensusLine(const std::vector<SettingsSection>& arbiterSections,
                            const std::vector<DeclaredSettingsPane>& panes,
                            const BadgeDestinationCensus& census) {
    std::vector<std::string> producers;
    for (std::size_t index = 0; index < panes.size(); ++index) {
        producers.push_back(panes[index].page.title + ":" +
                            std::to_string(census.paneKeys[index].size()));
    }
    return "BADGES: registeredPanes=" + std::to_string(panes.size() + 1) +
           " arbiter=" + std::to_string(arbiterSections.size()) + "sections/" +
           std::to_string(census.arbiterKeys.size()) +
           "rows producers=" + quotedBadgeList(producers) +
           " conserved=" + truthText(census.conserved) + " unique=" + truthText(census.unique);
}

std::string badgeVisibilityText(const BadgeKindDescriptor& kind) {
    const auto* claim = kind.visibility.as<BadgeVisibilityDeclaration::ClaimedBy>();
    if (!claim) {
        return "ownRow";
    }
    const auto key = claim->condition.key();
    return "claimedBy:" + (key ? *key : std::string("many"));
}

bool claimedBadgeKindsFollowClaims(const std::vector<BadgeKindDescriptor>& kinds) {
    for (const auto& kind : kinds) {
        const auto* claim = kind.visibility.as<BadgeVisibilityDeclaration::ClaimedBy>();
        if (!claim) {
            continue;
        }
        const auto key = claim->condition.key();
        const auto values = claim->condition.visibleValues();
        if (!key || !values || values->empty()) {
            return false;
        }
        const std::string claimant = claim->extensionID;
        const std::string claimKey = *key;
        const std::string shown = values->front();
        const StoredSettingValue claimAnswerReader =
            [claimant, claimKey, shown](const std::string& extensionID,
                                        const std::string& readKey) -> std::optional<std::string> {
            if (extensionID == claimant && readKey == claimKey) {
                return shown;
            }
            return std::nullopt;
        };
        const StoredSettingValue noSuchValueReader = [](const std::string&, const std::string&) {
            return std::optional<std::string>("no-such-value");
        };
        if (!BadgeVisibilityPolicy::draws(kind, claimAnswerReader) ||
            BadgeVisibilityPolicy::draws(kind, noSuchValueReader)) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> droppedBadgeKeys(const std::vector<std::string>& before,
                                          const std::vector<std::string>& after) {
    const std::set<std::string> remaining(after.begin(), after.end());
    std::set<std::string> dropped;
    for (const auto& key : before) {
        if (!remaining.contains(key)) {
            dropped.insert(key);
        }
    }
    return {dropped.begin(), dropped.end()};
}

std::string describeSidebarNode(const SettingsSidebarNode& node) {
    std::string text = node.entry().title;
    if (node.children().empty()) {
        return text;
    }
    text += "[";
    for (std::size_t index = 0; index < node.children().size(); ++index) {
        text += (index == 0 ? "" : ",") + describeSidebarNode(*node.children()[index]);
    }
    return text + "]";
}

std::string producerImageFileName(std::string_view pageTitle) {
    std::string name(pageTitle);
    std::replace(name.begin(), name.end(), '/', '-');
    std::replace(name.begin(), name.end(), '\\', '-');
    std::replace(name.begin(), name.end(), '\0', '-');
    return "badges-producer-" + name + ".png";
}

std::string quotedBadgeList(const std::vector<std::string>& items) {
    return quotedTexts(items);
}

bool badgeDestinationsPassed(const BadgeDestinationFindings& findings) {
    return findings.bothActive && findings.conserved && findings.unique &&
           findings.claimsFollowed && findings.asDeclared && findings.images &&
           findings.withdrawnImage;
}

const std::string& windowCountProbeExtensionID() {
    static const std::string id = builtin::id(".probe.windowcount");
    return id;
}

const std::string& notificationProbeExtensionID() {
    static const std::string id = builtin::id(".probe.notifications");
    return id;
}

BadgeProbeFixture makeBadgeProbeLoader() {
    platform::assertMainThread("makeBadgeProbeLoader");
    BadgeProbeFixture fixture;
    fixture.kinds = std::make_shared<BadgeKindUnionRegistry>();
    fixture.panes = std::make_shared<DeclaredSettingsPaneRegistry>();
    auto resolution =
        ResolutionHost::create(std::make_shared<FlexLayoutManager>(), SectionModel{{}, "main"},
                               std::make_shared<CoalescingWindow>());
    ServiceTable::Services services{
        {std::string(HostServiceKeys::notificationBadges),
         makeHostService<NotificationBadgeService>(std::make_shared<NoNotificationCounts>())}};
    std::shared_ptr<ExtensionHostRegistries> registries = ExtensionHostRegistries::forTesting(
        resolution, ChromeStrategyRegistry::create(), std::make_shared<ExpansionStrategyRegistry>(),
        std::make_shared<CommandRegistryHost>(std::string(Identity::extensionNamespace)),
        std::make_shared<InputBindingUnionRegistry>(),
        std::make_shared<BarSurfaceBindingUnionRegistry>(),
        std::make_shared<GestureBindingUnionRegistry>(), std::move(services), fixture.panes,
        fixture.kinds);
    fixture.loader = std::make_shared<ExtensionLoader>(
        registries,
        std::make_shared<const BundledTrustClassifier>(
            std::make_shared<const RefusingSignatureReader>()),
        std::make_shared<QuarantineLedger>(3, std::make_shared<InMemoryQuarantineStore>()),
        SemanticVersion{1, 0, 0});
    const auto windowCount = fixture.loader->load(BundledExtensionCandidates::windowCountBadge(
        windowCountProbeExtensionID(), builtin::chrome));
    const auto notifications = fixture.loader->load(
        BundledExtensionCandidates::notificationBadge(notificationProbeExtensionID()));
    fixture.activationLine = "BADGES: activation windowcount=" + windowCount.description() +
                             " notifications=" + notifications.description();
    fixture.bothActive =
        windowCount.is<ActivationStatus::Active>() && notifications.is<ActivationStatus::Active>();
    return fixture;
}

void runBadgeDestinationsProbe(const ProbeRun& run) {
    platform::assertMainThread("runBadgeDestinationsProbe");
    ProbeReport report(run.output);
    const auto folder = evidenceImageFolder(run.launch, badgeDestinationsFolderVariable);

    const auto fixture = makeBadgeProbeLoader();
    report.fact(fixture.activationLine);

    const auto kinds = fixture.kinds->ordered();
    const auto arbiter = BadgeSettingsPage::page(kinds);
    if (!arbiter) {
        report.endWith("BADGES PROBE: FAIL no arbiter destination", 1);
        return;
    }

    const auto panes = panesInOrder(fixture.panes->allPanes());
    const auto census = badgeDestinationCensus(arbiter->sections, panes, kinds);
    report.fact(badgeCensusLine(arbiter->sections, panes, census));
    report.fact("BADGES: arbiterSections=" + quotedBadgeList(sectionTitles(arbiter->sections)));
    std::vector<std::string> producerSections;
    for (const auto& pane : panes) {
        const auto titles = sectionTitles(pane.page.allSections());
        producerSections.insert(producerSections.end(), titles.begin(), titles.end());
    }
    report.fact("BADGES: producerSections=" + quotedBadgeList(producerSections));
    std::vector<std::string> visibility;
    for (const auto& kind : kinds) {
        visibility.push_back(badgeVisibilityText(kind));
    }
    report.fact("BADGES: kinds=" + quotedBadgeList(kindTexts(kinds)) +
                " visibility=" + quotedBadgeList(visibility));
    const bool claimsFollowed = claimedBadgeKindsFollowClaims(kinds);
    report.fact("BADGES: claimedKindFollowsItsClaim=" + truthText(claimsFollowed));

    const SettingsHostModel model(fixture.panes, {}, {}, inspection::settingsHostPages(kinds), {});
    std::vector<std::string> sidebar;
    for (const auto& node : model.sidebarNodes()) {
        sidebar.push_back(describeSidebarNode(*node));
    }
    report.fact("BADGES: sidebar=" + quotedBadgeList(sidebar));
    std::vector<std::string> destinationTitles;
    for (const auto& destination : model.destinations()) {
        destinationTitles.push_back(destination.title);
    }
    report.fact("BADGES: destinationTitles=" + quotedBadgeList(destinationTitles));

    bool images = renderBadgeSettingsPage(report, folder, arbiter->sections, arbiter->title,
                                          "badges-arbiter.png");
    for (const auto& pane : panes) {
        images = renderBadgeSettingsPage(report, folder, pane.page.allSections(), pane.page.title,
                                         producerImageFileName(pane.page.title)) &&
                 images;
    }

    fixture.loader->deactivate(notificationProbeExtensionID());
    const auto remainingKinds = fixture.kinds->ordered();
    const auto withdrawnPage = BadgeSettingsPage::page(remainingKinds);
    const auto withdrawnSections =
        withdrawnPage ? withdrawnPage->sections : std::vector<SettingsSection>{};
    const auto remainingPanes = fixture.panes->allPanes();
    const auto dropped =
        droppedBadgeKeys(census.shownKeys, shownAfter(withdrawnSections, remainingPanes));
    std::vector<BadgeKindDescriptor> withdrawnKinds;
    for (const auto& kind : kinds) {
        if (kind.kind == NotificationBadgeDecoration::badgeKind) {
            withdrawnKinds.push_back(kind);
        }
    }
    const auto withdrawnKeys = expectedBadgeKeys(withdrawnKinds, false);
    const std::set<std::string> withdrawnSet(withdrawnKeys.begin(), withdrawnKeys.end());
    bool asDeclared = std::set<std::string>(dropped.begin(), dropped.end()) == withdrawnSet;
    std::vector<std::string> paneIDs;
    for (const auto& pane : remainingPanes) {
        paneIDs.push_back(pane.extensionID);
        asDeclared = asDeclared && pane.extensionID != notificationProbeExtensionID();
    }
    report.fact("BADGES: afterWithdraw kinds=" + quotedBadgeList(kindTexts(remainingKinds)) +
                " panes=" + quotedBadgeList(paneIDs) + " droppedKeys=" + quotedBadgeList(dropped) +
                " asDeclared=" + truthText(asDeclared));
    const bool withdrawnImage = renderBadgeSettingsPage(report, folder, withdrawnSections, "Badges",
                                                        "badges-arbiter-withdrawn.png");

    // Both extensions must have come up: a fixture that lost one measures only what is left.
    const bool passed = fixture.bothActive && census.conserved && census.unique && claimsFollowed &&
                        asDeclared && images && withdrawnImage;
    report.endWith(passed ? "BADGES PROBE: OK" : "BADGES PROBE: FAIL", passed ? 0 : 1);
}

} // namespace vorlane::probes
