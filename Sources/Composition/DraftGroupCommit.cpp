// The commit of a drag's draft into the user groups.
#include "Sources/Composition/DraftGroupCommit.h"

#include "Platform/Faults/PlantedFault.h"
#include "Sources/Composition/UserGroupStore.h"

#include <algorithm>

namespace vorlane {

UserGroupWrites UserGroupWrites::into(UserGroupStore& store) {
    return {[&store](std::optional<std::vector<UserGroupRecord>> records) {
                store.setRecordsOverlay(std::move(records));
            },
            [&store](const UserGroupRecord& record) { store.save(record); },
            [&store](const std::string& token) { store.remove(token); }};
}

std::vector<std::string> draftGroupTokens(const DragDraft& draft) {
    std::vector<std::string> tokens;
    for (const auto& [token, members] : draft.groups()) {
        tokens.push_back(token);
    }
    return tokens;
}

std::vector<std::string> commitDraftGroups(const UserGroupWrites& writes,
                                           const std::vector<std::string>& startTokens,
                                           const DragDraft& draft) {
    writes.setRecordsOverlay(std::nullopt);
    const auto draftTokens = draftGroupTokens(draft);
    for (const auto& record : draft.projectedRecords()) {
        writes.save(record);
    }
    std::vector<std::string> removed;
    if (platform::plantedFault(commitKeepsDissolvedGroupsFault)) {
        return removed;
    }
    for (const auto& token : startTokens) {
        if (std::find(draftTokens.begin(), draftTokens.end(), token) != draftTokens.end()) {
            continue;
        }
        writes.remove(token);
        removed.push_back(token);
    }
    return removed;
}

} // namespace vorlane
