// The refresh tells the bar that it updated the kept applications' places only once they hold
// the order it draws: a drag's new pins have moved the places kept under the applications by
// then, so a save made at that moment holds the dragged order. A refresh while a drag is in
// flight leaves those places as they are and tells nothing.
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

const ContextKey everyContext{};
const std::string windowSource = "app.test.source";

SourceItem runningWindow(const std::string& bundle) {
    return test_support::iconItem("w" + bundle, "window:" + bundle + ":1",
                                  ImageRef::systemSymbol("macwindow"), std::nullopt,
                                  TextSet{"app:" + bundle});
}

class RefreshKeptPlaces : public test_support::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        layout->script = [](const std::vector<PlacedItem>& items) {
            return FlexLayoutManager().resolve(
                items, SectionModel{{SectionSpec{"primary", MainAlign::start}}, "primary"});
        };
        barHost->keptPlacesRefreshed = [this] { told.push_back(keptPlaces()); };
    }

    // The pinned place kept under each application, by application.
    std::map<std::string, std::int64_t> keptPlaces() const {
        std::map<std::string, std::int64_t> places;
        for (const std::string bundle : {"ed", "vw"}) {
            const auto placement = host->overrides().placement(
                windowSource, BundleIdentity::make(bundle), everyContext);
            if (const auto* pinned = placement ? placement->as<ItemPlacement::Pinned>() : nullptr) {
                places[bundle] = pinned->ordinal;
            }
        }
        return places;
    }

    // Pins the two windows in that order, as a drag's commit does.
    void pinWindows(const std::string& first, const std::string& second) {
        host->overrides().setPlacement(ItemPlacement::pinned(0), windowSource,
                                       ItemIdentity{"window:" + first + ":1"}, everyContext);
        host->overrides().setPlacement(ItemPlacement::pinned(1), windowSource,
                                       ItemIdentity{"window:" + second + ":1"}, everyContext);
    }

    // What the kept places held each time the refresh told the bar.
    std::vector<std::map<std::string, std::int64_t>> told;
};

TEST_F(RefreshKeptPlaces, TheBarIsToldOnceTheKeptPlacesHoldTheDraggedOrder) {
    source->setItems({runningWindow("ed"), runningWindow("vw")});
    pinWindows("ed", "vw");
    ASSERT_TRUE(refresh());
    const std::map<std::string, std::int64_t> before{{"ed", 0}, {"vw", 1}};
    ASSERT_EQ(keptPlaces(), before);
    told.clear();

    // The drag puts the second window first; the kept places still hold the old order until
    // the refresh that follows.
    pinWindows("vw", "ed");
    ASSERT_EQ(keptPlaces(), before);
    ASSERT_TRUE(refresh());
    const std::map<std::string, std::int64_t> dragged{{"ed", 1}, {"vw", 0}};
    EXPECT_EQ(told, (std::vector{dragged}));
    EXPECT_EQ(viewTokens(), (std::vector<std::string>{"window:vw:1", "window:ed:1"}));
}

TEST_F(RefreshKeptPlaces, ARefreshDuringADragTellsNothingAndTheOneAfterItTells) {
    source->setItems({runningWindow("ed"), runningWindow("vw")});
    pinWindows("ed", "vw");
    ASSERT_TRUE(refresh());
    told.clear();

    pinWindows("vw", "ed");
    drag->active = true;
    (void)refresh();
    EXPECT_TRUE(told.empty()) << "a refresh during the drag told the bar of places it left";
    EXPECT_EQ(keptPlaces(), (std::map<std::string, std::int64_t>{{"ed", 0}, {"vw", 1}}));

    drag->active = false;
    ASSERT_TRUE(refresh());
    const std::map<std::string, std::int64_t> dragged{{"ed", 1}, {"vw", 0}};
    EXPECT_EQ(told, (std::vector{dragged}));
}

} // namespace
} // namespace vorlane
