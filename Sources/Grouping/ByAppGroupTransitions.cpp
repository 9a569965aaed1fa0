// Finding the applications whose representing item changed identity between two lists.
#include "Sources/Grouping/ByAppGroupTransitions.h"

#include "Engine/Model/ItemIdentityForms.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Windows/WindowSource.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vorlane {

namespace {

// What stands for each application in one list: its group item (the first one whose identity is
// "group:app:" and the bundle identifier), else its only item, else nothing (none, or several
// items without a group). Found in one walk, so a bar of many applications costs no more than
// one look at each item.
class Representatives {
public:
    explicit Representatives(const std::vector<SourceItem>& items) {
        for (const auto& item : items) {
            if (auto bundleID = GroupIdentity::appGroupBundleID(item.identity.token)) {
                auto& entry = byApplication_[std::move(*bundleID)];
                if (!entry.group) {
                    entry.group = item.identity;
                }
            }
            if (auto bundleID = WindowSource::bundleID(item.traits)) {
                auto& entry = byApplication_[std::move(*bundleID)];
                if (++entry.count == 1) {
                    entry.only = item.identity;
                }
            }
        }
    }

    std::optional<ItemIdentity> of(const std::string& bundleID) const {
        const auto found = byApplication_.find(bundleID);
        if (found == byApplication_.end()) {
            return std::nullopt;
        }
        if (found->second.group) {
            return found->second.group;
        }
        return found->second.count == 1 ? found->second.only : std::nullopt;
    }

    void addApplicationsTo(std::set<std::string>& applications) const {
        for (const auto& [bundleID, entry] : byApplication_) {
            if (entry.count > 0) {
                applications.insert(bundleID);
            }
        }
    }

private:
    struct Entry {
        std::optional<ItemIdentity> group;
        std::optional<ItemIdentity> only;
        std::size_t count = 0;
    };
    std::map<std::string, Entry> byApplication_;
};

} // namespace

std::vector<ByAppGroupTransitions::Migration>
ByAppGroupTransitions::migrations(const std::vector<SourceItem>& previous,
                                  const std::vector<SourceItem>& next) {
    platform::assertMainThread("ByAppGroupTransitions.migrations");
    const Representatives before(previous);
    const Representatives after(next);
    std::set<std::string> applications;
    before.addApplicationsTo(applications);
    after.addApplicationsTo(applications);
    std::vector<Migration> result;
    for (const auto& bundleID : applications) {
        auto from = before.of(bundleID);
        auto to = after.of(bundleID);
        if (from && to && !(*from == *to)) {
            result.push_back(Migration{std::move(*from), std::move(*to)});
        }
    }
    return result;
}

} // namespace vorlane
