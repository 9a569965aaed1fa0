// The panel's corner set as tokens (unknown tokens passed over, fixed writing order) and the
// corner curve's strict texts.
#include "Engine/Surface/PanelCornerCurve.h"
#include "Engine/Surface/PanelCornerSet.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane {
namespace {

using test_support::decodeFailure;
using test_support::decodeText;

using platform::DecodingError;
using platform::JsonReader;

// Checks the corner set and the corner curve in both directions, from JSON text to value and back.
// The two types differ in how they treat unknown text: the set skips a token it does not know,
// while the curve refuses it. The token lookup and the curve parser are also called directly,
// where an unknown text gives nullopt instead of an exception.
TEST(PanelCornerSet, ReadsKnownTokensAndWritesThemInTableOrder) {
    const auto so = PanelCornerSet::startOuter;
    const auto si = PanelCornerSet::startInner;
    const auto eo = PanelCornerSet::endOuter;
    const auto ei = PanelCornerSet::endInner;
    const struct {
        std::string text;
        PanelCornerSet expected;
        std::string written;
    } rows[] = {
        {R"(["end-inner","rounded","start-outer"])", so | ei, R"(["start-outer","end-inner"])"},
        {R"([])", PanelCornerSet{}, R"([])"},
        {R"(["end-outer","end-outer","start-inner"])", si | eo, R"(["start-inner","end-outer"])"},
        {R"(["END-INNER","start outer",""])", PanelCornerSet{}, R"([])"},
        {R"(["end-inner","end-outer","start-inner","start-outer"])", PanelCornerSet::all,
         R"(["start-outer","start-inner","end-outer","end-inner"])"},
    };
    for (const auto& row : rows) {
        const auto set = decodeText<PanelCornerSet>(row.text);
        EXPECT_EQ(set, row.expected) << row.text;
        // The output follows the table, not the input, and a repeated token sets its bit once:
        // end-outer twice and then start-inner is written as start-inner, end-outer.
        EXPECT_EQ(platform::dumpCompact(toJson(set)), row.written) << row.text;
    }
    EXPECT_EQ(PanelCornerSet::all, so | si | eo | ei);
    EXPECT_EQ(PanelCornerSet::all.rawValue, 15);
    EXPECT_TRUE(PanelCornerSet{}.isEmpty());
    EXPECT_TRUE((so | ei).contains(ei));
    // contains asks for all the corners given: start-outer is there but start-inner is not, so the
    // answer is no.
    EXPECT_FALSE((so | ei).contains(so | si));
}

TEST(PanelCornerSet, RefusesAnythingButAnArrayOfStrings) {
    // Skipping covers unknown strings only. One element of another type fails the whole array,
    // even after a valid token, and the raw number 15 is not accepted in place of the tokens.
    for (const char* text : {R"("start-outer")", R"({"start-outer":true})", R"(["start-outer",1])",
                             R"([null])", "15"}) {
        EXPECT_THROW(decodeText<PanelCornerSet>(text), DecodingError) << text;
    }
}

TEST(PanelCornerSet, MemberForTokenIsExact) {
    EXPECT_EQ(PanelCornerSet::member("start-inner"), PanelCornerSet::startInner);
    EXPECT_EQ(PanelCornerSet::member("end-outer"), PanelCornerSet::endOuter);
    EXPECT_EQ(PanelCornerSet::member("Start-Inner"), std::nullopt);
    // "all" is a constant in code but not a token, so a text has to list the four corners.
    EXPECT_EQ(PanelCornerSet::member("all"), std::nullopt);
}

TEST(PanelCornerCurve, ReadsOnlyItsTwoTexts) {
    EXPECT_EQ(decodeText<PanelCornerCurve>(R"("circular")"), PanelCornerCurve::circular);
    EXPECT_EQ(decodeText<PanelCornerCurve>(R"("continuous")"), PanelCornerCurve::continuous);
    EXPECT_EQ(platform::dumpCompact(toJson(PanelCornerCurve::continuous)), R"("continuous")");
    try {
        decodeText<PanelCornerCurve>(R"("smooth")");
        // Without this line a read that does not throw would let the test pass unnoticed.
        ADD_FAILURE() << "an unknown curve was read";
    } catch (const DecodingError& e) {
        // A string that names no curve is corrupted data; a value that is not a string, as below,
        // is a type mismatch.
        EXPECT_EQ(e.kind(), DecodingError::Kind::dataCorrupted);
    }
    try {
        decodeText<PanelCornerCurve>("1");
        ADD_FAILURE() << "a number was read as a curve";
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.kind(), DecodingError::Kind::typeMismatch);
    }
    EXPECT_EQ(parsePanelCornerCurve("Circular"), std::nullopt);
    const std::vector<PanelCornerCurve> expected{PanelCornerCurve::circular,
                                                 PanelCornerCurve::continuous};
    EXPECT_EQ(allPanelCornerCurves(), expected);
}

} // namespace
} // namespace vorlane
