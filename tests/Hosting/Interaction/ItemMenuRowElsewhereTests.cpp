// A toggle whose row other items show under a title of their own, switched on another page (the
// files' "Reveal in Files" and an application's "Show in Files"), names that title and page.
#include "Hosting/Interaction/ItemMenuRowVisibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorlane {
namespace {

TEST(ItemMenuRevealRow, ACaptionNamesTheRowOtherItemsShowElsewhere) {
    const auto rows = ItemMenuRowSettingsRows::rows(
        {ItemMenuRowDescriptor{"app.vorlane.file.reveal",
                               {"Reveal in Files"},
                               ItemMenuRowElsewhere{"An application\u2019s menu", "Show in Files",
                                                    "Application Commands"}},
         ItemMenuRowDescriptor{"activate", {"Activate", "Open"}}});
    ASSERT_EQ(rows.size(), 2u);
    const auto* reveal = rows[0].control<SettingsToggle>();
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(reveal->label, "Show \u201CReveal in Files\u201D");
    EXPECT_EQ(
        reveal->caption,
        "Adds Reveal in Files to the menu of every item that offers it. An application\u2019s "
        "menu reads \u201CShow in Files\u201D instead, switched on the Application Commands "
        "page.");
    EXPECT_NE(std::find(reveal->keywords.begin(), reveal->keywords.end(), "show in files"),
              reveal->keywords.end())
        << "a search for the applications' title finds the row";
    // Any other row says only its own titles.
    const auto* activate = rows[1].control<SettingsToggle>();
    ASSERT_NE(activate, nullptr);
    EXPECT_EQ(activate->caption, "Adds Activate to the menu of every item that offers it. The "
                                 "same row reads \u201COpen\u201D on some items.");
}

} // namespace
} // namespace vorlane
