// The flex box model: the JSON forms of boxes, children, contents, leaves, axes, alignments and
// padding; the quoted case error; strict members; equality and hashing with signed zeros; and
// deep trees that round-trip and copy as independent values.
#include "Engine/Layout/FlexBox.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"
#include "tests/Engine/Layout/FlexTestSupport.h"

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

using test_support::leafChild;

using test_support::boxChild;

// A row with a gap of 4 and 2 points of main padding, children centred across and packed at the
// start: a 24-point symbol that does not grow, then a label taking the leftover space.
FlexBox trashRow() {
    FlexBox box;
    box.direction = Axis::row;
    box.gap = 4;
    box.padding = FlexPadding{2, 2, 0, 0};
    box.align = CrossAlign::center;
    box.justify = MainAlign::start;
    box.children = {leafChild(Leaf::image(ImageRef::systemSymbol("macwindow"), 24), 0),
                    leafChild(Leaf::label("Trash"), 1)};
    return box;
}

// Three boxes deep through box contents, with a leaf at every level.
FlexBox nested() {
    FlexBox innermost;
    innermost.direction = Axis::column;
    innermost.gap = 1;
    innermost.align = CrossAlign::stretch;
    innermost.children = {leafChild(Leaf::label("deep"))};
    FlexBox middle;
    middle.justify = MainAlign::space;
    middle.children = {boxChild(innermost, 2), leafChild(Leaf::image(ImageRef::asset("a")))};
    FlexBox outer;
    outer.align = CrossAlign::end;
    outer.children = {leafChild(Leaf::label("top")), boxChild(middle, 1)};
    return outer;
}

const FlexBox& innerBox(const FlexBox& box, std::size_t index) {
    const FlexBox* inner = box.children.at(index).content.as<FlexBox>();
    EXPECT_NE(inner, nullptr);
    return *inner;
}

TEST(FlexBoxJson, ReadsAndWritesTheWorkedExample) {
    const std::string example = R"({"direction":{"row":{}},
     "gap":4,
     "padding":{"leadingMain":2,"trailingMain":2,"leadingCross":0,"trailingCross":0},
     "align":{"center":{}},
     "justify":{"start":{}},
     "children":[
       {"grow":0,"content":{"leaf":{"_0":{"image":{"_0":{"systemSymbol":{"_0":"macwindow"}},"size":24}}}}},
       {"grow":1,"content":{"leaf":{"_0":{"label":{"_0":"Trash"}}}}}]})";
    EXPECT_EQ(decodeText<FlexBox>(example), trashRow());
    EXPECT_EQ(platform::dumpCompact(toJson(trashRow())),
              R"({"align":{"center":{}},"children":[{"content":{"leaf":{"_0":{"image":{"_0":)"
              R"({"systemSymbol":{"_0":"macwindow"}},"size":24.0}}}},"grow":0.0},{"content":)"
              R"({"leaf":{"_0":{"label":{"_0":"Trash"}}}},"grow":1.0}],"direction":{"row":{}},)"
              R"("gap":4.0,"justify":{"start":{}},"padding":{"leadingCross":0.0,)"
              R"("leadingMain":2.0,"trailingCross":0.0,"trailingMain":2.0}})");
}

TEST(FlexBoxJson, ChoicesWithoutPayloadRoundTripEveryCase) {
    for (const auto axis : {Axis::row, Axis::column}) {
        EXPECT_EQ(decodeText<Axis>(platform::dumpCompact(toJson(axis))), axis);
    }
    EXPECT_EQ(platform::dumpCompact(toJson(Axis::column)), R"({"column":{}})");
    for (const auto align :
         {CrossAlign::start, CrossAlign::center, CrossAlign::end, CrossAlign::stretch}) {
        EXPECT_EQ(decodeText<CrossAlign>(platform::dumpCompact(toJson(align))), align);
    }
    EXPECT_EQ(platform::dumpCompact(toJson(CrossAlign::stretch)), R"({"stretch":{}})");
    // Other members do not count, and the value under a case is not read further.
    EXPECT_EQ(decodeText<Axis>(R"({"column":{},"diagonal":{}})"), Axis::column);
    EXPECT_EQ(decodeText<Axis>(R"({"row":{"reversed":true}})"), Axis::row);
    EXPECT_EQ(decodeText<CrossAlign>(R"({"baseline":{},"end":{}})"), CrossAlign::end);
}

