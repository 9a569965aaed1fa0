// Which member layout each kind of group container uses. Generic over the member layout
// strategy type, which the strategies layer defines with the layouts themselves.
#pragma once

#include "Engine/Layout/GapResolution.h"

#include <map>
#include <memory>
#include <utility>

namespace vorlane {

template <class Strategy> struct MemberLayoutStrategyRegistry {
    std::map<MemberLayoutFlavour, std::shared_ptr<Strategy>> strategies;

    // User groups and application stacks lay their members out as a strip, Space groups and
    // compaction folds as a mini grid.
    static MemberLayoutStrategyRegistry standard(std::shared_ptr<Strategy> strip,
                                                 std::shared_ptr<Strategy> miniGrid) {
        MemberLayoutStrategyRegistry registry;
        registry.strategies = {{MemberLayoutFlavour::userGroup, strip},
                               {MemberLayoutFlavour::spaceGroup, miniGrid},
                               {MemberLayoutFlavour::compactionFold, miniGrid},
                               {MemberLayoutFlavour::appStack, strip}};
        return registry;
    }

    // Replaces the flavour's entry.
    void registerStrategy(std::shared_ptr<Strategy> strategy, MemberLayoutFlavour flavour) {
        strategies[flavour] = std::move(strategy);
    }

    // The flavour's entry, or null.
    std::shared_ptr<Strategy> strategy(MemberLayoutFlavour flavour) const {
        const auto found = strategies.find(flavour);
        return found == strategies.end() ? nullptr : found->second;
    }
};

} // namespace vorlane
