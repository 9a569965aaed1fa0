// Toolkit colours lowered into the render model's sRGB colours: each colour model converted, the
// alpha kept, an invalid colour giving none, and only the background and tint of a look touched.
#include "Engine/Look/RenderAttributes.h"
#include "Platform/Geometry/ToolkitColor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::ToolkitColor;

TEST(ColorLowering, EveryModelLowersToTheSameColourInSRGB) {
    struct Case {
        const char* name;
        ToolkitColor color;
        std::optional<CodableColor> expected;
    };
    const std::vector<Case> cases{
        {"rgb", ToolkitColor::rgb(0.2, 0.4, 0.6, 0.3), CodableColor{0.2, 0.4, 0.6, 0.3}},
        {"rgb beyond the gamut", ToolkitColor::rgb(1.2, -0.1, 0.5),
         CodableColor{1.2, -0.1, 0.5, 1}},
        {"hsv red", ToolkitColor::hsv(0, 1, 1, 0.5), CodableColor{1, 0, 0, 0.5}},
        {"hsv green", ToolkitColor::hsv(120, 1, 1), CodableColor{0, 1, 0, 1}},
        {"hsv pale blue", ToolkitColor::hsv(240, 0.5, 1), CodableColor{0.5, 0.5, 1, 1}},
        {"hsv a full turn on", ToolkitColor::hsv(420, 1, 1), CodableColor{1, 1, 0, 1}},
        {"hsv without hue", ToolkitColor::hsv(-1, 0, 0.5), CodableColor{0.5, 0.5, 0.5, 1}},
        {"hsv dark orange", ToolkitColor::hsv(30, 1, 0.5), CodableColor{0.5, 0.25, 0, 1}},
        {"hsl green", ToolkitColor::hsl(120, 1, 0.5), CodableColor{0, 1, 0, 1}},
        {"hsl light magenta", ToolkitColor::hsl(300, 1, 0.75), CodableColor{1, 0.5, 1, 1}},
        {"hsl grey", ToolkitColor::hsl(200, 0, 0.25), CodableColor{0.25, 0.25, 0.25, 1}},
        {"hsl teal", ToolkitColor::hsl(180, 1, 0.25), CodableColor{0, 0.5, 0.5, 1}},
        {"cmyk black", ToolkitColor::cmyk(0, 0, 0, 1), CodableColor{0, 0, 0, 1}},
        {"cmyk cyan", ToolkitColor::cmyk(1, 0, 0, 0, 0.25), CodableColor{0, 1, 1, 0.25}},
        {"cmyk muted", ToolkitColor::cmyk(0, 0.5, 0, 0.5), CodableColor{0.5, 0.25, 0.5, 1}},
        {"invalid", ToolkitColor::invalid(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lowered = CodableColor::from(c.color);
        ASSERT_EQ(lowered.has_value(), c.expected.has_value());
        if (!lowered) {
            continue;
        }
        EXPECT_NEAR(lowered->red, c.expected->red, 1e-12);
        EXPECT_NEAR(lowered->green, c.expected->green, 1e-12);
        EXPECT_NEAR(lowered->blue, c.expected->blue, 1e-12);
        EXPECT_EQ(lowered->alpha, c.expected->alpha);
    }
}

TEST(ColorLowering, OnlyTheGivenBackgroundAndTintChange) {
    RenderAttributes look;
    look.image = ImageRef::systemSymbol("folder");
    look.label = "Documents";
    look.background = CodableColor{0.1, 0.2, 0.3, 1};
    look.hoverFill = CodableColor{0.2, 0.2, 0.2, 0.5};
    look.foreground = CodableColor{1, 1, 1, 1};
    look.tint = CodableColor{0.9, 0.8, 0.7, 1};
    look.opacity = 0.5;
    look.dim = true;

    EXPECT_EQ(look.loweringColors(std::nullopt, std::nullopt), look);

    RenderAttributes cleared = look;
    cleared.background.reset();
    EXPECT_EQ(look.loweringColors(ToolkitColor::invalid(), std::nullopt), cleared);

    RenderAttributes both = look;
    both.background = CodableColor{0, 0, 1, 1};
    both.tint = CodableColor{0.25, 0.5, 0.75, 0.5};
    EXPECT_EQ(look.loweringColors(ToolkitColor::cmyk(1, 1, 0, 0),
                                  ToolkitColor::rgb(0.25, 0.5, 0.75, 0.5)),
              both);

    RenderAttributes tintOnly = look;
    tintOnly.tint.reset();
    EXPECT_EQ(look.loweringColors(std::nullopt, ToolkitColor::invalid()), tintOnly);
}

} // namespace
} // namespace vorlane
