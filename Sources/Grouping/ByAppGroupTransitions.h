// Which item stands for each application before and after a refresh: when a by-application
// group replaces a lone window item, the reverse, or one lone window replaces another, the pins
// and looks kept under the old identity move to the new one.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/SourceItem.h"

#include <vector>

namespace vorlane {

struct ByAppGroupTransitions final {
    ByAppGroupTransitions() = delete;

    struct Migration {
        // What stood for the application in the previous list, and what stands for it now.
        ItemIdentity from;
        ItemIdentity to;

        bool operator==(const Migration&) const = default;
    };

    // One migration per application (in ascending order of bundle identifier) whose representing
    // identity changed; an application stands as its group item, or as its only item, and has no
    // representative with several items and no group. Pure; main thread (the traits are read the
    // window source's way).
    static std::vector<Migration> migrations(const std::vector<SourceItem>& previous,
                                             const std::vector<SourceItem>& next);
};

} // namespace vorlane
