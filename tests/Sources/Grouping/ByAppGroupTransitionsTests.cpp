// Which application's representing item changed identity between two refreshes.
#include "Sources/Grouping/ByAppGroupTransitions.h"

#include "tests/Sources/SourcesTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;
using Migration = ByAppGroupTransitions::Migration;

// Identity and trait both come from the bundle identifier: A gives the identity group:app:A and
// the trait app:A.
SourceItem appGroup(const std::string& bundleID) {
    return SourceItem::forTest("item.group.app:" + bundleID, ItemIdentity{"group:app:" + bundleID},
                               Placement{"primary", ItemPlacement::end()}, {"app:" + bundleID});
}

Migration migration(const std::string& from, const std::string& to) {
    return Migration{ItemIdentity{from}, ItemIdentity{to}};
}

TEST(ByAppGroupTransitions, TheCasesThatMigrateAndThoseThatDoNot) {
    struct Case {
        const char* name;
        std::vector<SourceItem> previous;
        std::vector<SourceItem> next;
        std::vector<Migration> expected;
    };
    // Two windows of the same application with different identities, so they can stand for one
    // item replaced by another or for two items at once.
    const auto a1 = windowItem("A", 1);
    const auto a2 = windowItem("A", 2);
    const SourceItem loose =
        SourceItem::forTest("x", ItemIdentity{"x"}, Placement{"primary", {}}, {"other"});
    // A migration needs exactly one item of the application on each side, with differing
    // identities. Window 1 followed by window 2 qualifies; two windows becoming one group does
    // not, as there is no single identity to migrate from, and an application found only in next
    // has no earlier identity at all.
    const std::vector<Case> cases = {
        {"group to window", {appGroup("A")}, {a1}, {migration("group:app:A", "window:A:1")}},
        {"window to group", {a1}, {appGroup("A")}, {migration("window:A:1", "group:app:A")}},
        {"two windows to group", {a1, a2}, {appGroup("A")}, {}},
        {"the same window", {a1}, {a1}, {}},
        {"one window to another", {a1}, {a2}, {migration("window:A:1", "window:A:2")}},
        {"only in next", {}, {a1}, {}},
        {"no application", {loose}, {loose}, {}},
        {"both empty", {}, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ByAppGroupTransitions::migrations(c.previous, c.next), c.expected) << c.name;
    }
}

TEST(ByAppGroupTransitions, MigrationsComeInOrderOfBundleIdentifierWhateverTheItemOrder) {
    // Both lists name org.z first while the result starts with org.a, so the order cannot have
    // come from either input.
    const std::vector<SourceItem> previous{windowItem("org.z", 1), windowItem("org.a", 1)};
    const std::vector<SourceItem> next{appGroup("org.z"), appGroup("org.a")};
    EXPECT_EQ(ByAppGroupTransitions::migrations(previous, next),
              (std::vector<Migration>{migration("window:org.a:1", "group:app:org.a"),
                                      migration("window:org.z:1", "group:app:org.z")}));
}

} // namespace
} // namespace vorlane
