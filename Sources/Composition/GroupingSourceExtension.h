// The built-in extension that puts grouped windows on the bar: window source, window upstream,
// groups producer with the chosen strategy, and composition producer with the user's groups; only
// the last is registered, beside a click binding that activates expandable items.
#pragma once

#include "Engine/Extensions/Extension.h"
#include "Sources/Grouping/ByAppGroupingStrategy.h"
#include "Sources/Grouping/GroupingStrategy.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// Built, and built again with another strategy when the user picks one, by the host; each
// activation builds a fresh chain, which lives as long as its registration.
class GroupingSourceExtension final : public Extension {
public:
    // Without a strategy the core by-application strategy with one icon per group is used.
    GroupingSourceExtension(std::string id, std::string sourceID,
                            std::shared_ptr<GroupingStrategy> strategy = nullptr);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Looks up "windows", "spaces", "apps", "existence-oracle" and "user-group-store" in that
    // order (the first missing or mistyped one fails with WindowSourceActivationError and nothing
    // is built), resets the oracle's counters, builds the chain, registers the composition
    // producer under the source identifier (its refusal is the activation's failure) and then the
    // click binding.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    const std::string& sourceID() const { return sourceID_; }
    const std::shared_ptr<GroupingStrategy>& strategy() const { return strategy_; }

    // The sections the chain's items go to: "primary".
    static std::vector<std::string> sectionTargets();
    // "app.vorlane.groups.by-app" over the "app:" trait into "primary", with the given flavour.
    static std::shared_ptr<ByAppGroupingStrategy> coreByAppStrategy(GroupFlavour flavour);

private:
    ExtensionManifest manifest_;
    std::string sourceID_;
    std::shared_ptr<GroupingStrategy> strategy_;
};

} // namespace vorlane
