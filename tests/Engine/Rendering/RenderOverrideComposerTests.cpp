// The user's look override laid over attributes and over each kind of look: which fields it
// replaces, how its caption is cleaned of Bidi controls and shortened by characters, and which
// looks take it.
#include "Engine/Rendering/RenderOverrideComposer.h"
#include "Platform/Text/UnicodeText.h"
#include "tests/Engine/Rendering/ColourTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane {
namespace {

using test_support::kBlue;
using test_support::kGreen;
using test_support::kRed;
const std::string kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";

std::string repeated(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += unit;
    }
    return text;
}

RenderOverride labelled(std::string label) {
    RenderOverride value;
    value.label = std::move(label);
    return value;
}

std::string captionOf(const RenderOverride& value) {
    return *value.apply(RenderAttributes{}).label;
}

TEST(RenderOverrideCaption, IsCleanedOfBidiControlsThenShortenedByCharacters) {
    struct Case {
        const char* name;
        std::string label;
        std::string caption;
    };
    const std::string sixtyFour = repeated("a", 64);
    const Case cases[] = {
        {"64 characters stay whole", sixtyFour, sixtyFour},
        {"65 characters keep 61 and three full stops", repeated("b", 65),
         repeated("b", 61) + "..."},
        {"controls do not count", repeated("c", 32) + repeated("\u200F", 6) + repeated("c", 32),
         repeated("c", 64)},
        {"every control goes, wherever it stands",
         "\u061C\u200Ea\u200F\u202A\u202B\u202C\u202D\u202Eb\u2066\u2067\u2068\u2069", "ab"},
        {"only controls leave an empty caption", "\u202E\u2066", ""},
        {"an empty label stays empty", "", ""},
        {"joined emoji are cut as characters", repeated(kFamily, 65),
         repeated(kFamily, 61) + "..."},
        {"accents stay on their letters", repeated("e\u0301", 70), repeated("e\u0301", 61) + "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(captionOf(labelled(c.label)), c.caption);
        EXPECT_EQ(RenderOverride::caption(c.label), c.caption);
    }
    EXPECT_EQ(platform::graphemeCount(captionOf(labelled(repeated(kFamily, 80)))),
              RenderOverride::maxLabelLength);
}

TEST(RenderOverrideApply, ReplacesOnlyThePresentFields) {
    RenderAttributes item;
    item.image = ImageRef::asset("own");
    item.label = repeated("x", 100);
    item.labelRotation = 30;
    item.background = kRed;
    item.hoverFill = kGreen;
    item.foreground = kRed;
    item.badges = {CodableBadge()};
    item.tint = kRed;
    item.opacity = 0.4;
    item.grayscale = true;
    item.dim = true;
    item.border = CodableBorder{kBlue, 1};
    item.meter = CodableMeter(0.3, kBlue);

    // An empty override, or one without a label, leaves even a long caption whole.
    EXPECT_EQ(RenderOverride{}.apply(item), item);
    RenderOverride background;
    background.background = kBlue;
    RenderAttributes expected = item;
    expected.background = kBlue;
    EXPECT_EQ(background.apply(item), expected);

    RenderOverride full;
    full.image = ImageRef::file("abc");
    full.label = "Mine";
    full.tint = kBlue;
    full.foreground = kGreen;
    full.background = kGreen;
    expected = item;
    expected.image = ImageRef::file("abc");
    expected.label = "Mine";
    expected.tint = kBlue;
    expected.foreground = kGreen;
    expected.background = kGreen;
    EXPECT_EQ(full.apply(item), expected);

    // An empty caption from the override still replaces the item's own.
    EXPECT_EQ(labelled("\u200E").apply(item).label, std::string());
}

TEST(RenderOverrideComposer, EachKindOfLookTakesTheOverrideItsOwnWay) {
    const ImageRef image = ImageRef::systemSymbol("doc");
    const RenderSpec icon = RenderSpec::icon(image, "Notes");

    // No override: every look comes back as it is.
    EXPECT_EQ(RenderOverrideComposer::apply(std::nullopt, icon), icon);

    // Any override, even an empty one, makes an icon composed.
    RenderAttributes neutral;
    neutral.image = image;
    neutral.label = "Notes";
    EXPECT_EQ(RenderOverrideComposer::apply(RenderOverride{}, icon), RenderSpec::composed(neutral));
    RenderAttributes renamed = neutral;
    renamed.label = "Renamed";
    EXPECT_EQ(RenderOverrideComposer::apply(labelled("Renamed"), icon),
              RenderSpec::composed(renamed));

    // A live view keeps its factory; only the fallback changes.
    RenderAttributes fallback;
    fallback.label = "12:00";
    RenderOverride tint;
    tint.tint = kRed;
    RenderAttributes tinted = fallback;
    tinted.tint = kRed;
    EXPECT_EQ(RenderOverrideComposer::apply(tint, RenderSpec::liveView("clock", fallback)),
              RenderSpec::liveView("clock", tinted));

    EXPECT_EQ(RenderOverrideComposer::apply(tint, RenderSpec::composed(fallback)),
              RenderSpec::composed(tinted));

    // A declared box takes no override.
    FlexBox box;
    box.children.push_back({0, FlexContent::leaf(Leaf::label("own"))});
    RenderOverride everything = labelled("x");
    everything.image = image;
    everything.background = kGreen;
    for (const auto& userOverride : {RenderOverride{}, everything}) {
        EXPECT_EQ(RenderOverrideComposer::apply(userOverride, RenderSpec::box(box)),
                  RenderSpec::box(box));
    }
}

} // namespace
} // namespace vorlane
