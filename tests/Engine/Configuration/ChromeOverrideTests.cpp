// Partial chrome configurations: laying one over a configuration replaces exactly what it
// carries and forces every band; its own JSON form is strict, keeps values unclamped and writes
// only what is present.
#include "Engine/Configuration/ChromeOverride.h"

#include "Engine/Common/JsonCoding.h"
#include "Engine/Configuration/ChromeConfig.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"
#include "tests/Support/Numbers.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vorlane {
namespace {

using platform::DecodingError;
using platform::JsonReader;

using test_support::nan;

ChromeOverride decodeText(const std::string& text) {
    const auto document = JsonReader::parse(text);
    return decodeJson<ChromeOverride>(JsonReader(document));
}

// A configuration within its bands whose every field differs from the defaults, the six fields
// an override cannot reach included.
ChromeConfig receiver() {
    ChromeConfig c;
    c.orientation = Orientation::horizontal;
    c.crossSide = CrossSide::end;
    c.autoHide = true;
    c.sizing = ChromeSizing::contentHugging;
    c.edgeInset = 6;
    c.material = BarMaterial::image(ImageRef::asset("dunes"), MediaFill::fit, {0.1, 0.2, 0.3, 1});
    c.surfaceOpacity = 0.6;
    c.surfaceTintColor = {0.9, 0.1, 0.1, 1};
    c.surfaceTintStrength = 0.4;
    c.itemSize = 52;
    c.gapModifier = 0.5;
    c.wallMinimum = 2;
    c.containerPadMinimum = 3;
    c.containerPadMaximum = 9;
    c.endPad = 14;
    c.crossPad = 6;
    c.cornerRoundness = 0.7;
    c.itemCornerRoundness = 0.2;
    c.panelRoundedCorners = PanelCornerSet::startInner;
    c.panelCornerCurve = PanelCornerCurve::continuous;
    c.panelCastsShadow = false;
    c.showsItemLabels = true;
    c.drawsLegibilityFill = false;
    c.visibleInFullscreen = true;
    c.reservesSpace = false;
    c.normalPresence = BarPresenceMode::autoHide;
    c.fullscreenPresence = BarPresenceMode::neverShown;
    c.revealDebounce = 1.5;
    return c;
}

TEST(ChromeOverrideApplying, NoneChangesNothingWithinBands) {
    EXPECT_EQ(receiver().applying(ChromeOverride::none), receiver());
    EXPECT_EQ(ChromeConfig{}.applying(ChromeOverride::none), ChromeConfig{});
}

TEST(ChromeOverrideApplying, ReplacesExactlyTheFieldsItCarries) {
    ChromeOverride edge;
    edge.orientation = Orientation::vertical;
    edge.crossSide = CrossSide::start;
    ChromeConfig expected = receiver();
    expected.orientation = Orientation::vertical;
    expected.crossSide = CrossSide::start;
    EXPECT_EQ(receiver().applying(edge), expected);

    // Every field at once: the six it cannot carry keep the receiver's values.
    ChromeOverride all;
    all.orientation = Orientation::vertical;
    all.crossSide = CrossSide::start;
    all.autoHide = false;
    all.sizing = ChromeSizing::fullAxis;
    all.edgeInset = 1;
    all.material = BarMaterial::solid({1, 1, 1, 1});
    all.itemSize = 30;
    all.gapModifier = 2;
    all.wallMinimum = 0.5;
    all.containerPadMinimum = 1;
    all.containerPadMaximum = 2;
    all.endPad = 3;
    all.crossPad = 4;
    all.cornerRoundness = 0.1;
    all.itemCornerRoundness = 0.9;
    all.panelRoundedCorners = PanelCornerSet::all;
    all.panelCornerCurve = PanelCornerCurve::circular;
    all.panelCastsShadow = true;
    all.showsItemLabels = false;
    all.drawsLegibilityFill = true;
    all.visibleInFullscreen = false;
    all.reservesSpace = true;
    const auto result = receiver().applying(all);
    ChromeConfig full = ChromeConfig{};
    full.orientation = Orientation::vertical;
    full.crossSide = CrossSide::start;
    full.edgeInset = 1;
    full.material = BarMaterial::solid({1, 1, 1, 1});
    full.itemSize = 30;
    full.gapModifier = 2;
    full.wallMinimum = 0.5;
    full.containerPadMinimum = 1;
    full.containerPadMaximum = 2;
    full.endPad = 3;
    full.crossPad = 4;
    full.cornerRoundness = 0.1;
    full.itemCornerRoundness = 0.9;
    full.surfaceOpacity = 0.6;
    full.surfaceTintColor = {0.9, 0.1, 0.1, 1};
    full.surfaceTintStrength = 0.4;
    full.normalPresence = BarPresenceMode::autoHide;
    full.fullscreenPresence = BarPresenceMode::neverShown;
    full.revealDebounce = 1.5;
    EXPECT_EQ(result, full);
}

TEST(ChromeOverrideApplying, TheResultIsForcedIntoEveryBand) {
    ChromeOverride big;
    big.itemSize = 9000;
    EXPECT_EQ(ChromeConfig{}.applying(big).itemSize, 4096);
    // Held unclamped, and written so.
    EXPECT_EQ(big.itemSize, 9000);
    EXPECT_EQ(toJson(big)["itemSize"], 9000.0);

    ChromeOverride low;
    low.gapModifier = -5;
    low.cornerRoundness = -1;
    low.edgeInset = nan;
    const auto lowered = ChromeConfig{}.applying(low);
    EXPECT_EQ(lowered.gapModifier, -3.5);
    EXPECT_EQ(lowered.cornerRoundness, 0);
    EXPECT_EQ(lowered.edgeInset, 0);

    // The receiver's own fields are forced too, those an override cannot carry included.
    ChromeConfig direct;
    direct.surfaceOpacity = 0;
    direct.revealDebounce = std::numeric_limits<double>::infinity();
    direct.itemSize = nan;
    const auto mended = direct.applying(ChromeOverride::none);
    EXPECT_EQ(mended.surfaceOpacity, 0.1);
    EXPECT_EQ(mended.revealDebounce, 3);
    EXPECT_EQ(mended.itemSize, 0);
    EXPECT_NO_THROW(toJson(mended));
}

TEST(ChromeOverrideApplying, TheMaterialIsTakenWhole) {
    ChromeOverride solid;
    solid.material = BarMaterial::solid({0.5, 0.5, 0.5, 1});
    EXPECT_EQ(receiver().applying(solid).material, BarMaterial::solid({0.5, 0.5, 0.5, 1}));
}

TEST(ChromeOverrideJson, EmptyAndSingleFieldForms) {
    EXPECT_EQ(decodeText("{}"), ChromeOverride::none);
    EXPECT_EQ(platform::dumpCompact(toJson(ChromeOverride::none)), "{}");
    ChromeOverride material;
    material.material = BarMaterial::material("frosted", {0.12, 0.12, 0.12, 1});
    const auto json = toJson(material);
    EXPECT_EQ(json.size(), 1u);
    EXPECT_TRUE(json.contains("material"));
    // Null is the same as missing; unknown members are ignored.
    EXPECT_EQ(decodeText(R"({"itemSize":null,"surfaceOpacity":0.5,"revealDebounce":2})"),
              ChromeOverride::none);
}

TEST(ChromeOverrideJson, EveryFieldReadsBackEqualAndUnclamped) {
    ChromeOverride all;
    all.orientation = Orientation::vertical;
    all.crossSide = CrossSide::start;
    all.autoHide = true;
    all.sizing = ChromeSizing::contentHugging;
    all.edgeInset = -4;
    all.material = BarMaterial::image(ImageRef::file("c0ffee"), MediaFill::tile, {0, 0, 0, 1});
    all.itemSize = 9000;
    all.gapModifier = -5;
    all.wallMinimum = 7;
    all.containerPadMinimum = 50;
    all.containerPadMaximum = 1;
    all.endPad = 0;
    all.crossPad = 2;
    all.cornerRoundness = -1;
    all.itemCornerRoundness = 3;
    all.panelRoundedCorners = PanelCornerSet{};
    all.panelCornerCurve = PanelCornerCurve::continuous;
    all.panelCastsShadow = false;
    all.showsItemLabels = true;
    all.drawsLegibilityFill = false;
    all.visibleInFullscreen = true;
    all.reservesSpace = false;
    const auto json = toJson(all);
    EXPECT_EQ(json.size(), 22u);
    EXPECT_EQ(json["panelCornerCurve"], "continuous");
    EXPECT_EQ(platform::dumpCompact(json["panelRoundedCorners"]), "[]");
    EXPECT_EQ(decodeText(platform::dumpCompact(json)), all);
}

TEST(ChromeOverrideJson, IsStricterThanTheConfiguration) {
    // The same key and text the configuration reads leniently.
    const char* texts[] = {
        R"({"panelCornerCurve":"smooth"})",
        R"({"panelCastsShadow":"yes"})",
    };
    for (const char* text : texts) {
        EXPECT_THROW(decodeText(text), DecodingError) << text;
        const auto document = JsonReader::parse(text);
        EXPECT_NO_THROW(decodeJson<ChromeConfig>(JsonReader(document))) << text;
    }
    const auto document = JsonReader::parse(R"({"panelCornerCurve":"smooth"})");
    EXPECT_EQ(decodeJson<ChromeConfig>(JsonReader(document)).panelCornerCurve,
              PanelCornerCurve::circular);
}

TEST(ChromeOverrideJson, RefusesWrongTypesAndUnknownNames) {
    const char* texts[] = {
        "[]",
        R"({"autoHide":"on"})",
        R"({"itemSize":"big"})",
        R"({"sizing":{}})",
        R"({"sizing":{"stretch":{}}})",
        R"({"material":{}})",
        R"({"material":{"solid":null}})",
        R"({"orientation":"vertical"})",
        R"({"panelRoundedCorners":[true]})",
        R"({"reservesSpace":0})",
    };
    for (const char* text : texts) {
        EXPECT_THROW(decodeText(text), DecodingError) << text;
    }
    // A number that could never be written again is refused where it enters.
    nlohmann::json document = {{"itemSize", nan}};
    EXPECT_THROW(decodeJson<ChromeOverride>(JsonReader(document)), DecodingError);
}

TEST(ChromeOverrideJson, RefusesToWriteANumberThatIsNotFinite) {
    ChromeOverride broken;
    broken.endPad = nan;
    try {
        toJson(broken);
        ADD_FAILURE() << "a NaN was written";
    } catch (const platform::EncodingError& e) {
        EXPECT_EQ(e.codingPathText(), "endPad");
    }
}

} // namespace
} // namespace vorlane
