// Which windows stand along an edge of the screen as a panel does, and the strip each covers: a
// window manager's own toolbar declares no strut, so its place on the screen is all there is.
#include "Platform/Desktop/PanelWindowSystem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

const Rect screen{{0, 0}, {1280, 800}};

TEST(StripAlongEdgeTest, AWindowAlongOneEdgeIsAPanelOfThatEdge) {
    using Edge = PanelWindowStrip::Edge;
    struct Case {
        std::string name;
        Rect window;
        std::optional<PanelWindowStrip> strip;
    };
    const std::vector<Case> cases{
        {"a toolbar along the bottom",
         {{0, 780}, {1280, 20}},
         PanelWindowStrip{Edge::bottom, {{0, 780}, {1280, 20}}}},
        {"two thirds of the top, centred",
         {{213, 0}, {854, 24}},
         PanelWindowStrip{Edge::top, {{213, 0}, {854, 24}}}},
        {"a column along the left",
         {{0, 0}, {48, 800}},
         PanelWindowStrip{Edge::left, {{0, 0}, {48, 800}}}},
        {"a column along the right, half the height",
         {{1232, 200}, {48, 400}},
         PanelWindowStrip{Edge::right, {{1232, 200}, {48, 400}}}},
        {"reaching past the edge: the part on the screen",
         {{-2, 782}, {1284, 20}},
         PanelWindowStrip{Edge::bottom, {{0, 782}, {1280, 18}}}},
        {"one pixel short of the edge", {{0, 779}, {1280, 20}}, std::nullopt},
        {"a popup in a corner", {{1000, 700}, {280, 100}}, std::nullopt},
        {"short of half the edge", {{0, 780}, {639, 20}}, std::nullopt},
        {"half the screen deep", {{0, 400}, {1280, 400}}, std::nullopt},
        {"the whole screen", screen, std::nullopt},
        {"off the screen", {{0, 800}, {1280, 20}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stripAlongEdge(c.window, screen), c.strip);
    }
}

} // namespace
} // namespace vorlane::platform
