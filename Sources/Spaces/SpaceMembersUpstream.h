// The raw members of the by-Space groups: every window of a Space other than the current one,
// carrying its Space's "space:" trait and the placement that Space's Desktop item would have, and
// each full-screen window as a member of its home Space unless full-screen windows show on every
// bar.
#pragma once

#include "Engine/Configuration/SettingsReader.h"
#include "Engine/Resolution/SourceRegistry.h"
#include "Platform/Lifetime/Disposable.h"
#include "Sources/Grouping/UpstreamItems.h"
#include "Sources/Windows/SpaceService.h"
#include "Sources/Windows/WindowService.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// Main thread only.
class SpaceMembersUpstream final : public UpstreamItems {
public:
    static constexpr std::string_view membershipTraitPrefix = "space:";

    // `settings` may be null (the defaults apply). With both a registry and a producer identifier
    // it subscribes to Space changes and signals the registry (held weakly) for that producer on
    // each; otherwise it makes no subscription.
    SpaceMembersUpstream(std::shared_ptr<SpaceService> spaces,
                         std::shared_ptr<WindowService> windows,
                         std::shared_ptr<SettingsReader> settings,
                         std::weak_ptr<SourceRegistry> registry,
                         std::optional<std::string> producerID);
    // Ends the subscription it made.
    ~SpaceMembersUpstream() override;
    SpaceMembersUpstream(const SpaceMembersUpstream&) = delete;
    SpaceMembersUpstream& operator=(const SpaceMembersUpstream&) = delete;

    // The members of each Space other than the current one, Space by Space in the desktop's
    // order: its windows in the service's order, then the full-screen windows at home there.
    // Without a current Space, the windows the window service lists as current are left out:
    // the window source shows them.
    platform::Task<std::vector<SourceItem>> currentItems() override;

    bool hasSpaceChangeSubscription() const { return spaceChangeSubscription_ != nullptr; }

    // The text after "space:" of the first trait, in the set's order, that begins with it.
    static std::optional<std::string> spaceID(const TextSet& traits);

private:
    std::shared_ptr<SpaceService> spaces_;
    std::shared_ptr<WindowService> windows_;
    std::shared_ptr<SettingsReader> settings_;
    std::shared_ptr<platform::Disposable> spaceChangeSubscription_;
};

} // namespace vorlane
