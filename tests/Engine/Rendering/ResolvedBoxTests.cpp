// Resolved boxes: the JSON forms with their optional members and refusals, equality and hashing
// (signed zeros, absent against untreated treatments), and the fallback image leaf.
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"
#include "tests/Engine/Layout/FlexTestSupport.h"
#include "tests/Engine/Rendering/ColourTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace vorlane {
namespace {

using platform::DecodingError;
using test_support::decodeFailure;
using test_support::decodeText;
using test_support::encodingFailurePath;

using test_support::kRed;
const CodableColor kHalfBlue{0, 0, 1, 0.5};

using test_support::leafChild;

FlexBox column(std::vector<FlexChild> children) {
    FlexBox box;
    box.direction = Axis::column;
    box.gap = 2;
    box.padding = FlexPadding{1, 2, 3, 4};
    box.align = CrossAlign::center;
    box.justify = MainAlign::end;
    box.children = std::move(children);
    return box;
}

CodableBadge dotBadge(std::string kind) {
    return CodableBadge({BadgeCorner::AxisEnd::end, BadgeCorner::AxisEnd::start}, true,
                        std::move(kind), CodableBadge::Value::text("3", kRed),
                        BadgeLookDeclaration(BadgeLook::dot));
}

const std::string kEmptyRow = R"({"align":{"start":{}},"children":[],"direction":{"row":{}},)"
                              R"("gap":0.0,"justify":{"start":{}},"padding":{"leadingCross":0.0,)"
                              R"("leadingMain":0.0,"trailingCross":0.0,"trailingMain":0.0}})";

TEST(ResolvedBoxJson, NeutralPartsWriteOnlyTheirRequiredKeys) {
    EXPECT_EQ(platform::dumpCompact(toJson(BoxDecoration{})), R"({"badges":[],"opacity":1.0})");
    EXPECT_EQ(platform::dumpCompact(toJson(ResolvedBox{})),
              R"({"box":)" + kEmptyRow + R"(,"decoration":{"badges":[],"opacity":1.0}})");
    EXPECT_EQ(decodeText<ResolvedBox>(R"({"box":)" + kEmptyRow +
                                      R"(,"decoration":{"badges":[],"opacity":1},)"
                                      R"("imageTreatment":null,"labelTreatment":null,"x":1})"),
              ResolvedBox{});
}

TEST(ResolvedBoxJson, EveryFieldRoundTrips) {
    ResolvedBox full;
    full.box = column(
        {leafChild(Leaf::image(ImageRef::asset("a"), 24)), leafChild(Leaf::label("Mail"), 1)});
    full.decoration.restFill = kRed;
    full.decoration.background = kRed;
    full.decoration.hoverFill = kHalfBlue;
    full.decoration.foreground = CodableColor{2, -1, 0.25, 1};
    full.decoration.opacity = 1.5;
    full.decoration.badges = {dotBadge("count"), dotBadge("")};
    full.decoration.border = CodableBorder{kHalfBlue, -3};
    full.decoration.meter = CodableMeter(0.25, kRed);
    full.imageTreatment = ImageTreatment{kHalfBlue, true, false};
    full.labelTreatment = LabelTreatment{-90};

    const std::string text = platform::dumpCompact(toJson(full));
    EXPECT_EQ(decodeText<ResolvedBox>(text), full);

    ImageTreatment untinted{std::nullopt, false, true};
    EXPECT_EQ(platform::dumpCompact(toJson(untinted)), R"({"dim":true,"grayscale":false})");
    EXPECT_EQ(platform::dumpCompact(toJson(LabelTreatment{45})), R"({"rotation":45.0})");
    EXPECT_EQ(decodeText<ImageTreatment>(R"({"tint":null,"grayscale":false,"dim":true})"),
              untinted);
}

TEST(ResolvedBoxJson, RefusesMissingRequiredAndMistypedMembers) {
    struct Case {
        std::string input;
        DecodingError::Kind kind;
        std::string path;
    };
    const std::string decoration = R"("decoration":{"badges":[],"opacity":1})";
    const Case cases[] = {
        {"{" + decoration + "}", DecodingError::Kind::keyNotFound, "box"},
        {R"({"box":)" + kEmptyRow + "}", DecodingError::Kind::keyNotFound, "decoration"},
        {R"({"box":)" + kEmptyRow + R"(,"decoration":{"opacity":1}})",
         DecodingError::Kind::keyNotFound, "decoration.badges"},
        {R"({"box":)" + kEmptyRow + R"(,"decoration":{"badges":[]}})",
         DecodingError::Kind::keyNotFound, "decoration.opacity"},
        {R"({"box":)" + kEmptyRow + R"(,"decoration":{"badges":[],"opacity":"1"}})",
         DecodingError::Kind::typeMismatch, "decoration.opacity"},
        {R"({"box":)" + kEmptyRow + R"(,"decoration":{"badges":[],"opacity":1,"meter":{}}})",
         DecodingError::Kind::keyNotFound, "decoration.meter.fraction"},
        {R"({"box":)" + kEmptyRow + "," + decoration + R"(,"imageTreatment":{"dim":false}})",
         DecodingError::Kind::keyNotFound, "imageTreatment.grayscale"},
        {R"({"box":)" + kEmptyRow + "," + decoration + R"(,"labelTreatment":{}})",
         DecodingError::Kind::keyNotFound, "labelTreatment.rotation"},
        {R"({"box":{"gap":0},)" + decoration + "}", DecodingError::Kind::keyNotFound,
         "box.direction"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<ResolvedBox>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
    }
}

TEST(ResolvedBoxJson, WritingANonFiniteNumberFailsAtItsPath) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ResolvedBox box;
    box.labelTreatment = LabelTreatment{nan};
    EXPECT_EQ(encodingFailurePath(box), "labelTreatment.rotation");
    box = ResolvedBox{};
    box.decoration.badges = {
        dotBadge("a"),
        CodableBadge({}, false, "b", CodableBadge::Value::text("1", {{nan, 0, 0, 1}}), {})};
    EXPECT_EQ(encodingFailurePath(box), "decoration.badges[1].value.text.tint.red");
}

TEST(ResolvedBox, SignedZerosAreEqualAndHashAlikeButTreatmentPresenceCounts) {
    ResolvedBox a;
    a.decoration.opacity = 0.0;
    a.labelTreatment = LabelTreatment{0.0};
    ResolvedBox b = a;
    b.decoration.opacity = -0.0;
    b.labelTreatment = LabelTreatment{-0.0};
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<ResolvedBox>{}(a), std::hash<ResolvedBox>{}(b));

