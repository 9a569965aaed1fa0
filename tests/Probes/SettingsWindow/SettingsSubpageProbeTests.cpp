/*
 * Pins down the plain text rules the subpage and withdrawal checks rest on: how a part's title
 * becomes a picture's file name, when search crumbs belong to a page, and which outline lines one
 * list has that another lacks. Each is tested on strings alone, with no window.
 */
#include "Probes/SettingsWindow/SettingsSubpageProbe.h"
#include "Probes/SettingsWindow/SettingsWithdrawalProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

struct SlugCase {
    std::string title;
    std::string fileName;
};

TEST(SettingsSubpageProbe, NamesEachPartPictureInsideTheFolder) {
    // Letters are lowered, and each space or slash becomes one dash, so two spaces give two
    // dashes. Dots stay, but without a slash "../Up" cannot leave the folder.
    const std::vector<SlugCase> cases{
        {"Size and spacing", "subpages-part-size-and-spacing.png"},
        {"Two  spaces", "subpages-part-two--spaces.png"},
        {"Show/Hide", "subpages-part-show-hide.png"},
        {"../Up", "subpages-part-..-up.png"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(subpagePartFileName(each.title), each.fileName) << each.title;
        EXPECT_EQ(subpagePartFileName(each.title).find('/'), std::string::npos) << each.title;
    }
}

TEST(SettingsSubpageProbe, CrumbsLieUnderThePageOnlyAfterItsSeparator) {
    // No crumbs at all counts as lying under the page.
    EXPECT_TRUE(crumbsLieUnder({}, "Bar"));
    EXPECT_TRUE(crumbsLieUnder({"Bar > Placement > Edge > Edge"}, "Bar"));
    EXPECT_FALSE(crumbsLieUnder({"Bar > Placement > Edge", "Badges > Size > Size"}, "Bar"));
    EXPECT_FALSE(crumbsLieUnder({"Barrier > Placement"}, "Bar"));
}

TEST(SettingsWithdrawalProbe, ARowMovedToAnotherDepthIsBothGoneAndArrived) {
    // Lines are compared whole, indentation included. The second "History" is not reported, since
    // presence counts and not the number of copies.
    const std::vector<std::string> before{"Bar", "  Placement", "History"};
    const std::vector<std::string> after{"Bar", "Placement", "History", "History"};
    EXPECT_EQ(outlineMissing(before, after), std::vector<std::string>{"  Placement"});
    EXPECT_EQ(outlineMissing(after, before), std::vector<std::string>{"Placement"});
    EXPECT_TRUE(outlineMissing(before, before).empty());
}

} // namespace
} // namespace vorlane::probes
