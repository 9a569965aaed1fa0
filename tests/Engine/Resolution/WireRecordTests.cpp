// The records an item crosses the runner link in: the exact JSON forms of wire looks, wire items
// and decoration results, what their readers accept, how they refuse the rest, and equality.
#include "Engine/Resolution/WireDecorationResult.h"
#include "Engine/Resolution/WireItemLook.h"
#include "Engine/Resolution/WireSourceItem.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>

namespace vorlane {
namespace {

using platform::DecodingError;
using test_support::decodeFailure;
using test_support::decodeText;

using test_support::kInvalidKeyCount;
// "é" precomposed and decomposed: one text spelled two ways.
const std::string kPrecomposed = "caf\xC3\xA9";
const std::string kDecomposed = "cafe\xCC\x81";

// Writes a record to message text and reads it back with a fresh reader.
template <class T> T throughText(const T& value) {
    return decodeText<T>(platform::dumpCompact(toJson(value)));
}

FlexBox labelRow(std::string text) {
    FlexBox box;
    box.children.push_back({1, FlexContent::leaf(Leaf::label(std::move(text)))});
    return box;
}

// A look with badges, a border and a meter besides the plain fields.
RenderAttributes dressed() {
    RenderAttributes a;
    a.image = ImageRef::hostImage("tok-1");
    a.label = "Mail";
    a.labelRotation = -90;
    a.background = CodableColor{0.1, 0.2, 0.3, 1};
    a.badges = {CodableBadge({BadgeCorner::AxisEnd::end, BadgeCorner::AxisEnd::start}, true,
                             "count", CodableBadge::Value::text("3"), BadgeLookDeclaration())};
    a.opacity = 0.5;
    a.grayscale = true;
    a.border = CodableBorder{CodableColor{1, 0, 0, 1}, 2};
    return a;
}

WireSourceItem mailItem() {
    return WireSourceItem{"mail",
                          ItemIdentity{"app:com.example.mail"},
                          Placement{"primary", ItemPlacement::after(ItemIdentity{"app:finder"})},
                          TextSet{"activate", "accept-drop"},
                          WireRenderSpec::icon(ImageRef::systemSymbol("envelope"), "Mail"),
                          TextSet{"app:com.example.mail"}};
}

TEST(WireRenderSpecJson, EachCaseHasItsForm) {
    const std::pair<WireRenderSpec, std::string> cases[] = {
        // No title: no "title" key at all.
        {WireRenderSpec::icon(ImageRef::systemSymbol("trash")),
         R"({"icon":{"_0":{"systemSymbol":{"_0":"trash"}}}})"},
        {WireRenderSpec::icon(ImageRef::asset("a"), "Title"),
         R"({"icon":{"_0":{"asset":{"_0":"a"}},"title":"Title"}})"},
        // The empty title is a title.
        {WireRenderSpec::icon(ImageRef::asset("a"), ""),
         R"({"icon":{"_0":{"asset":{"_0":"a"}},"title":""}})"},
        {WireRenderSpec::composed(RenderAttributes{}),
         R"({"composed":{"_0":{"badges":[],"dim":false,"grayscale":false,"labelRotation":0.0,)"
         R"("opacity":1.0}}})"},
        {WireRenderSpec::box(labelRow("Trash")),
         R"({"box":{"_0":{"align":{"start":{}},"children":[{"content":{"leaf":{"_0":)"
         R"({"label":{"_0":"Trash"}}}},"grow":1.0}],"direction":{"row":{}},"gap":0.0,)"
         R"("justify":{"start":{}},"padding":{"leadingCross":0.0,"leadingMain":0.0,)"
         R"("trailingCross":0.0,"trailingMain":0.0}}}})"},
    };
    for (const auto& [look, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(platform::dumpCompact(toJson(look)), text);
        EXPECT_EQ(decodeText<WireRenderSpec>(text), look);
    }
}

TEST(WireRenderSpecJson, EveryPayloadSurvivesTheTrip) {
    FlexBox nested = labelRow("outer");
    nested.gap = 3;
    nested.children.push_back({0, FlexContent::box(labelRow("inner"))});
    nested.children.push_back({2, FlexContent::leaf(Leaf::image(ImageRef::file("ab12"), 16))});
    const WireRenderSpec cases[] = {
        WireRenderSpec::icon(ImageRef::file("ab12"), kDecomposed),
        WireRenderSpec::composed(dressed()),
        WireRenderSpec::box(nested),
        WireRenderSpec::box(FlexBox{}),
    };
    for (const auto& look : cases) {
        const WireRenderSpec back = throughText(look);
        EXPECT_EQ(back, look);
        EXPECT_EQ(back.get().index(), look.get().index());
    }
}

TEST(WireRenderSpecJson, ReadersAcceptWhatTheyMay) {
    const struct {
        const char* text;
        WireRenderSpec expected;
    } cases[] = {
        // A missing or null title is no title.
        {R"({"icon":{"_0":{"asset":{"_0":"a"}}}})", WireRenderSpec::icon(ImageRef::asset("a"))},
        {R"({"icon":{"_0":{"asset":{"_0":"a"}},"title":null}})",
         WireRenderSpec::icon(ImageRef::asset("a"))},
        // Keys of other names do not count, also one that names a render case the wire lacks.
        {R"({"composed":{"_0":{"badges":[],"dim":false,"grayscale":false,"labelRotation":0,)"
         R"("opacity":1}},"other":1})",
         WireRenderSpec::composed(RenderAttributes{})},
        {R"({"liveView":{"factoryKey":"clock"},"icon":{"_0":{"asset":{"_0":"a"}},"x":[]}})",
         WireRenderSpec::icon(ImageRef::asset("a"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto look = decodeText<WireRenderSpec>(c.text);
        EXPECT_EQ(look, c.expected);
        if (const auto* icon = look.as<WireRenderSpec::Icon>()) {
            EXPECT_FALSE(icon->title.has_value());
        }
    }
}

struct Refused {
    const char* text;
    DecodingError::Kind kind;
    const char* path;
    const char* description; // checked when not null
};

TEST(WireRenderSpecJson, RefusesMalformedLooks) {
    constexpr auto typeMismatch = DecodingError::Kind::typeMismatch;
    const Refused cases[] = {
        {R"({"icon":{"_0":{"asset":{"_0":"a"}}},"box":{"_0":{}}})", typeMismatch, "",
         kInvalidKeyCount},
        {"{}", typeMismatch, "", kInvalidKeyCount},
        // The live view is not a wire case, so alone it leaves no known key.
        {R"({"liveView":{"factoryKey":"clock","fallback":{}}})", typeMismatch, "",
         kInvalidKeyCount},
        {R"({"icon":{"_0":{"asset":{"_0":"a"}}},"composed":{"_0":{}},"box":{}})", typeMismatch, "",
         kInvalidKeyCount},
        {R"({"icon":{"title":"t"}})", DecodingError::Kind::keyNotFound, "icon._0", nullptr},
        {R"({"box":{}})", DecodingError::Kind::keyNotFound, "box._0", nullptr},
        {R"({"composed":"plain"})", typeMismatch, "composed", nullptr},
        {R"({"icon":{"_0":{"asset":{"_0":"a"}},"title":7}})", typeMismatch, "icon.title", nullptr},
        {R"(["icon"])", typeMismatch, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DecodingError error = decodeFailure<WireRenderSpec>(c.text);
        EXPECT_EQ(error.kind(), c.kind) << error.what();
        EXPECT_EQ(error.codingPathText(), c.path) << error.what();
        if (c.description) {
            EXPECT_EQ(error.debugDescription(), c.description);
            EXPECT_EQ(error.expectedType(), "WireRenderSpec");
        }
    }
}

TEST(WireRenderSpec, EqualOnlyForTheSameCaseAndPayloadAndHashedAlike) {
    const WireRenderSpec cases[] = {
        WireRenderSpec::icon(ImageRef::asset("a")),
        WireRenderSpec::icon(ImageRef::asset("a"), ""),
        WireRenderSpec::icon(ImageRef::asset("b")),
        WireRenderSpec::icon(ImageRef::systemSymbol("a")),
        WireRenderSpec::composed(RenderAttributes{}),
        WireRenderSpec::composed(dressed()),
        WireRenderSpec::box(FlexBox{}),
        WireRenderSpec::box(labelRow("a")),
    };
    const std::hash<WireRenderSpec> hash;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        for (std::size_t j = 0; j < std::size(cases); ++j) {
            SCOPED_TRACE(testing::Message() << i << " against " << j);
            EXPECT_EQ(cases[i] == cases[j], i == j);
            if (i != j) {
                // Not promised, but a collision among these few would make hashing useless.
                EXPECT_NE(hash(cases[i]), hash(cases[j]));
            }
        }
    }
    EXPECT_EQ(hash(WireRenderSpec::composed(dressed())), hash(WireRenderSpec::composed(dressed())));
    EXPECT_EQ(WireRenderSpec(), WireRenderSpec::composed(RenderAttributes{}));
}

TEST(WireRenderSpecJson, WritingANonFiniteNumberFailsAtItsPath) {
    RenderAttributes attributes;
    attributes.opacity = std::numeric_limits<double>::quiet_NaN();
    FlexBox box;
    box.gap = std::numeric_limits<double>::infinity();
    const std::pair<WireRenderSpec, std::string> cases[] = {
        {WireRenderSpec::composed(attributes), "composed._0.opacity"},
        {WireRenderSpec::box(box), "box._0.gap"},
    };
    for (const auto& [look, path] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(test_support::encodingFailurePath(look), path);
    }
}

TEST(WireSourceItemJson, WritesAllSixKeysAndReadsThemBack) {
    WireSourceItem item = mailItem();
    EXPECT_EQ(
        platform::dumpCompact(toJson(item)),
        R"({"capabilityKeys":["accept-drop","activate"],"id":"mail",)"
        R"("identity":{"token":"app:com.example.mail"},"placement":{"placement":{"after":)"
        R"({"token":"app:finder"}},"section":"primary"},"render":{"icon":{"_0":)"
        R"({"systemSymbol":{"_0":"envelope"}},"title":"Mail"}},"traits":["app:com.example.mail"]})");
    EXPECT_EQ(throughText(item), item);

    // Empty sets are written as empty arrays, not left out.
    item.capabilityKeys.clear();
    item.traits.clear();
    item.render = WireRenderSpec::box(labelRow("x"));
    const nlohmann::json written = toJson(item);
    EXPECT_EQ(written.at("capabilityKeys"), nlohmann::json::array());
    EXPECT_EQ(written.at("traits"), nlohmann::json::array());
    EXPECT_EQ(throughText(item), item);
}

TEST(WireSourceItemJson, ReadsLooselyWhereItMay) {
    // Other keys are dropped, repeated strings are read once, and array order means nothing.
    const auto item = decodeText<WireSourceItem>(
        R"({"id":"mail","identity":{"token":"app:com.example.mail"},)"
        R"("placement":{"section":"primary","placement":{"after":{"token":"app:finder"}}},)"
        R"("capabilityKeys":["activate","accept-drop","activate"],)"
        R"("render":{"icon":{"_0":{"systemSymbol":{"_0":"envelope"}},"title":"Mail"}},)"
        R"("traits":["app:com.example.mail","app:com.example.mail"],"handlers":{"activate":1}})");
    EXPECT_EQ(item, mailItem());
    EXPECT_EQ(item.capabilityKeys, (TextSet{"accept-drop", "activate"}));
    EXPECT_EQ(item.traits.size(), 1u);
}

TEST(WireSourceItemJson, EveryKeyIsRequiredAndTyped) {
    const nlohmann::json whole = toJson(mailItem());
    for (const char* key : {"id", "identity", "placement", "capabilityKeys", "render", "traits"}) {
        SCOPED_TRACE(key);
        nlohmann::json without = whole;
        without.erase(key);
        const DecodingError missing = decodeFailure<WireSourceItem>(without.dump());
        EXPECT_EQ(missing.kind(), DecodingError::Kind::keyNotFound);
        EXPECT_EQ(missing.codingPathText(), key);

        nlohmann::json mistyped = whole;
        mistyped[key] = 12;
        const DecodingError wrong = decodeFailure<WireSourceItem>(mistyped.dump());
        EXPECT_EQ(wrong.kind(), DecodingError::Kind::typeMismatch);
        EXPECT_EQ(wrong.codingPathText(), key);
    }

    const struct {
        const char* name;
        const char* key;
        nlohmann::json value;
        const char* path;
    } nested[] = {
        {"two render cases", "render", nlohmann::json::parse(R"({"icon":{},"box":{}})"), "render"},
        {"a key that is no string", "capabilityKeys", nlohmann::json::parse(R"(["a",1])"),
         "capabilityKeys[1]"},
        {"identity without token", "identity", nlohmann::json::object(), "identity.token"},
    };
    for (const auto& c : nested) {
        SCOPED_TRACE(c.name);
        nlohmann::json broken = whole;
        broken[c.key] = c.value;
        EXPECT_EQ(decodeFailure<WireSourceItem>(broken.dump()).codingPathText(), c.path);
    }
}

TEST(WireSourceItemJson, WritingANonFiniteNumberFailsAtItsPath) {
    WireSourceItem item = mailItem();
    RenderAttributes attributes;
    attributes.labelRotation = -std::numeric_limits<double>::infinity();
    item.render = WireRenderSpec::composed(attributes);
    try {
        (void)platform::dumpCompact(toJson(item));
        ADD_FAILURE() << "writing succeeded";
    } catch (const platform::EncodingError& error) {
        EXPECT_EQ(error.codingPathText(), "render.composed._0.labelRotation");
    }
}

TEST(WireSourceItem, EqualityComparesEveryFieldWithSetsAsSets) {
    const WireSourceItem base = mailItem();
    WireSourceItem reordered = base;
    reordered.capabilityKeys = TextSet{"accept-drop", "activate"};
    EXPECT_EQ(reordered, base);

    WireSourceItem precomposed = base;
    precomposed.traits = {kPrecomposed};
    precomposed.capabilityKeys = {kPrecomposed};
    WireSourceItem decomposed = base;
    decomposed.traits = {kDecomposed};
    decomposed.capabilityKeys = {kDecomposed};
    EXPECT_EQ(precomposed, decomposed);

    const std::pair<const char*, std::function<void(WireSourceItem&)>> changes[] = {
        {"id", [](WireSourceItem& i) { i.id = "mail2"; }},
        {"identity", [](WireSourceItem& i) { i.identity = ItemIdentity{"app:other"}; }},
        {"section", [](WireSourceItem& i) { i.placement.section = "launchers"; }},
        {"hint", [](WireSourceItem& i) { i.placement.placement = ItemPlacement::end(); }},
        {"a key fewer", [](WireSourceItem& i) { i.capabilityKeys.erase("activate"); }},
        {"a key more", [](WireSourceItem& i) { i.capabilityKeys.insert("expandable"); }},
        {"title",
         [](WireSourceItem& i) {
             i.render = WireRenderSpec::icon(ImageRef::systemSymbol("envelope"));
         }},
        {"traits", [](WireSourceItem& i) { i.traits.insert("signify:minimized"); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        WireSourceItem changed = base;
        change(changed);
        EXPECT_FALSE(changed == base);
        EXPECT_FALSE(base == changed);
    }
}

TEST(WireDecorationResultJson, FormRoundTripAndRefusals) {
    const WireDecorationResult result{dressed(), TextSet{"group:member", "signify:badge"}};
    const nlohmann::json written = toJson(result);
    EXPECT_EQ(written.size(), 2u);
    EXPECT_EQ(written.at("traits"), nlohmann::json::parse(R"(["group:member","signify:badge"])"));
    EXPECT_EQ(throughText(result), result);

    const auto loose = decodeText<WireDecorationResult>(
        R"({"attributes":{"badges":[],"dim":true,"grayscale":false,"labelRotation":0,)"
        R"("opacity":1},"traits":["a","a","b"],"more":null})");
    RenderAttributes dimmed;
    dimmed.dim = true;
    EXPECT_EQ(loose, (WireDecorationResult{dimmed, TextSet{"b", "a"}}));

    const Refused cases[] = {
        {R"({"traits":[]})", DecodingError::Kind::keyNotFound, "attributes", nullptr},
        {R"({"attributes":{"badges":[],"dim":false,"grayscale":false,"labelRotation":0,)"
         R"("opacity":1}})",
         DecodingError::Kind::keyNotFound, "traits", nullptr},
        {R"({"attributes":{},"traits":[]})", DecodingError::Kind::keyNotFound,
         "attributes.labelRotation", nullptr},
        {R"({"attributes":{"badges":[],"dim":false,"grayscale":false,"labelRotation":0,)"
         R"("opacity":1},"traits":"a"})",
         DecodingError::Kind::typeMismatch, "traits", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DecodingError error = decodeFailure<WireDecorationResult>(c.text);
        EXPECT_EQ(error.kind(), c.kind) << error.what();
        EXPECT_EQ(error.codingPathText(), c.path) << error.what();
    }
}

TEST(WireDecorationResult, EqualityComparesAttributesAndTraitsAsSets) {
    const WireDecorationResult base{dressed(), TextSet{kPrecomposed, "b"}};
    EXPECT_EQ(base, (WireDecorationResult{dressed(), TextSet{"b", kDecomposed}}));
    EXPECT_FALSE(base == (WireDecorationResult{RenderAttributes{}, TextSet{kPrecomposed, "b"}}));
    EXPECT_FALSE(base == (WireDecorationResult{dressed(), TextSet{"b"}}));
}

} // namespace
} // namespace vorlane
