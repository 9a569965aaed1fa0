// The minimized-window settings' vocabulary and the fold of minimized group members.
#include "Sources/Windows/MinimizedFold.h"
#include "Sources/Windows/MinimizedMarkStyle.h"
#include "Sources/Windows/MinimizedWindowPlacement.h"
#include "tests/Sources/SourcesTestSupport.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using test_support::idsOf;
using test_support::windowItem;

// The stored word and the enumerator differ for one case: "none" reads as hidden, while the text
// "hidden" is not a token and gives nullopt. Matching is case-sensitive, so "Dim" fails too.
TEST(MinimizedMarkStyle, RawValuesAndHiddenStates) {
    EXPECT_EQ(parseMinimizedMarkStyle("dim"), MinimizedMarkStyle::dim);
    EXPECT_EQ(parseMinimizedMarkStyle("none"), MinimizedMarkStyle::hidden);
    EXPECT_EQ(parseMinimizedMarkStyle("hidden"), std::nullopt);
    EXPECT_EQ(parseMinimizedMarkStyle("Dim"), std::nullopt);
    // The comparison is on a vector, so the order counts as well: hidden first, then dim.
    EXPECT_EQ(allMinimizedMarkStyles(), (std::vector<MinimizedMarkStyle>{MinimizedMarkStyle::hidden,
                                                                         MinimizedMarkStyle::dim}));
    // Only the hidden style names a state to leave out. Dim still draws the window, so its set is
    // empty.
    EXPECT_EQ(hiddenSignifyStates(MinimizedMarkStyle::hidden), (TextSet{"signify:minimized"}));
    EXPECT_TRUE(hiddenSignifyStates(MinimizedMarkStyle::dim).empty());

    EXPECT_EQ(parseMinimizedWindowPlacement("folds-into-application"),
              MinimizedWindowPlacement::foldsIntoApplication);
    EXPECT_EQ(rawValue(MinimizedWindowPlacement::keepsPlace), "keeps-place");
    EXPECT_EQ(parseMinimizedWindowPlacement("fold"), std::nullopt);
}

// Here a and c are minimized and b is not, so folding has one member left to draw.
TEST(MinimizedFold, FoldsMinimizedMembersButNeverAll) {
    const auto a = windowItem("A", 1, {"signify:minimized"});
    const auto b = windowItem("A", 2);
    const auto c = windowItem("A", 3, {"signify:minimized"});
    using P = MinimizedWindowPlacement;

    const auto kept = MinimizedFold::apply({a, b, c}, P::keepsPlace);
    EXPECT_EQ(idsOf(kept.drawn), idsOf(std::vector{a, b, c}));
    EXPECT_EQ(kept.reachable, kept.drawn);
    EXPECT_EQ(kept.foldedCount(), 0u);
    EXPECT_FALSE(kept.foldsAny());

    // Folding shortens only the drawn list: one of three members is drawn, three stay reachable,
    // and foldedCount is the difference, 3 - 1 = 2.
    const auto folded = MinimizedFold::apply({a, b, c}, P::foldsIntoApplication);
    EXPECT_EQ(idsOf(folded.drawn), idsOf(std::vector{b}));
    EXPECT_EQ(idsOf(folded.reachable), idsOf(std::vector{a, b, c}));
    EXPECT_EQ(folded.foldedCount(), 2u);
    EXPECT_TRUE(folded.foldsAny());

    // With no unminimized member, folding would leave the group with nothing drawn, so both stay
    // and nothing counts as folded.
    const auto allMinimized = MinimizedFold::apply({a, c}, P::foldsIntoApplication);
    EXPECT_EQ(idsOf(allMinimized.drawn), idsOf(std::vector{a, c}));
    EXPECT_FALSE(allMinimized.foldsAny());

    const auto empty = MinimizedFold::apply({}, P::foldsIntoApplication);
    EXPECT_TRUE(empty.drawn.empty());
    EXPECT_TRUE(empty.reachable.empty());
}

} // namespace
} // namespace vorlane
