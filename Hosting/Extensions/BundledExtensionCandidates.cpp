// One candidate per built-in feature whose extension type exists.
#include "Hosting/Extensions/BundledExtensionCandidates.h"

#include "Hosting/Focus/FocusExtension.h"
#include "Hosting/Interaction/CompactionExtension.h"
#include "Hosting/Interaction/GroupMembershipExtension.h"
#include "Hosting/Interaction/ShortcutsExtension.h"
#include "Sources/Applications/LauncherExtension.h"
#include "Sources/Applications/LaunchingExtension.h"
#include "Sources/Applications/RecentApplicationsExtension.h"
#include "Sources/Composition/GroupingSourceExtension.h"
#include "Sources/Composition/WindowSourceExtension.h"
#include "Sources/Decorations/BrowserProfileBadgeDecoration.h"
#include "Sources/Decorations/FullscreenSignifierDecoration.h"
#include "Sources/Decorations/LaunchingMarkDecoration.h"
#include "Sources/Decorations/NotificationBadgeDecoration.h"
#include "Sources/Decorations/UnresponsiveMarkDecoration.h"
#include "Sources/Decorations/WindowCountBadgeDecoration.h"
#include "Sources/Files/DocumentSourceExtension.h"
#include "Sources/Files/FolderSourceExtension.h"
#include "Sources/Files/LinkSourceExtension.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"
#include "Sources/Spaces/SpacesSourceExtension.h"
#include "Sources/Trash/TrashSourceExtension.h"
#include "Sources/Volumes/VolumeSourceExtension.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Strategies/Layout/FlexLayoutManagerExtension.h"
#include "Strategies/Towers/HoverTowerExtension.h"

