// Which item stands for each application before and after a refresh: when a by-application
// group replaces a lone window item, the reverse, or one lone window replaces another, the pins
// and looks kept under the old identity move to the new one.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/SourceItem.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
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

    // What stands for each application in one list: its group item (the first one whose identity
    // is "group:app:" and the bundle identifier), else its only item, else nothing (none, or
    // several items without a group). Gathered one item at a time, so a refresh reads the items
    // where they lie instead of copying them into a list first; main thread (the traits are read
    // the window source's way).
    class Representatives final {
    public:
        void add(const SourceItem& item);
        // The same for an item of this identity and these traits, all that is read of it.
        void add(const ItemIdentity& identity, const TextSet& traits);
        // Each application that has a representative, with it, in ascending order of bundle
        // identifier.
        std::vector<std::pair<std::string, ItemIdentity>> all() const;

    private:
        friend struct ByAppGroupTransitions;
        struct Entry {
            std::optional<ItemIdentity> group;
            std::optional<ItemIdentity> only;
            std::size_t count = 0;
        };
        std::optional<ItemIdentity> of(const std::string& bundleID) const;
        std::map<std::string, Entry> byApplication_;
    };

    // One migration per application (in ascending order of bundle identifier) whose representing
    // identity changed; an application stands as its group item, or as its only item, and has no
    // representative with several items and no group. Pure; main thread.
    static std::vector<Migration> migrations(const Representatives& before,
                                             const Representatives& after);
    static std::vector<Migration> migrations(const std::vector<SourceItem>& previous,
                                             const std::vector<SourceItem>& next);
};

} // namespace vorlane
