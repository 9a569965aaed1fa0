// How the bar's background settings become a material and how a material is written back.
#include "Hosting/Materials/BundledMaterialExtension.h"

#include "Engine/Configuration/ChromeConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

class KeySet final : public BarMaterialRealizing {
public:
    explicit KeySet(std::set<std::string> keys) : keys_(std::move(keys)) {}
    bool isRealizable(const std::string& key) const override { return keys_.count(key) > 0; }

private:
    std::set<std::string> keys_;
};

constexpr CodableColor red{1.0, 0.0, 0.0, 1.0};
constexpr auto floor = BundledMaterialExtension::floorColor;

TEST(BundledMaterialExtension, ResolvesChoicesAgainstWhatCanBeDrawn) {
    struct Case {
        std::optional<std::string> choice;
        std::set<std::string> realizable;
        BarMaterial expected;
    };
    const std::vector<Case> cases{
        {std::nullopt, {"frosted", "liquidGlass"}, BarMaterial::material("liquidGlass", floor)},
        {"default", {"solid-system", "frosted"}, BarMaterial::material("frosted", floor)},
        {"default", {"no-surface"}, BarMaterial::solid(floor)},
        {"media", {"frosted"}, BarMaterial::solid(floor)},
        {"media", {"media"}, BarMaterial::material("media", floor)},
        {"solid", {"solid"}, BarMaterial::material("solid", red)},
        {"solid", {}, BarMaterial::solid(red)},
        {"frosted", {"frosted"}, BarMaterial::material("frosted", floor)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BundledMaterialExtension::resolveMaterial(c.choice, KeySet(c.realizable), red),
                  c.expected)
            << c.choice.value_or("(none)");
    }
}

TEST(BundledMaterialExtension, APinnedMaterialWinsOverTheChoice) {
    const KeySet host({"frosted"});
    const auto live = [&](std::optional<BarMaterial> pinned) {
        return BundledMaterialExtension::liveMaterial(pinned, "frosted", host, floor);
    };
    EXPECT_EQ(live(BarMaterial::solid(red)), BarMaterial::material("solid", red));
    EXPECT_EQ(live(BarMaterial::image(ImageRef::file("abc"), MediaFill::tile, red)),
              BarMaterial::material("media", red));
    EXPECT_EQ(live(BarMaterial::image(ImageRef::asset("wall"), MediaFill::fit, red)),
              BarMaterial::solid(red));
    EXPECT_EQ(live(BarMaterial::material("zeta", red)), BarMaterial::material("zeta", red));
    EXPECT_EQ(live(std::nullopt), BarMaterial::material("frosted", floor));
}

TEST(BundledMaterialExtension, WritesAMaterialBackAsItsTokens) {
    struct Case {
        BarMaterial material;
        std::string picker;
        std::string fill;
        CodableColor solid;
    };
    const std::vector<Case> cases{
        {BarMaterial::solid(red), "default", "fill", red},
        {BarMaterial::image(ImageRef::file("abc"), MediaFill::tile, red), "media", "tile", floor},
        {BarMaterial::image(ImageRef::asset("wall"), MediaFill::fit, red), "default", "fit", floor},
        {BarMaterial::material("solid", red), "solid", "fill", red},
        {BarMaterial::material("frosted", red), "frosted", "fill", floor},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BundledMaterialExtension::pickerToken(c.material), c.picker);
        EXPECT_EQ(BundledMaterialExtension::fillToken(c.material), c.fill);
        EXPECT_EQ(BundledMaterialExtension::solidColorToken(c.material), c.solid.settingsToken());
    }
}

TEST(BundledMaterialExtension, ReadsStoredPercentsAndWritesThemBack) {
    EXPECT_DOUBLE_EQ(BundledMaterialExtension::surfaceOpacity("5"), 0.1);
    EXPECT_DOUBLE_EQ(BundledMaterialExtension::surfaceOpacity("55.5"), 0.555);
    EXPECT_DOUBLE_EQ(BundledMaterialExtension::surfaceOpacity(" 50"), 1.0);
    EXPECT_DOUBLE_EQ(BundledMaterialExtension::surfaceOpacity("50%"), 1.0);
    EXPECT_DOUBLE_EQ(BundledMaterialExtension::surfaceOpacity(std::nullopt), 1.0);
    EXPECT_DOUBLE_EQ(BundledMaterialExtension::tintStrength("1e1"), 0.1);
    EXPECT_DOUBLE_EQ(BundledMaterialExtension::tintStrength("250"), 1.0);
    EXPECT_DOUBLE_EQ(BundledMaterialExtension::tintStrength("nan"), 0.0);
    EXPECT_DOUBLE_EQ(BundledMaterialExtension::tintStrength("abc"), 0.0);

    EXPECT_EQ(BundledMaterialExtension::opacityPercentString(0.555), "56");
    EXPECT_EQ(BundledMaterialExtension::opacityPercentString(0.05), "10");
    EXPECT_EQ(BundledMaterialExtension::tintStrengthPercentString(0.125), "13");
    EXPECT_EQ(BundledMaterialExtension::tintStrengthPercentString(-0.5), "0");
    EXPECT_EQ(BundledMaterialExtension::tintStrengthPercentString(
                  std::numeric_limits<double>::quiet_NaN()),
              "0");
    EXPECT_EQ(BundledMaterialExtension::tintStrengthPercentString(7.0), "100");
}

TEST(BundledMaterialExtension, ColoursThatDoNotParseReadAsTheirDefaults) {
    EXPECT_EQ(BundledMaterialExtension::solidColor(std::nullopt), floor);
    EXPECT_EQ(BundledMaterialExtension::solidColor("not a colour"), floor);
    EXPECT_EQ(BundledMaterialExtension::solidColor(red.settingsToken()), red);
    EXPECT_EQ(BundledMaterialExtension::tintColor("x"), ChromeConfig::defaultSurfaceTintColor);
}

} // namespace
} // namespace vorlane