namespace vorlane::BundledExtensionCandidates {
namespace {

// The probe's manifest, then a factory; the probe goes when this returns.
template <class E>
ExtensionCandidate candidate(const std::shared_ptr<E>& probe,
                             std::function<std::shared_ptr<E>()> make) {
    ExtensionManifest manifest = probe->manifest();
    return ExtensionCandidate(
        std::move(manifest),
        [make = std::move(make)]() -> std::shared_ptr<Extension> { return make(); }, std::nullopt,
        std::nullopt);
}

// The chrome extension's claim on the count badge: drawn while its multiplicity style is the
// count.
BadgeVisibilityDeclaration countBadgeClaim(const std::string& chromeExtensionID) {
    return BadgeVisibilityDeclaration::claimedBy(
        chromeExtensionID, SettingsCondition("multiplicity-style", {"count"}));
}

} // namespace

ExtensionCandidate fullscreenSignifier(const std::string& id,
                                       std::function<TextSet()> hiddenStates) {
    auto probe = std::make_shared<FullscreenSignifierExtension>(id, hiddenStates);
    return candidate<FullscreenSignifierExtension>(probe, [id, hiddenStates] {
        return std::make_shared<FullscreenSignifierExtension>(id, hiddenStates);
    });
}

ExtensionCandidate windowCountBadge(const std::string& id, const std::string& chromeExtensionID) {
    auto probe =
        std::make_shared<WindowCountBadgeExtension>(id, countBadgeClaim(chromeExtensionID));
    return candidate<WindowCountBadgeExtension>(probe, [id, chromeExtensionID] {
        return std::make_shared<WindowCountBadgeExtension>(id, countBadgeClaim(chromeExtensionID));
    });
}

ExtensionCandidate browserProfileBadge(const std::string& id) {
    return candidate<BrowserProfileBadgeExtension>(
        std::make_shared<BrowserProfileBadgeExtension>(id),
        [id] { return std::make_shared<BrowserProfileBadgeExtension>(id); });
}

ExtensionCandidate notificationBadge(const std::string& id) {
    return candidate<NotificationBadgeExtension>(
        std::make_shared<NotificationBadgeExtension>(id),
        [id] { return std::make_shared<NotificationBadgeExtension>(id); });
}

ExtensionCandidate groupingSettings(const std::string& id,
                                    std::vector<GroupingStrategyRow> strategyRows) {
    auto probe = std::make_shared<GroupingSettingsExtension>(id, strategyRows);
    return candidate<GroupingSettingsExtension>(probe, [id, strategyRows] {
        return std::make_shared<GroupingSettingsExtension>(id, strategyRows);
    });
}

ExtensionCandidate launcher(const std::string& id, const std::string& sourceID,
                            std::function<LauncherArrangement()> arrangement,
                            std::shared_ptr<FileProbe> files) {
    auto probe = std::make_shared<LauncherExtension>(
        id, sourceID, [] { return LauncherArrangement::ownSection; }, files);
    return candidate<LauncherExtension>(probe, [id, sourceID, arrangement, files] {
        return std::make_shared<LauncherExtension>(id, sourceID, arrangement, files);
    });
}

ExtensionCandidate recentApplications(const std::string& id, const std::string& sourceID,
                                      std::function<bool()> isEnabled,
                                      std::function<std::int64_t()> limit,
                                      std::shared_ptr<RecentApplicationsReader> reader) {
    auto probe =
        std::make_shared<RecentApplicationsExtension>(id, sourceID, reader, isEnabled, limit);
    return candidate<RecentApplicationsExtension>(probe, [id, sourceID, reader, isEnabled, limit] {
        return std::make_shared<RecentApplicationsExtension>(id, sourceID, reader, isEnabled,
                                                             limit);
    });
}

ExtensionCandidate launching(const std::string& id, const std::string& sourceID) {
    return candidate<LaunchingExtension>(
        std::make_shared<LaunchingExtension>(id, sourceID),
        [id, sourceID] { return std::make_shared<LaunchingExtension>(id, sourceID); });
}

ExtensionCandidate launchingMark(const std::string& id) {
    return candidate<LaunchingMarkExtension>(std::make_shared<LaunchingMarkExtension>(id), [id] {
        return std::make_shared<LaunchingMarkExtension>(id);
    });
}

ExtensionCandidate unresponsiveMark(const std::string& id) {
    return candidate<UnresponsiveMarkExtension>(
        std::make_shared<UnresponsiveMarkExtension>(id),
        [id] { return std::make_shared<UnresponsiveMarkExtension>(id); });
}

ExtensionCandidate trash(const std::string& id, const std::string& sourceID,
                         std::function<void(const std::string&)> onVolumeEjectFailed,
                         std::function<void()> onVolumeEjectSucceeded) {
    auto probe = std::make_shared<TrashSourceExtension>(
        id, sourceID, [](const std::string&) {}, [] {});
    return candidate<TrashSourceExtension>(
        probe, [id, sourceID, onVolumeEjectFailed, onVolumeEjectSucceeded] {
            return std::make_shared<TrashSourceExtension>(id, sourceID, onVolumeEjectFailed,
                                                          onVolumeEjectSucceeded);
        });
}

ExtensionCandidate volume(const std::string& id, const std::string& sourceID,
                          std::function<bool()> isEnabled) {
    auto probe = std::make_shared<VolumeSourceExtension>(id, sourceID, [] { return true; });
    return candidate<VolumeSourceExtension>(probe, [id, sourceID, isEnabled] {
        return std::make_shared<VolumeSourceExtension>(id, sourceID, isEnabled);
    });
}

ExtensionCandidate document(const std::string& id, const std::string& sourceID,
                            std::function<bool()> isEnabled, std::shared_ptr<FileProbe> files) {
    auto probe = std::make_shared<DocumentSourceExtension>(
        id, sourceID, [] { return true; }, files);
    return candidate<DocumentSourceExtension>(probe, [id, sourceID, isEnabled, files] {
        return std::make_shared<DocumentSourceExtension>(id, sourceID, isEnabled, files);
    });
}

ExtensionCandidate folder(const std::string& id, const std::string& sourceID,
                          FolderCallbacks callbacks, std::shared_ptr<FileProbe> files) {
    const FolderSource::Settings inert{[] { return true; },
                                       [] { return true; },
                                       [] { return std::int64_t(15); },
                                       [] { return FolderSortKey::name; },
                                       [] { return FolderSortDirection::ascending; },
                                       [] { return FolderPresentation::list; }};
    auto probe = std::make_shared<FolderSourceExtension>(id, sourceID, inert, files);
    const FolderSource::Settings settings{
        callbacks.isEnabled,      callbacks.isRevealOnHoverEnabled, callbacks.maxEntries,
        callbacks.defaultSortKey, callbacks.defaultSortDirection,   callbacks.defaultPresentation};
    return candidate<FolderSourceExtension>(probe, [id, sourceID, settings, files] {
        return std::make_shared<FolderSourceExtension>(id, sourceID, settings, files);
    });
}

ExtensionCandidate link(const std::string& id, const std::string& sourceID,
                        std::function<bool()> isEnabled,
                        std::function<void(const std::string&)> onOpenFailed,
                        std::function<void(const std::string&)> onOpenSucceeded) {
    auto probe = std::make_shared<LinkSourceExtension>(
        id, sourceID, [] { return true; }, [](const std::string&) {}, [](const std::string&) {});
    return candidate<LinkSourceExtension>(
        probe, [id, sourceID, isEnabled, onOpenFailed, onOpenSucceeded] {
            return std::make_shared<LinkSourceExtension>(id, sourceID, isEnabled, onOpenFailed,
                                                         onOpenSucceeded);
        });
}

ExtensionCandidate spaces(const std::string& id, const std::string& sourceID) {
    return candidate<SpacesSourceExtension>(
        std::make_shared<SpacesSourceExtension>(id, sourceID),
        [id, sourceID] { return std::make_shared<SpacesSourceExtension>(id, sourceID); });
}

ExtensionCandidate windowSource(const std::string& id, const std::string& sourceID) {
    return candidate<WindowSourceExtension>(
        std::make_shared<WindowSourceExtension>(id, sourceID),
        [id, sourceID] { return std::make_shared<WindowSourceExtension>(id, sourceID); });
}

ExtensionCandidate compaction(const std::string& id,
                              std::shared_ptr<CompactionStrategyRegistry> registry) {
    return candidate<CompactionExtension>(
        std::make_shared<CompactionExtension>(id, registry),
        [id, registry] { return std::make_shared<CompactionExtension>(id, registry); });
}

ExtensionCandidate groupMembership(const std::string& id,
                                   std::shared_ptr<GroupAppearanceRegistry> appearance) {
    return candidate<GroupMembershipExtension>(
        std::make_shared<GroupMembershipExtension>(id, appearance),
        [id, appearance] { return std::make_shared<GroupMembershipExtension>(id, appearance); });
}

ExtensionCandidate shortcuts(const std::string& id) {
    return candidate<ShortcutsExtension>(std::make_shared<ShortcutsExtension>(id),
                                         [id] { return std::make_shared<ShortcutsExtension>(id); });
}

ExtensionCandidate tower(const std::string& id) {
    return candidate<HoverTowerExtension>(std::make_shared<HoverTowerExtension>(id, true), [id] {
        return std::make_shared<HoverTowerExtension>(id, true);
    });
}

ExtensionCandidate flexLayout(const std::string& id) {
    return candidate<FlexLayoutManagerExtension>(
        std::make_shared<FlexLayoutManagerExtension>(id),
        [id] { return std::make_shared<FlexLayoutManagerExtension>(id); });
}

ExtensionCandidate chrome(const std::string& id, ChromeConfig config) {
    return candidate<BundledChromeStrategyExtension>(
        std::make_shared<BundledChromeStrategyExtension>(id, true, config), [id, config] {
            return std::make_shared<BundledChromeStrategyExtension>(id, true, config);
        });
}

ExtensionCandidate groupingSource(const std::string& id, const std::string& sourceID,
                                  std::shared_ptr<GroupingStrategy> strategy) {
    auto probe = std::make_shared<GroupingSourceExtension>(id, sourceID, strategy);
    return candidate<GroupingSourceExtension>(probe, [id, sourceID, strategy] {
        return std::make_shared<GroupingSourceExtension>(id, sourceID, strategy);
    });
}

ExtensionCandidate applicationVerbs(const std::string& id, ApplicationVerbsMenu::StateReader state,
                                    ApplicationKeepMenu::IsKept isKept) {
    return candidate<ApplicationVerbsExtension>(
        std::make_shared<ApplicationVerbsExtension>(id, state, isKept), [id, state, isKept] {
            return std::make_shared<ApplicationVerbsExtension>(id, state, isKept);
        });
}

ExtensionCandidate focus(const std::string& id, FocusAddModifier addModifier,
                         std::function<bool()> isEnabled,
                         std::function<std::set<std::string>()> excluded,
                         std::function<bool()> isMarkingConcealed,
                         std::function<std::set<std::string>()> concealed) {
    return ExtensionCandidate(
        FocusExtension::makeManifest(id),
        [id, addModifier, isEnabled, excluded, isMarkingConcealed, concealed] {
            return std::make_shared<FocusExtension>(id, addModifier, isEnabled, excluded,
                                                    isMarkingConcealed, concealed);
        },
        std::nullopt, std::nullopt);
}

} // namespace vorlane::BundledExtensionCandidates
