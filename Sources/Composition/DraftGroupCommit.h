// What committing a drag's draft writes into the user groups, one routine for the bar's drop and
// for whoever commits a draft into a store of its own: the overlay the drag showed is cleared,
// the draft's projected records are saved in their order, and every group the drag began with
// that the draft no longer holds is removed.
#pragma once

#include "Sources/Composition/DragDraft.h"
#include "Sources/Composition/UserGroupRecord.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class UserGroupStore;

// Where a commit writes: a user group store, or whatever writes into one.
struct UserGroupWrites {
    std::function<void(std::optional<std::vector<UserGroupRecord>>)> setRecordsOverlay;
    std::function<void(const UserGroupRecord&)> save;
    std::function<void(const std::string&)> remove;

    // The writes straight into `store`, which must outlive them.
    static UserGroupWrites into(UserGroupStore& store);
};

// The planted fault of the commit: the groups a draft dissolved are left in the store.
inline constexpr std::string_view commitKeepsDissolvedGroupsFault =
    "draft-commit-keeps-dissolved-groups";

// The tokens of the draft's groups, in its order.
std::vector<std::string> draftGroupTokens(const DragDraft& draft);

// Commits `draft` through `writes`, `startTokens` being the group tokens the drag began with;
// answers the tokens it removed, in their order there.
std::vector<std::string> commitDraftGroups(const UserGroupWrites& writes,
                                           const std::vector<std::string>& startTokens,
                                           const DragDraft& draft);

} // namespace vorlane
