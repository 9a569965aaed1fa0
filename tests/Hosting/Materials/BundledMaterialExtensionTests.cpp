// How the bar's background settings become a material and how a material is written back.
#include "Hosting/Materials/BundledMaterialExtension.h"

#include "Engine/Configuration/ChromeConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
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

namespace vorlane {
namespace {

// Every row of the Background page in order, and whether it shows for a few stored states.
TEST(BundledMaterialExtension, ThePageShowsEachRowOnlyWhereItChangesSomething) {
    const BundledMaterialExtension extension("app.vorlane.materials", SurfacePalette{});
    const auto page = extension.settingsPage({"frosted", "solid", "media", "no-surface"});
    EXPECT_EQ(page.id, "app.vorlane.materials.settings");
    EXPECT_EQ(page.title, "Background");
    std::vector<std::string> sections;
    std::vector<std::string> keys;
    std::map<std::string, const SettingsRow*> rows;
    for (const auto& section : page.sections) {
        sections.push_back(section.title);
        for (const auto& row : section.rows) {
            keys.push_back(row.rowKey());
            rows[row.rowKey()] = &row;
        }
    }
    EXPECT_EQ(sections,
              (std::vector<std::string>{"Style", "Over the desktop", "Interaction", "Library"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"material", "gradientColorA", "gradientColorB",
                                              "solidColor", "chooseMedia", "mediaFill",
                                              "playbackSpeed", "opacity", "tintColor",
                                              "tintStrength", "pointerFeed", "canvasWatchdog",
                                              "canvasWatchdogBudgetFPS", "assetLibraryList"}));

    using Stored = std::map<std::string, std::string>;
    const auto shows = [&](const std::string& key, const Stored& stored) {
        const auto& condition = rows.at(key)->visibility();
        return !condition || condition->isSatisfied([&](const std::string& asked) {
            const auto found = stored.find(asked);
            return found == stored.end() ? std::nullopt : std::optional<std::string>(found->second);
        });
    };
    const Stored shader{{"material", "media"}, {"mediaKind", "shader"}};
    const Stored image{{"material", "media"}, {"mediaKind", "image"}};
    const Stored solid{{"material", "solid"}, {"canvasWatchdog", "true"}};
    const Stored none{{"material", "no-surface"}};
    const Stored frosted{{"material", "frosted"}};
    struct Case {
        std::string key;
        const Stored& stored;
        bool shown;
    };
    const Case cases[] = {
        {"gradientColorA", shader, true},
        {"gradientColorA", image, false},
        {"solidColor", solid, true},
        {"solidColor", shader, false},
        {"chooseMedia", image, true},
        {"chooseMedia", solid, false},
        {"mediaFill", image, true},
        {"mediaFill", shader, false},
        {"playbackSpeed", shader, true},
        {"playbackSpeed", image, false},
        {"opacity", frosted, true},
        {"opacity", none, false},
        {"tintColor", frosted, true},
        {"tintColor", solid, false},
        {"pointerFeed", solid, true},
        {"pointerFeed", frosted, false},
        {"canvasWatchdogBudgetFPS", solid, true},
        {"canvasWatchdogBudgetFPS", shader, false},
        {"assetLibraryList", none, true},
    };
    for (const auto& one : cases) {
        EXPECT_EQ(shows(one.key, one.stored), one.shown) << one.key;
    }
    const auto* choose = rows.at("chooseMedia")->control<SettingsCustomViewKey>();
    ASSERT_NE(choose, nullptr);
    EXPECT_TRUE(
        choose->caption->starts_with("Says which media the bar can draw. Vorlane accepts "));
    EXPECT_TRUE(choose->caption->ends_with(
        " Vorlane keeps its own copy, so moving or renaming the file you choose changes nothing."));
}

} // namespace
} // namespace vorlane
