// The state and window-count traits, the file verbs.
#include "Sources/Common/IdentityGrammar.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlane {
namespace {

// These tests pin the exact text of traits, verbs and identities, and how counts and state names
// are read back out of a set of mixed traits.
TEST(WindowCountTraits, CountsReadBackAndRefuseNonNumbers) {
    EXPECT_EQ(WindowCountTraits::trait(3), "windowcount:3");
    EXPECT_EQ(WindowCountTraits::trait(-2), "windowcount:-2");
    struct Case {
        TextSet traits;
        std::optional<std::int64_t> count;
    };
    // One leading sign is accepted, so "+4" reads as 4 but "+-3" is refused. The rest must be
    // digits to the end, and the twenty-digit value, too large for 64 bits, gives no count rather
    // than a clamped one.
    const std::vector<Case> cases = {
        {{"app:A", WindowCountTraits::trait(3)}, 3},
        {{"windowcount:+4"}, 4},
        {{"windowcount:-2"}, -2},
        {{"windowcount:"}, std::nullopt},
        {{"windowcount:abc"}, std::nullopt},
        {{"windowcount:3x"}, std::nullopt},
        {{"windowcount:+-3"}, std::nullopt},
        {{"windowcount:99999999999999999999"}, std::nullopt},
        {{"app:A"}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowCountTraits::count(c.traits), c.count) << *c.traits.begin();
    }
}

TEST(SignifyTraits, StateKeysAreTheNamesAfterThePrefix) {
    EXPECT_EQ(SignifyTraits::stateKeys({"signify:minimized", "app:A"}),
              (std::vector<std::string>{"minimized"}));
    auto keys = SignifyTraits::stateKeys({"signify:minimized", "signify:fullscreen", "x"});
    // Sorted first so that the check does not depend on the order in which the keys are returned.
    std::ranges::sort(keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"fullscreen", "minimized"}));
}

TEST(FileItemVerbs, AllHoldsEveryFileVerbAndTheTrashIsTypeTrash) {
    EXPECT_EQ(FileItemVerbs::all(), (TextSet{"app.vorlane.file.reveal", "app.vorlane.file.openWith",
                                             "app.vorlane.file.trash"}));
    EXPECT_EQ(trashItemIdentity().token, "type:trash");
}

} // namespace
} // namespace vorlane
