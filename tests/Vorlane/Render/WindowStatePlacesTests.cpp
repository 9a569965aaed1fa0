// Where window items in a special state are drawn: the full-screen placement setting gathers the
// items of windows in any state (full screen, minimized), and an item whose state goes comes back
// to its place among the others.
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::iconItem;

SourceItem windowItem(const std::string& name, TextSet traits) {
    traits.insert("app:" + name);
    return iconItem(name, "window:" + name + ":1", ImageRef::systemSymbol("macwindow"),
                    std::nullopt, std::move(traits));
}

class WindowStatePlacesTest : public test_support::RenderFixture {};

TEST_F(WindowStatePlacesTest, ItemsWithAnyWindowStateGatherAsTheFullScreenOnesDo) {
    source->setItems({windowItem("a", {}), windowItem("m", {"signify:minimized"}),
                      windowItem("b", {}), windowItem("f", {"signify:fullscreen"}),
                      windowItem("both", {"signify:fullscreen", "signify:minimized"}),
                      windowItem("c", {})});
    struct Case {
        std::optional<std::string> mode;
        std::vector<std::string> drawn;
    };
    const std::vector<Case> cases{
        {std::nullopt,
         {"window:a:1", "window:b:1", "window:c:1", "window:m:1", "window:f:1", "window:both:1"}},
        {"gatherTrailing",
         {"window:a:1", "window:b:1", "window:c:1", "window:m:1", "window:f:1", "window:both:1"}},
        {"gatherLeading",
         {"window:m:1", "window:f:1", "window:both:1", "window:a:1", "window:b:1", "window:c:1"}},
        {"inPlace",
         {"window:a:1", "window:m:1", "window:b:1", "window:f:1", "window:both:1", "window:c:1"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.mode.value_or("(unset)"));
        if (entry.mode) {
            setChromeSetting("fullscreen-placement", *entry.mode);
        }
        ASSERT_TRUE(refresh());
        EXPECT_EQ(viewTokens(), entry.drawn);
    }
}

// A window set aside gathers at the end, and once shown again its item is back where it stood.
TEST_F(WindowStatePlacesTest, AMinimizedItemGathersAndComesBackToItsPlaceWhenShown) {
    const std::vector<std::string> placed{"window:a:1", "window:m:1", "window:b:1"};
    const std::vector<std::string> gathered{"window:a:1", "window:b:1", "window:m:1"};
    for (const bool minimized : {false, true, false}) {
        SCOPED_TRACE(minimized);
        source->setItems({windowItem("a", {}),
                          windowItem("m", minimized ? TextSet{"signify:minimized"} : TextSet{}),
                          windowItem("b", {})});
        ASSERT_TRUE(refresh());
        EXPECT_EQ(viewTokens(), minimized ? gathered : placed);
    }
}

} // namespace
} // namespace vorlane