    ResolvedBox untreated;
    ResolvedBox emptyTreatment;
    emptyTreatment.imageTreatment = ImageTreatment{};
    EXPECT_NE(untreated, emptyTreatment);
    EXPECT_NE(std::hash<ResolvedBox>{}(untreated), std::hash<ResolvedBox>{}(emptyTreatment));

    BoxDecoration withFill;
    withFill.restFill = kRed;
    BoxDecoration withBackground;
    withBackground.background = kRed;
    EXPECT_NE(withFill, withBackground);
    EXPECT_NE(std::hash<BoxDecoration>{}(withFill), std::hash<BoxDecoration>{}(withBackground));
}

TEST(ResolvedBox, FallbackImageLeafIsAddedOnlyWhereTheTreeShowsNoImage) {
    const ImageRef fallback = ImageRef::systemSymbol("app.dashed");
    ResolvedBox labelled;
    labelled.box = column({leafChild(Leaf::label("Mail"), 1)});
    labelled.decoration.opacity = 0.5;
    labelled.labelTreatment = LabelTreatment{90};

    // No image to add: unchanged.
    EXPECT_EQ(labelled.withFallbackImageLeaf(std::nullopt), labelled);

    // A label only: the image goes first, grow 0 and no size; nothing else moves.
    const ResolvedBox added = labelled.withFallbackImageLeaf(fallback);
    ResolvedBox expected = labelled;
    expected.box.children.insert(expected.box.children.begin(), leafChild(Leaf::image(fallback)));
    EXPECT_EQ(added, expected);
    ASSERT_EQ(added.box.children.size(), 2u);
    EXPECT_EQ(added.box.children[1], labelled.box.children[0]);

    // No children at all: the image is the only child.
    const ResolvedBox bare = ResolvedBox{}.withFallbackImageLeaf(fallback);
    ASSERT_EQ(bare.box.children.size(), 1u);
    EXPECT_EQ(bare.box.children[0], leafChild(Leaf::image(fallback)));

    // An image leaf two boxes down counts, so the box stays as it is.
    FlexBox inner = column({leafChild(Leaf::image(ImageRef::asset("own")))});
    FlexBox middle = column({FlexChild{0, FlexContent::box(inner)}});
    ResolvedBox nested;
    nested.box = column({leafChild(Leaf::label("x")), FlexChild{0, FlexContent::box(middle)}});
    EXPECT_EQ(nested.withFallbackImageLeaf(fallback), nested);

    // A live view is no image.
    ResolvedBox live;
    live.box = column({leafChild(Leaf::liveView("clock", {}))});
    EXPECT_EQ(live.withFallbackImageLeaf(fallback).box.children.size(), 2u);
}

} // namespace
} // namespace vorlane
