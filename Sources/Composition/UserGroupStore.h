// The one roster of the user's own groups for a bar: kept consistent (every group has two or
// more distinct members, no item is in two groups), counted and announced after every change, and
// shown with a live drag's records laid over it. It does no I/O.
#pragma once

#include "Engine/Extensions/HostService.h"
#include "Engine/Model/ItemIdentity.h"
#include "Platform/Lifetime/Disposable.h"
#include "Sources/Composition/UserGroupRecord.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// A group handed to seed() that did not survive, with its members no surviving group holds.
struct DissolvedUserGroup {
    std::string identityToken;
    // In the group's member order.
    std::vector<ItemIdentity> returningMembers;

    bool operator==(const DissolvedUserGroup&) const = default;
};

// Main thread only; published to extensions under "user-group-store". It normalises rather than
// refuses: repeated members are dropped, a group saved last wins every member it names, and a
// group left with fewer than two members goes.
class UserGroupStore final : public HostService {
public:
    using Handler = std::function<void()>;

    // The fewest distinct members a group may have.
    static constexpr std::size_t memberFloor = 2;
    // "group:usergroup:" and the identifier.
    static std::string identityToken(std::string_view id);

    UserGroupStore();
    UserGroupStore(const UserGroupStore&) = delete;
    UserGroupStore& operator=(const UserGroupStore&) = delete;

    // The roster in the order groups were first saved.
    const std::vector<UserGroupRecord>& records() const;
    // The overlay while one is set, otherwise the roster.
    const std::vector<UserGroupRecord>& effectiveRecords() const;
    bool hasRecordsOverlay() const;
    // Shows these records in place of the roster exactly as given (absent removes them). Neither
    // counts as a change nor notifies.
    void setRecordsOverlay(std::optional<std::vector<UserGroupRecord>> records);

    // How many changes so far; only grows.
    std::int64_t changeCount() const { return changeCount_; }
    // Calls `handler` after every change, synchronously, until the token is disposed. Dropping
    // the token keeps the subscription for the store's life.
    std::shared_ptr<platform::Disposable> onChange(Handler handler);

    // Stores the record with its members made distinct: a record under the floor removes the
    // group of its token instead; otherwise its members leave every other group (a group left
    // under the floor goes) and the record replaces its token's group in place or is appended.
    void save(const UserGroupRecord& record);
    // Removes every group with the token; announced even when there was none.
    void remove(std::string_view identityToken);
    // Replaces the roster by the records as save() would leave them one after another, drops the
    // overlay, and records which groups did not survive. Records whose token is not a user-group
    // token are dropped first: a group under another item's identity would collide with it.
    void seed(std::vector<UserGroupRecord> records);
    // What the last seed() dissolved, once: the list is emptied.
    std::vector<DissolvedUserGroup> drainLoadDissolutions();
    // True for any identity that is not a user group's; for a user group's, whether the roster
    // (not the overlay) has it.
    bool vouchesFor(const ItemIdentity& identity) const;

private:
    struct Handlers {
        std::map<std::uint64_t, Handler> byKey;
        std::uint64_t nextKey = 0;
    };

    // Applies the save rules to `roster` without announcing anything.
    static void apply(std::vector<UserGroupRecord>& roster, const UserGroupRecord& record);
    void notify();

    std::vector<UserGroupRecord> roster_;
    std::shared_ptr<Handlers> handlers_;
    std::int64_t changeCount_ = 0;
    std::vector<DissolvedUserGroup> loadDissolutions_;
    std::optional<std::vector<UserGroupRecord>> recordsOverlay_;
};

} // namespace vorlane
