// The built-in features as the controller asks for them: one request per feature, carrying the
// identifiers and the callbacks the feature's extension is given, answered with the candidate to
// load, or with nothing while that feature's extension is not built. Which fields a feature is
// given is its row's reading in `BuiltInFeatures`.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Model/TextSet.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Hosting/Interaction/GroupAppearanceRegistry.h"
#include "Sources/Applications/LauncherArrangement.h"
#include "Sources/Files/FolderPresentation.h"
#include "Sources/Grouping/GroupingStrategy.h"
#include "Sources/Grouping/GroupingStrategyRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {

// The fields a feature does not use stay empty. Every callback the controller puts here holds
// the controller weakly and answers its feature's fallback once the controller is gone.
struct BuiltInRequest {
    // The feature's row is the one of this identifier.
    std::string id;
    std::string sourceID;

    std::function<bool()> isEnabled;
    // Focus.
    std::optional<std::string> addModifier;
    std::function<std::set<std::string>()> excluded;
    std::function<bool()> isMarkingConcealed;
    std::function<std::set<std::string>()> concealed;
    // Application verbs.
    std::function<bool(const std::string& bundleID)> isKept;
    // Full-screen signifier.
    std::function<TextSet()> hiddenStates;
    // Window-count badge.
    std::string chromeExtensionID;
    // Grouping settings.
    std::vector<GroupingStrategyRow> strategyRows;
    // Launchers.
    std::function<LauncherArrangement()> arrangement;
    // Recent applications.
    std::function<std::int64_t()> limit;
    // Trash.
    std::function<void(const std::string& message)> onVolumeEjectFailed;
    std::function<void()> onVolumeEjectSucceeded;
    // Folders.
    std::function<bool()> isRevealOnHoverEnabled;
    std::function<std::int64_t()> maxEntries;
    std::function<FolderSortKey()> defaultSortKey;
    std::function<FolderSortDirection()> defaultSortDirection;
    std::function<FolderPresentation()> defaultPresentation;
    // Links.
    std::function<void(const std::string& url)> onOpenFailed;
    std::function<void(const std::string& url)> onOpenSucceeded;
    // Compaction.
    std::shared_ptr<CompactionStrategyRegistry> compactionRegistry;
    // Group membership.
    std::shared_ptr<GroupAppearanceRegistry> appearance;
    // Grouping source.
    std::shared_ptr<GroupingStrategy> strategy;
    // Chrome.
    std::optional<ChromeConfig> chrome;
};

// Main thread only.
class BuiltInCandidates {
public:
    virtual ~BuiltInCandidates() = default;
    // The candidate of the feature, or nothing when its extension is not built.
    virtual std::optional<ExtensionCandidate> candidate(const BuiltInRequest& request) = 0;
};

} // namespace vorlane
