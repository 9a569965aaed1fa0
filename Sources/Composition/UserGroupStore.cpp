// The user group roster: its normalising rules, the overlay of a live drag, seeding and the
// dissolutions it leaves, and change announcements.
#include "Sources/Composition/UserGroupStore.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Composition/DragDraft.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace vorlane {

namespace {

std::vector<ItemIdentity> distinct(const std::vector<ItemIdentity>& identities) {
    std::vector<ItemIdentity> result;
    std::unordered_set<ItemIdentity> seen;
    for (const auto& identity : identities) {
        if (seen.insert(identity).second) {
            result.push_back(identity);
        }
    }
    return result;
}

} // namespace

std::string UserGroupStore::identityToken(std::string_view id) {
    return GroupIdentity::userGroupToken(id);
}

UserGroupStore::UserGroupStore() : handlers_(std::make_shared<Handlers>()) {}

const std::vector<UserGroupRecord>& UserGroupStore::records() const {
    platform::assertMainThread("UserGroupStore.records");
    return roster_;
}

const std::vector<UserGroupRecord>& UserGroupStore::effectiveRecords() const {
    platform::assertMainThread("UserGroupStore.effectiveRecords");
    return recordsOverlay_ ? *recordsOverlay_ : roster_;
}

bool UserGroupStore::hasRecordsOverlay() const {
    return recordsOverlay_.has_value();
}

void UserGroupStore::setRecordsOverlay(std::optional<std::vector<UserGroupRecord>> records) {
    platform::assertMainThread("UserGroupStore.setRecordsOverlay");
    recordsOverlay_ = std::move(records);
}

std::shared_ptr<platform::Disposable> UserGroupStore::onChange(Handler handler) {
    platform::assertMainThread("UserGroupStore.onChange");
    if (!handler) {
        throw std::invalid_argument("a user group change handler cannot be empty");
    }
    const std::uint64_t key = handlers_->nextKey++;
    handlers_->byKey.emplace(key, std::move(handler));
    return platform::makeRegistryToken<Handlers>(handlers_, [key](Handlers& handlers) {
        platform::assertMainThread("UserGroupStore.unsubscribe");
        handlers.byKey.erase(key);
    });
}

void UserGroupStore::apply(std::vector<UserGroupRecord>& roster, const UserGroupRecord& record) {
    const std::vector<ItemIdentity> members = distinct(record.memberIdentities);
    const std::size_t floor =
        platform::plantedFault(DragDraft::memberFloorOfOneFault) ? 1 : memberFloor;
    if (members.size() < floor) {
        std::erase_if(roster, [&](const UserGroupRecord& existing) {
            return existing.identityToken == record.identityToken;
        });
        return;
    }

    const std::unordered_set<ItemIdentity> taken(members.begin(), members.end());
    std::vector<UserGroupRecord> rebuilt;
    rebuilt.reserve(roster.size() + 1);
    for (auto& existing : roster) {
        if (existing.identityToken == record.identityToken) {
            rebuilt.push_back(std::move(existing));
            continue;
        }
        std::vector<ItemIdentity> remaining;
        for (const auto& member : existing.memberIdentities) {
            if (!taken.contains(member)) {
                remaining.push_back(member);
            }
        }
        if (remaining.size() == existing.memberIdentities.size()) {
            rebuilt.push_back(std::move(existing));
        } else if (remaining.size() >= memberFloor) {
            existing.memberIdentities = std::move(remaining);
            rebuilt.push_back(std::move(existing));
        }
    }

    UserGroupRecord stored{record.identityToken, record.name, members, record.flavour,
                           record.knobs};
    const auto same = std::ranges::find_if(rebuilt, [&](const UserGroupRecord& existing) {
        return existing.identityToken == record.identityToken;
    });
    if (same != rebuilt.end()) {
        *same = std::move(stored);
    } else {
        rebuilt.push_back(std::move(stored));
    }
    roster = std::move(rebuilt);
}

void UserGroupStore::save(const UserGroupRecord& record) {
    platform::assertMainThread("UserGroupStore.save");
    apply(roster_, record);
    notify();
}

void UserGroupStore::remove(std::string_view identityToken) {
    platform::assertMainThread("UserGroupStore.remove");
    std::erase_if(roster_, [&](const UserGroupRecord& record) {
        return record.identityToken == identityToken;
    });
    notify();
}

void UserGroupStore::seed(std::vector<UserGroupRecord> records) {
    platform::assertMainThread("UserGroupStore.seed");
    recordsOverlay_.reset();
    std::erase_if(records, [](const UserGroupRecord& record) {
        return !GroupIdentity::namesUserGroup(record.identityToken);
    });

    std::vector<UserGroupRecord> roster;
    for (const auto& record : records) {
        apply(roster, record);
    }

    std::unordered_set<std::string> surviving;
    std::unordered_set<ItemIdentity> kept;
    for (const auto& record : roster) {
        surviving.insert(record.identityToken);
        kept.insert(record.memberIdentities.begin(), record.memberIdentities.end());
    }
    std::vector<DissolvedUserGroup> dissolutions;
    std::unordered_set<ItemIdentity> returned;
    for (const auto& record : records) {
        if (surviving.contains(record.identityToken)) {
            continue;
        }
        std::vector<ItemIdentity> returning;
        std::unordered_set<ItemIdentity> seenHere;
        for (const auto& member : record.memberIdentities) {
            if (!seenHere.insert(member).second || kept.contains(member) ||
                returned.contains(member)) {
                continue;
            }
            returned.insert(member);
            returning.push_back(member);
        }
        if (!returning.empty()) {
            dissolutions.push_back(DissolvedUserGroup{record.identityToken, std::move(returning)});
        }
    }

    roster_ = std::move(roster);
    loadDissolutions_ = std::move(dissolutions);
    notify();
}

std::vector<DissolvedUserGroup> UserGroupStore::drainLoadDissolutions() {
    platform::assertMainThread("UserGroupStore.drainLoadDissolutions");
    return std::exchange(loadDissolutions_, {});
}

bool UserGroupStore::vouchesFor(const ItemIdentity& identity) const {
    platform::assertMainThread("UserGroupStore.vouchesFor");
    if (!GroupIdentity::namesUserGroup(identity.token)) {
        return true;
    }
    return std::ranges::any_of(roster_, [&](const UserGroupRecord& record) {
        return record.identityToken == identity.token;
    });
}

void UserGroupStore::notify() {
    ++changeCount_;
    // A copy: handlers added or removed while this runs leave this announcement as it began.
    const auto handlers = handlers_->byKey;
    for (const auto& [key, handler] : handlers) {
        (void)key;
        handler();
    }
}

} // namespace vorlane
