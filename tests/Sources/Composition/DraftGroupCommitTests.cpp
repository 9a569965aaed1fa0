// The commit of a drag's draft into the user groups: what it saves, what it removes, and that the
// overlay the drag showed goes first.
#include "Sources/Composition/DraftGroupCommit.h"

#include "Sources/Composition/UserGroupStore.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

const ItemIdentity a{"window:a:1"};
const ItemIdentity b{"window:b:2"};
const ItemIdentity c{"window:c:3"};

std::string groupToken(const std::string& id) {
    return UserGroupStore::identityToken(id);
}

std::vector<std::string> tokensOf(const std::vector<UserGroupRecord>& records) {
    std::vector<std::string> tokens;
    for (const auto& record : records) {
        tokens.push_back(record.identityToken);
    }
    return tokens;
}

TEST(DraftGroupCommit, AFormedGroupIsSavedAndTheOverlayCleared) {
    UserGroupStore store;
    auto draft = DragDraft::seed({a, b, c}, {}, {}, {});
    const auto token = groupToken("formed");
    draft.create(b, a, token, 1);
    store.setRecordsOverlay(draft.projectedRecords());
    const auto removed = commitDraftGroups(UserGroupWrites::into(store), {}, draft);
    EXPECT_TRUE(removed.empty());
    EXPECT_FALSE(store.hasRecordsOverlay());
    ASSERT_EQ(store.records().size(), 1u);
    EXPECT_EQ(store.records()[0].identityToken, token);
    EXPECT_EQ(store.records()[0].memberIdentities, (std::vector<ItemIdentity>{b, a}));
}

TEST(DraftGroupCommit, OnlyTheGroupsTheDraftDissolvedAreRemoved) {
    UserGroupStore store;
    const auto kept = groupToken("kept");
    const auto dissolved = groupToken("dissolved");
    const auto seed =
        DragDraft::seed({ItemIdentity{kept}, ItemIdentity{dissolved}},
                        {{kept, {a, b}}, {dissolved, {c, ItemIdentity{"x"}}}}, {}, {});
    for (const auto& record : seed.projectedRecords()) {
        store.save(record);
    }
    auto draft = seed;
    draft.leave(ItemIdentity{"x"}, 0);
    const auto removed =
        commitDraftGroups(UserGroupWrites::into(store), draftGroupTokens(seed), draft);
    EXPECT_EQ(removed, std::vector<std::string>{dissolved});
    EXPECT_EQ(tokensOf(store.records()), std::vector<std::string>{kept});
}

TEST(DraftGroupCommit, TheWritesComeInTheirOrder) {
    std::vector<std::string> log;
    const UserGroupWrites writes{
        [&](std::optional<std::vector<UserGroupRecord>> records) {
            log.push_back(records ? "overlay" : "overlay-");
        },
        [&](const UserGroupRecord& record) { log.push_back("save " + record.identityToken); },
        [&](const std::string& token) { log.push_back("remove " + token); }};
    const auto gone = groupToken("gone");
    const auto formed = groupToken("formed");
    auto draft = DragDraft::seed({a, b}, {}, {}, {});
    draft.create(b, a, formed, 1);
    commitDraftGroups(writes, {gone}, draft);
    EXPECT_EQ(log, (std::vector<std::string>{"overlay-", "save " + formed, "remove " + gone}));
}

} // namespace
} // namespace vorlane
