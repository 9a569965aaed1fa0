// A change of the bar's alignment alone reaches the screen with the next refresh: a configuration
// loaded or a step undone writes the alignment straight into the store, with nothing else about
// the items changed and nobody emptying the dirty gate, and the refresh that follows must move the
// items all the same.
#include "Engine/Configuration/SettingsBag.h"
#include "Vorlane/Render/ItemLookSettings.h"
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::iconItem;

class AlignmentChangeRefreshTest : public test_support::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        for (const char* name : {"a", "b", "c"}) {
            items.push_back(iconItem(name, std::string("window:") + name + ":1",
                                     ImageRef::systemSymbol("macwindow"), "Title"));
        }
        source->setItems(items);
    }

    // Writes the alignment as a whole configuration does: the layout's bag seeded, the gate left
    // as it is.
    void seedJustify(const std::string& token) {
        auto bag = settings->bag(ItemLookSettings::flexLayoutOwner());
        bag.values["justify"] = SettingsValue::text(token);
        settings->seed(bag, ItemLookSettings::flexLayoutOwner());
    }

    double runStart() const { return coordinator->itemViews().front()->frame().minX(); }
    double runEnd() const { return coordinator->itemViews().back()->frame().maxX(); }

    std::vector<SourceItem> items;
};

TEST_F(AlignmentChangeRefreshTest, TheNextRefreshMovesTheItemsWhenOnlyTheAlignmentChanged) {
    ASSERT_TRUE(refresh());
    ASSERT_EQ(coordinator->itemViews().size(), 3u);
    const double pad = chromeStrategy->config.endPad;
    const double length = substrate->frame.width();
    struct Step {
        const char* justify;
        // Where the run must stand: against the bar's start, its end, or centred.
        enum { start, end, centre } at;
    };
    // Each alignment differs from the one before, and the last comes back to the first.
    const std::vector<Step> steps{{"start", Step::start},
                                  {"end", Step::end},
                                  {"center", Step::centre},
                                  {"start", Step::start}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.justify);
        seedJustify(step.justify);
        // The same items as drawn last, so only the alignment tells this pass from the last.
        ASSERT_TRUE(refresh());
        switch (step.at) {
        case Step::start:
            EXPECT_NEAR(runStart(), pad, 1e-9);
            break;
        case Step::end:
            EXPECT_NEAR(runEnd(), length - pad, 1e-9);
            break;
        case Step::centre:
            EXPECT_NEAR(runStart(), length - runEnd(), 1e-9);
            EXPECT_GT(runStart(), pad + 1);
            break;
        }
    }
}

} // namespace
} // namespace vorlane
