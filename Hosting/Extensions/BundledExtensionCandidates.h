// The built-in features as extension candidates: the manifest each extension type carries for
// the identifier, and a factory that makes a fresh extension each time the loader asks. Only the
// features whose extension types exist in the tree are here.
#pragma once

#include "Hosting/Focus/FocusUnits.h"
#include "Hosting/Verbs/ApplicationVerbsExtension.h"

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Model/TextSet.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Hosting/Interaction/GroupAppearanceRegistry.h"
#include "Sources/Applications/LauncherArrangement.h"
#include "Sources/Files/FileProbe.h"
#include "Sources/Files/FolderPresentation.h"
#include "Sources/Grouping/GroupingStrategy.h"
#include "Sources/Grouping/GroupingStrategyRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vorlane {

class RecentApplicationsReader;

// Every candidate has no image and no digest; its manifest is taken from a probe instance made
// with inert callbacks, so building a candidate never calls the caller's callbacks. Callbacks run
// on the main thread.
namespace BundledExtensionCandidates {

ExtensionCandidate fullscreenSignifier(const std::string& id,
                                       std::function<TextSet()> hiddenStates);
// The count badge is drawn while the chrome extension's "multiplicity-style" is "count".
ExtensionCandidate windowCountBadge(const std::string& id, const std::string& chromeExtensionID);
ExtensionCandidate browserProfileBadge(const std::string& id);
ExtensionCandidate notificationBadge(const std::string& id);
ExtensionCandidate groupingSettings(const std::string& id,
                                    std::vector<GroupingStrategyRow> strategyRows);
ExtensionCandidate launcher(const std::string& id, const std::string& sourceID,
                            std::function<LauncherArrangement()> arrangement,
                            std::shared_ptr<FileProbe> files);
// One reader per candidate, shared by every instance it makes.
ExtensionCandidate recentApplications(const std::string& id, const std::string& sourceID,
                                      std::function<bool()> isEnabled,
                                      std::function<std::int64_t()> limit,
                                      std::shared_ptr<RecentApplicationsReader> reader);
ExtensionCandidate launching(const std::string& id, const std::string& sourceID);
ExtensionCandidate launchingMark(const std::string& id);
ExtensionCandidate unresponsiveMark(const std::string& id);
ExtensionCandidate trash(const std::string& id, const std::string& sourceID,
                         std::function<void(const std::string&)> onVolumeEjectFailed,
                         std::function<void()> onVolumeEjectSucceeded);
ExtensionCandidate volume(const std::string& id, const std::string& sourceID,
                          std::function<bool()> isEnabled);
ExtensionCandidate document(const std::string& id, const std::string& sourceID,
                            std::function<bool()> isEnabled, std::shared_ptr<FileProbe> files);

struct FolderCallbacks {
    std::function<bool()> isEnabled;
    std::function<bool()> isRevealOnHoverEnabled;
    std::function<std::int64_t()> maxEntries;
    std::function<FolderSortKey()> defaultSortKey;
    std::function<FolderSortDirection()> defaultSortDirection;
    std::function<FolderPresentation()> defaultPresentation;
};
ExtensionCandidate folder(const std::string& id, const std::string& sourceID,
                          FolderCallbacks callbacks, std::shared_ptr<FileProbe> files);
ExtensionCandidate link(const std::string& id, const std::string& sourceID,
                        std::function<bool()> isEnabled,
                        std::function<void(const std::string&)> onOpenFailed,
                        std::function<void(const std::string&)> onOpenSucceeded);
ExtensionCandidate spaces(const std::string& id, const std::string& sourceID);
ExtensionCandidate windowSource(const std::string& id, const std::string& sourceID);
// Without a strategy the grouping extension uses its core by-application one.
// The "Crowding" extension over the host's compaction strategies.
ExtensionCandidate compaction(const std::string& id,
                              std::shared_ptr<CompactionStrategyRegistry> registry);
// The "Manual Groups" extension drawing groups with the looks of `appearance`.
ExtensionCandidate groupMembership(const std::string& id,
                                   std::shared_ptr<GroupAppearanceRegistry> appearance);
ExtensionCandidate shortcuts(const std::string& id);
// The "Window Switcher" extension, declaring its expansion strategy.
ExtensionCandidate tower(const std::string& id);
// The "Regions" extension.
ExtensionCandidate flexLayout(const std::string& id);
// The "Bar" extension, declaring its chrome strategy, which answers a copy of `config`.
ExtensionCandidate chrome(const std::string& id, ChromeConfig config);
ExtensionCandidate groupingSource(const std::string& id, const std::string& sourceID,
                                  std::shared_ptr<GroupingStrategy> strategy);
// The "Application Commands" extension over the application states and the kept launchers.
ExtensionCandidate applicationVerbs(const std::string& id, ApplicationVerbsMenu::StateReader state,
                                    ApplicationKeepMenu::IsKept isKept);
// The "Focus" extension: its manifest is built in place (no probe), and each instance made
// carries the add-to-set modifier and the four callbacks given here.
ExtensionCandidate focus(const std::string& id, FocusAddModifier addModifier,
                         std::function<bool()> isEnabled,
                         std::function<std::set<std::string>()> excluded,
                         std::function<bool()> isMarkingConcealed,
                         std::function<std::set<std::string>()> concealed);

} // namespace BundledExtensionCandidates

} // namespace vorlane