TEST(FlexBoxJson, EveryChoiceNeedsExactlyOneCaseMember) {
    struct Case {
        const char* input;
        DecodingError::Kind kind;
        const char* path;
        const char* description;
    };
    const Case axisCases[] = {
        {R"({"row":{},"column":{}})", DecodingError::Kind::typeMismatch, "", kInvalidKeyCount},
        {R"({})", DecodingError::Kind::typeMismatch, "", kInvalidKeyCount},
        {R"("row")", DecodingError::Kind::typeMismatch, "", nullptr},
        {R"({"row":"x"})", DecodingError::Kind::typeMismatch, "row", nullptr},
    };
    for (const auto& c : axisCases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<Axis>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
        if (c.description) {
            EXPECT_EQ(error.debugDescription(), c.description);
            EXPECT_EQ(error.expectedType(), "Axis");
        }
    }
    const auto align = decodeFailure<CrossAlign>(R"({"start":{},"stretch":{}})");
    EXPECT_EQ(align.debugDescription(), kInvalidKeyCount);
    EXPECT_EQ(align.expectedType(), "CrossAlign");

    const auto leaf =
        decodeFailure<Leaf>(R"({"label":{"_0":"a"},"image":{"_0":{"asset":{"_0":"a"}}}})");
    EXPECT_EQ(leaf.kind(), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(leaf.debugDescription(), kInvalidKeyCount);
    EXPECT_EQ(leaf.expectedType(), "Leaf");
    EXPECT_EQ(decodeText<Leaf>(R"({"label":{"_0":"a"},"text":{"_0":"b"}})"), Leaf::label("a"));

    const auto content = decodeFailure<FlexContent>(R"({"box":{},"leaf":{}})");
    EXPECT_EQ(content.debugDescription(), kInvalidKeyCount);
    EXPECT_EQ(content.expectedType(), "FlexContent");
    EXPECT_EQ(decodeText<FlexContent>(R"({"leaf":{"_0":{"label":{"_0":"a"}}},"node":{}})"),
              FlexContent::leaf(Leaf::label("a")));

    // The coding path names the choice that failed, deep inside a box.
    const auto nestedError = decodeFailure<FlexBox>(
        R"({"direction":{"row":{}},"gap":0,"align":{"start":{}},"justify":{"start":{}},)"
        R"("padding":{"leadingMain":0,"trailingMain":0,"leadingCross":0,"trailingCross":0},)"
        R"("children":[{"grow":0,"content":{"leaf":{"_0":{}}}}]})");
    EXPECT_EQ(nestedError.debugDescription(), kInvalidKeyCount);
    EXPECT_EQ(nestedError.codingPathText(), "children[0].content.leaf._0");
}

TEST(FlexBoxJson, ImageSizeIsTheOnlyOptionalMember) {
    for (const char* text : {R"({"image":{"_0":{"asset":{"_0":"a"}}}})",
                             R"({"image":{"_0":{"asset":{"_0":"a"}},"size":null}})"}) {
        SCOPED_TRACE(text);
        const auto leaf = decodeText<Leaf>(text);
        EXPECT_EQ(leaf, Leaf::image(ImageRef::asset("a")));
        EXPECT_EQ(platform::dumpCompact(toJson(leaf)), R"({"image":{"_0":{"asset":{"_0":"a"}}}})");
    }
    const auto zero = decodeText<Leaf>(R"({"image":{"_0":{"asset":{"_0":"a"}},"size":0}})");
    EXPECT_EQ(zero.as<Leaf::Image>()->size, 0.0);
    EXPECT_EQ(platform::dumpCompact(toJson(zero)),
              R"({"image":{"_0":{"asset":{"_0":"a"}},"size":0.0}})");
    // Absent and zero are different sizes.
    EXPECT_NE(zero, Leaf::image(ImageRef::asset("a")));
    EXPECT_NE(std::hash<Leaf>{}(zero), std::hash<Leaf>{}(Leaf::image(ImageRef::asset("a"))));
}

TEST(FlexBoxJson, RefusesMissingAndMistypedMembers) {
    const nlohmann::json box = toJson(trashRow());
    for (const char* key : {"direction", "gap", "padding", "align", "justify", "children"}) {
        SCOPED_TRACE(key);
        nlohmann::json without = box;
        without.erase(key);
        const auto error = decodeFailure<FlexBox>(without.dump());
        EXPECT_EQ(error.kind(), DecodingError::Kind::keyNotFound);
        EXPECT_EQ(error.codingPathText(), key);
    }

    struct Case {
        const char* input;
        DecodingError::Kind kind;
        const char* path;
    };
    const Case leafCases[] = {
        {R"({"label":{}})", DecodingError::Kind::keyNotFound, "label._0"},
        {R"({"label":{"_0":5}})", DecodingError::Kind::typeMismatch, "label._0"},
        {R"({"liveView":{"factoryKey":"clock"}})", DecodingError::Kind::keyNotFound,
         "liveView.fallback"},
        {R"({"liveView":{"fallback":{}}})", DecodingError::Kind::keyNotFound,
         "liveView.factoryKey"},
        {R"({"image":{"size":3}})", DecodingError::Kind::keyNotFound, "image._0"},
        {R"({"image":{"_0":{"asset":{"_0":"a"}},"size":"3"}})", DecodingError::Kind::typeMismatch,
         "image.size"},
    };
    for (const auto& c : leafCases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<Leaf>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
    }

    const Case otherCases[] = {
        {R"({"content":{"leaf":{"_0":{"label":{"_0":"a"}}}}})", DecodingError::Kind::keyNotFound,
         "grow"},
        {R"({"grow":1})", DecodingError::Kind::keyNotFound, "content"},
        {R"({"grow":1,"content":{"box":{}}})", DecodingError::Kind::keyNotFound, "content.box._0"},
    };
    for (const auto& c : otherCases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<FlexChild>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
    }
    const auto padding =
        decodeFailure<FlexPadding>(R"({"leadingMain":0,"trailingMain":0,"leadingCross":0})");
    EXPECT_EQ(padding.kind(), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(padding.codingPathText(), "trailingCross");
}

TEST(FlexBoxJson, ExtraMembersAreIgnoredAndNeverWritten) {
    nlohmann::json extended = toJson(trashRow());
    extended["wrap"] = true;
    extended["padding"]["top"] = 3;
    const auto box = decodeText<FlexBox>(extended.dump());
    EXPECT_EQ(box, trashRow());
    const nlohmann::json written = toJson(box);
    EXPECT_EQ(written.size(), 6U);
    EXPECT_FALSE(written.contains("wrap"));
    EXPECT_EQ(written.at("padding").size(), 4U);
}

TEST(FlexBoxJson, EmptyAndNegativeValuesAreKept) {
    const FlexBox empty;
    const nlohmann::json written = toJson(empty);
    EXPECT_EQ(written.at("children"), nlohmann::json::array());
    EXPECT_EQ(decodeText<FlexBox>(written.dump()), empty);

    FlexBox negative;
    negative.gap = -4;
    negative.padding = FlexPadding{-1, -2, -3, -4};
    negative.children = {leafChild(Leaf::label(""), -1.5),
                         leafChild(Leaf::image(ImageRef::asset(""), -8))};
    const auto read = decodeText<FlexBox>(platform::dumpCompact(toJson(negative)));
    EXPECT_EQ(read, negative);
    EXPECT_EQ(read.padding.trailingCross, -4);
    EXPECT_EQ(read.children.at(0).grow, -1.5);
}

TEST(FlexBox, SignedZerosAreEqualAndHashAlike) {
    const auto hashOf = [](const FlexBox& box) { return std::hash<FlexBox>{}(box); };
    FlexBox zero = trashRow();
    zero.gap = 0.0;
    zero.padding.leadingCross = 0.0;
    zero.children.at(0).grow = 0.0;
    zero.children.at(0).content = FlexContent::leaf(Leaf::image(ImageRef::asset("a"), 0.0));
    FlexBox negative = zero;
    negative.gap = -0.0;
    negative.padding.leadingCross = -0.0;
    negative.children.at(0).grow = -0.0;
    negative.children.at(0).content = FlexContent::leaf(Leaf::image(ImageRef::asset("a"), -0.0));
    EXPECT_EQ(zero, negative);
    EXPECT_EQ(hashOf(zero), hashOf(negative));
}

TEST(FlexBox, EveryFieldTakesPartInEqualityAndHashing) {
    const auto hashOf = [](const FlexBox& box) { return std::hash<FlexBox>{}(box); };
    const FlexBox base = trashRow();
    std::vector<FlexBox> changed(9, base);
    changed[0].direction = Axis::column;
    changed[1].gap = 5;
    changed[2].padding.trailingMain = 3;
    changed[3].align = CrossAlign::stretch;
    changed[4].justify = MainAlign::end;
    changed[5].children.pop_back();
    changed[6].children.at(1).grow = 2;
    changed[7].children.at(1).content = FlexContent::leaf(Leaf::label("Bin"));
    // Same children, other order.
    std::swap(changed[8].children.at(0), changed[8].children.at(1));
    for (std::size_t i = 0; i < changed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(changed[i], base);
        EXPECT_NE(hashOf(changed[i]), hashOf(base));
    }
}

TEST(FlexBox, ContentsAndLeavesCompareByCaseAndPayload) {
    RenderAttributes clockFace;
    clockFace.label = "12:00";
    const FlexContent all[] = {
        FlexContent::leaf(Leaf::label("a")),
        FlexContent::leaf(Leaf::label("b")),
        FlexContent::leaf(Leaf::image(ImageRef::asset("a"))),
        FlexContent::leaf(Leaf::image(ImageRef::asset("a"), 16)),
        FlexContent::leaf(Leaf::liveView("clock", clockFace)),
        FlexContent::leaf(Leaf::liveView("clock", RenderAttributes{})),
        FlexContent::leaf(Leaf::liveView("calendar", clockFace)),
        FlexContent::box(FlexBox{}),
        FlexContent::box(trashRow()),
    };
    std::unordered_set<std::size_t> hashes;
    for (std::size_t i = 0; i < std::size(all); ++i) {
        hashes.insert(std::hash<FlexContent>{}(all[i]));
        for (std::size_t j = 0; j < std::size(all); ++j) {
            EXPECT_EQ(all[i] == all[j], i == j) << i << " vs " << j;
        }
    }
    EXPECT_EQ(hashes.size(), std::size(all));
    // Separately made contents with equal payloads are equal.
    EXPECT_EQ(FlexContent::box(trashRow()), FlexContent::box(trashRow()));
    EXPECT_EQ(FlexContent(), FlexContent::box(FlexBox{}));
}

TEST(FlexBox, ALiveViewLeafRoundTripsWithItsFallback) {
    RenderAttributes fallback;
    fallback.label = "12:00";
    fallback.dim = true;
    const auto leaf = Leaf::liveView("clock", fallback);
    const std::string text = platform::dumpCompact(toJson(leaf));
    EXPECT_EQ(text, R"({"liveView":{"factoryKey":"clock","fallback":{"badges":[],"dim":true,)"
                    R"("grayscale":false,"label":"12:00","labelRotation":0.0,"opacity":1.0}}})");
    EXPECT_EQ(decodeText<Leaf>(text), leaf);
}

TEST(FlexBox, ANestedTreeRoundTripsAndCopiesAsAnIndependentValue) {
    const FlexBox original = nested();
    const std::string text = platform::dumpCompact(toJson(original));
    const auto read = decodeText<FlexBox>(text);
    EXPECT_EQ(read, original);
    EXPECT_EQ(platform::dumpCompact(toJson(read)), text);
    EXPECT_EQ(
        innerBox(innerBox(read, 1), 0).children.at(0).content.as<Leaf>()->as<Leaf::Label>()->text,
        "deep");

    // Change the copy's innermost gap by rebuilding the path down to it.
    FlexBox copy = original;
    FlexBox middle = innerBox(copy, 1);
    FlexBox innermost = innerBox(middle, 0);
    innermost.gap = 9;
    middle.children.at(0).content = FlexContent::box(innermost);
    copy.children.at(1).content = FlexContent::box(middle);

    EXPECT_EQ(innerBox(innerBox(copy, 1), 0).gap, 9);
    EXPECT_EQ(innerBox(innerBox(original, 1), 0).gap, 1);
    EXPECT_EQ(original, nested());
    EXPECT_NE(copy, original);
    EXPECT_NE(std::hash<FlexBox>{}(copy), std::hash<FlexBox>{}(original));
}

TEST(FlexBoxJson, WritingANonFiniteNumberFailsAtItsPath) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    FlexBox badInnerGap = nested();
    {
        FlexBox middle = innerBox(badInnerGap, 1);
        FlexBox innermost = innerBox(middle, 0);
        innermost.gap = nan;
        middle.children.at(0).content = FlexContent::box(innermost);
        badInnerGap.children.at(1).content = FlexContent::box(middle);
    }
    FlexBox badSize = trashRow();
    badSize.children.at(0).content = FlexContent::leaf(Leaf::image(ImageRef::asset("a"), inf));
    FlexBox badPadding = trashRow();
    badPadding.padding.leadingCross = -inf;
    FlexBox badGrow = trashRow();
    badGrow.children.at(1).grow = nan;
    RenderAttributes badFallback;
    badFallback.opacity = nan;
    FlexBox badLive;
    badLive.children = {leafChild(Leaf::liveView("clock", badFallback))};
    const std::pair<FlexBox, const char*> cases[] = {
        {badInnerGap, "children[1].content.box._0.children[0].content.box._0.gap"},
        {badSize, "children[0].content.leaf._0.image.size"},
        {badPadding, "padding.leadingCross"},
        {badGrow, "children[1].grow"},
        {badLive, "children[0].content.leaf._0.liveView.fallback.opacity"},
    };
    for (const auto& [box, path] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(test_support::encodingFailurePath(box), path);
    }
}

} // namespace
} // namespace vorlane
