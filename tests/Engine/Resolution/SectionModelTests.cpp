// Section layouts and the main-axis justification they carry: JSON forms, the quoted case
// error, and element-by-element equality.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Layout/MainAlign.h"
#include "Engine/Resolution/SectionModel.h"
#include "Engine/Resolution/SectionOrderBagKeys.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane {
namespace {

using test_support::decodeFailure;
using test_support::decodeText;

using platform::DecodingError;

// The same literal serves as the expected output and as the input, so a spelling changed in both
// the writer and the reader still fails here, which a plain round trip would let through.
TEST(MainAlignJson, EachCaseIsAnObjectNamedAfterIt) {
    const std::pair<MainAlign, const char*> cases[] = {
        {MainAlign::start, R"({"start":{}})"},
        {MainAlign::center, R"({"center":{}})"},
        {MainAlign::end, R"({"end":{}})"},
        {MainAlign::space, R"({"space":{}})"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(platform::dumpCompact(toJson(value)), text);
        EXPECT_EQ(decodeText<MainAlign>(text), value);
    }
    // Members that name no case neither count nor disturb.
    EXPECT_EQ(decodeText<MainAlign>(R"({"spaced":{},"end":{"x":1}})"), MainAlign::end);
}

// Recognised cases are what is counted. The three texts give a count of zero, two and zero:
// "spaced" names no case, so it fails with the same message as the empty object.
TEST(MainAlignJson, RefusesAnythingButExactlyOneCase) {
    for (const char* text : {R"({})", R"({"start":{},"end":{}})", R"({"spaced":{}})"}) {
        SCOPED_TRACE(text);
        const auto error = decodeFailure<MainAlign>(text);
        EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
        EXPECT_EQ(error.expectedType(), "MainAlign");
        EXPECT_EQ(error.debugDescription(), "Invalid number of keys found, expected one.");
    }
    // A bare string is refused as well, so the short form "center" cannot stand in for
    // {"center":{}}.
    EXPECT_EQ(decodeFailure<MainAlign>(R"("center")").kind(), DecodingError::Kind::typeMismatch);
    // Exactly one case is found here, so the count passes and the failure moves down to the
    // payload, which must be an object. The path therefore names the member.
    const auto payload = decodeFailure<MainAlign>(R"({"center":true})");
    EXPECT_EQ(payload.kind(), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(payload.codingPathText(), "center");
}

TEST(SectionModelJson, RoundTripsExactly) {
    const SectionModel model{{{"spaces", MainAlign::start}, {"apps", MainAlign::space}}, "apps"};
    const std::string written = platform::dumpCompact(toJson(model));
    // This compares text, so member order matters: "intake" comes before "sections" in the output
    // although the model is initialised with its sections first.
    EXPECT_EQ(written,
              R"({"intake":"apps","sections":[{"affinity":"spaces","justify":{"start":{}}},)"
              R"({"affinity":"apps","justify":{"space":{}}}]})");
    EXPECT_EQ(decodeText<SectionModel>(written), model);

    // No sections: the intake takes every item, and the model survives unchanged.
    const SectionModel empty{{}, "intake"};
    EXPECT_EQ(platform::dumpCompact(toJson(empty)), R"({"intake":"intake","sections":[]})");
    // The input puts the members in the other order and adds an unknown "x"; reading depends on
    // neither.
    EXPECT_EQ(decodeText<SectionModel>(R"({"sections":[],"intake":"intake","x":1})"), empty);
}

TEST(SectionModelJson, RequiresEveryMemberAndLocatesTheBadOne) {
    struct Case {
        const char* input;
        DecodingError::Kind kind;
        const char* path;
    };
    // A missing member is located by the path it would have had, so its own name ends the path.
    // Array positions count from 0: in the fourth case the first section is complete and the
    // second lacks its justification, which gives "sections[1].justify". An empty "justify" object
    // is present but holds no case, so it is a type mismatch and not a missing key.
    const Case cases[] = {
        {R"({"intake":"a"})", DecodingError::Kind::keyNotFound, "sections"},
        {R"({"sections":[]})", DecodingError::Kind::keyNotFound, "intake"},
        {R"({"sections":{},"intake":"a"})", DecodingError::Kind::typeMismatch, "sections"},
        {R"({"sections":[{"affinity":"a","justify":{"start":{}}},{"affinity":"b"}],"intake":"a"})",
         DecodingError::Kind::keyNotFound, "sections[1].justify"},
        {R"({"sections":[{"justify":{"end":{}}}],"intake":"a"})", DecodingError::Kind::keyNotFound,
         "sections[0].affinity"},
        {R"({"sections":[{"affinity":"a","justify":{}}],"intake":"a"})",
         DecodingError::Kind::typeMismatch, "sections[0].justify"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<SectionModel>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
    }
}

// The unequal pairs differ in one respect at a time: the order of the sections, their number, the
// intake, and finally the justification of a section whose affinity stays the same.
TEST(SectionModel, ComparesSectionsInOrderThenIntake) {
    const SectionSpec a{"a", MainAlign::start};
    const SectionSpec b{"b", MainAlign::start};
    EXPECT_EQ((SectionModel{{a, b}, "a"}), (SectionModel{{a, b}, "a"}));
    EXPECT_NE((SectionModel{{a, b}, "a"}), (SectionModel{{b, a}, "a"}));
    EXPECT_NE((SectionModel{{a, b}, "a"}), (SectionModel{{a}, "a"}));
    EXPECT_NE((SectionModel{{a, b}, "a"}), (SectionModel{{a, b}, "b"}));
    EXPECT_NE((SectionModel{{a}, "a"}), (SectionModel{{SectionSpec{"a", MainAlign::end}}, "a"}));
}

// The expected names are written out as literals, so changing the value of a constant fails here
// even when the code that uses it still compiles.
TEST(SectionOrderBagKeys, NameTheStoredKeys) {
    EXPECT_EQ(SectionOrderBagKeys::sectionOrder, "sectionOrder");
    EXPECT_EQ(SectionOrderBagKeys::protectedSections, "protectedSections");
}

} // namespace
} // namespace vorlane
