// Declared item looks (RenderSpec): the four case forms, the optional icon title, the quoted case
// error, nested failures, and equality and hashing by case and payload.
#include "Engine/Resolution/ItemLook.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <unordered_set>

namespace vorlane {
namespace {

using platform::DecodingError;
using test_support::decodeFailure;
using test_support::decodeText;

using test_support::kInvalidKeyCount;

RenderAttributes captioned(std::string caption) {
    RenderAttributes a;
    a.label = std::move(caption);
    return a;
}

FlexBox labelRow(std::string text) {
    FlexBox box;
    box.children.push_back({1, FlexContent::leaf(Leaf::label(std::move(text)))});
    return box;
}

TEST(RenderSpecJson, EachCaseHasItsForm) {
    RenderAttributes composed;
    composed.image = ImageRef::systemSymbol("trash");
    composed.label = "Trash";
    const std::pair<RenderSpec, std::string> cases[] = {
        {RenderSpec::icon(ImageRef::systemSymbol("trash")),
         R"({"icon":{"_0":{"systemSymbol":{"_0":"trash"}}}})"},
        {RenderSpec::icon(ImageRef::asset("a"), "Title"),
         R"({"icon":{"_0":{"asset":{"_0":"a"}},"title":"Title"}})"},
        {RenderSpec::icon(ImageRef::asset("a"), ""),
         R"({"icon":{"_0":{"asset":{"_0":"a"}},"title":""}})"},
        // A composed look with only an image and a caption writes the five plain keys besides.
        {RenderSpec::composed(composed),
         R"({"composed":{"_0":{"badges":[],"dim":false,"grayscale":false,)"
         R"("image":{"systemSymbol":{"_0":"trash"}},"label":"Trash","labelRotation":0.0,)"
         R"("opacity":1.0}}})"},
        {RenderSpec::liveView("clock", captioned("12:00")),
         R"({"liveView":{"factoryKey":"clock","fallback":{"badges":[],"dim":false,)"
         R"("grayscale":false,"label":"12:00","labelRotation":0.0,"opacity":1.0}}})"},
        {RenderSpec::box(labelRow("Trash")),
         R"({"box":{"_0":{"align":{"start":{}},"children":[{"content":{"leaf":{"_0":)"
         R"({"label":{"_0":"Trash"}}}},"grow":1.0}],"direction":{"row":{}},"gap":0.0,)"
         R"("justify":{"start":{}},"padding":{"leadingCross":0.0,"leadingMain":0.0,)"
         R"("trailingCross":0.0,"trailingMain":0.0}}}})"},
    };
    for (const auto& [look, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(platform::dumpCompact(toJson(look)), text);
        EXPECT_EQ(decodeText<RenderSpec>(text), look);
    }
}

TEST(RenderSpecJson, ANullTitleReadsAsNone) {
    const auto look =
        decodeText<RenderSpec>(R"({"icon":{"_0":{"asset":{"_0":"a"}},"title":null}})");
    EXPECT_EQ(look, RenderSpec::icon(ImageRef::asset("a")));
    ASSERT_TRUE(look.is<RenderSpec::Icon>());
    EXPECT_EQ(look.as<RenderSpec::Icon>()->title, std::nullopt);
}

TEST(RenderSpecJson, MembersThatNameNoCaseAreIgnored) {
    EXPECT_EQ(decodeText<RenderSpec>(R"({"icon":{"_0":{"asset":{"_0":"a"}}},"Composed":{}})"),
              RenderSpec::icon(ImageRef::asset("a")));
}

TEST(RenderSpecJson, RefusesMalformedLooks) {
    struct Case {
        const char* input;
        DecodingError::Kind kind;
        const char* path;
        const char* description;
    };
    const Case cases[] = {
        {R"({})", DecodingError::Kind::typeMismatch, "", kInvalidKeyCount},
        {R"({"icon":{"_0":{"asset":{"_0":"a"}}},"composed":{"_0":{}}})",
         DecodingError::Kind::typeMismatch, "", kInvalidKeyCount},
        {R"({"liveView":{"factoryKey":"k"},"box":{}})", DecodingError::Kind::typeMismatch, "",
         kInvalidKeyCount},
        {R"("icon")", DecodingError::Kind::typeMismatch, "", nullptr},
        {R"({"icon":{}})", DecodingError::Kind::keyNotFound, "icon._0", nullptr},
        {R"({"icon":{"_0":{"asset":{"_0":"a"}},"title":5}})", DecodingError::Kind::typeMismatch,
         "icon.title", nullptr},
        {R"({"composed":{}})", DecodingError::Kind::keyNotFound, "composed._0", nullptr},
        {R"({"composed":{"_0":{"labelRotation":0,"badges":[],"opacity":1,"grayscale":false}}})",
         DecodingError::Kind::keyNotFound, "composed._0.dim", nullptr},
        {R"({"liveView":{"factoryKey":"clock"}})", DecodingError::Kind::keyNotFound,
         "liveView.fallback", nullptr},
        {R"({"liveView":{"fallback":{}}})", DecodingError::Kind::keyNotFound, "liveView.factoryKey",
         nullptr},
        {R"({"box":{"_0":{"direction":{"row":{}}}}})", DecodingError::Kind::keyNotFound,
         "box._0.gap", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<RenderSpec>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
        if (c.description) {
            EXPECT_EQ(error.debugDescription(), c.description);
            EXPECT_EQ(error.expectedType(), "RenderSpec");
        }
    }
}

TEST(RenderSpec, EqualOnlyForTheSameCaseAndPayload) {
    const auto look = captioned("Clock");
    const RenderSpec all[] = {
        RenderSpec::icon(ImageRef::asset("a")),
        RenderSpec::icon(ImageRef::asset("a"), "a"),
        RenderSpec::icon(ImageRef::asset("b")),
        RenderSpec::composed(look),
        RenderSpec::composed(RenderAttributes{}),
        // A live view is not the composed look it falls back to.
        RenderSpec::liveView("clock", look),
        RenderSpec::liveView("calendar", look),
        RenderSpec::box(labelRow("Clock")),
        RenderSpec::box(FlexBox{}),
    };
    std::unordered_set<std::size_t> hashes;
    for (std::size_t i = 0; i < std::size(all); ++i) {
        hashes.insert(std::hash<RenderSpec>{}(all[i]));
        for (std::size_t j = 0; j < std::size(all); ++j) {
            EXPECT_EQ(all[i] == all[j], i == j) << i << " vs " << j;
        }
    }
    EXPECT_EQ(hashes.size(), std::size(all));
    EXPECT_EQ(RenderSpec(), RenderSpec::composed(RenderAttributes{}));
    EXPECT_EQ(std::hash<RenderSpec>{}(RenderSpec::liveView("clock", look)),
              std::hash<RenderSpec>{}(RenderSpec::liveView("clock", captioned("Clock"))));
}

TEST(RenderSpec, CaseAnalysisReachesThePayload) {
    const auto look = RenderSpec::liveView("clock", captioned("12:00"));
    EXPECT_TRUE(look.is<RenderSpec::LiveView>());
    EXPECT_FALSE(look.is<RenderSpec::Composed>());
    EXPECT_EQ(look.as<RenderSpec::Composed>(), nullptr);
    EXPECT_EQ(look.as<RenderSpec::LiveView>()->factoryKey, "clock");
    EXPECT_EQ(look.get().index(), 2U);
    const std::string key = look.visit([](const auto& c) -> std::string {
        if constexpr (std::is_same_v<std::decay_t<decltype(c)>, RenderSpec::LiveView>) {
            return c.factoryKey;
        } else {
            return "";
        }
    });
    EXPECT_EQ(key, "clock");
}

TEST(RenderSpecJson, WritingANonFiniteNumberFailsAtItsPath) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    RenderAttributes badOpacity;
    badOpacity.opacity = nan;
    FlexBox badGap;
    badGap.gap = nan;
    const std::pair<RenderSpec, const char*> cases[] = {
        {RenderSpec::composed(badOpacity), "composed._0.opacity"},
        {RenderSpec::liveView("clock", badOpacity), "liveView.fallback.opacity"},
        {RenderSpec::box(badGap), "box._0.gap"},
    };
    for (const auto& [look, path] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(test_support::encodingFailurePath(look), path);
    }
}

} // namespace
} // namespace vorlane
