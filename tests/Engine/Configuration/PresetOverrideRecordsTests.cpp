// The four saved override records: their exact JSON objects, the members a reader insists on,
// and order-sensitive equality.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Configuration/PresetOverrideRecords.h"
#include "Platform/Json/DecodingError.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

const CodableColor blue{0.0, 0.0, 1.0, 0.5};

// One record value, its exact JSON object, and a round trip through that JSON.
struct RecordCase {
    const char* what;
    nlohmann::json written;
    const char* expected;
    std::vector<const char*> members;
    // Decodes the JSON as the record's type and says whether it equals the value written.
    std::function<bool(const nlohmann::json&)> readsBackEqual;
};

template <class Record>
RecordCase recordCase(const char* what, const Record& value, const char* expected,
                      std::vector<const char*> members) {
    return RecordCase{what, toJson(value), expected, std::move(members),
                      [value](const nlohmann::json& document) {
                          return decodeJson<Record>(platform::JsonReader(document)) == value;
                      }};
}

std::vector<RecordCase> recordCases() {
    return {
        recordCase("placement everywhere",
                   PresetOverride{ContextKey::everywhere(),
                                  "app.vorlane.launchers",
                                  {"bundle:mail"},
                                  Placement{"primary", ItemPlacement::pinned(2)}},
                   R"({"context": {}, "sourceID": "app.vorlane.launchers",
                       "identity": {"token": "bundle:mail"},
                       "placement": {"section": "primary", "placement": {"pinned": 2}}})",
                   {"context", "sourceID", "identity", "placement"}),
        recordCase(
            "placement on a monitor and Space, hint without payload",
            PresetOverride{
                ContextKey{"DP-1", "2"}, "src", {""}, Placement{"trailing", ItemPlacement::end()}},
            R"({"context": {"monitor": "DP-1", "space": "2"}, "sourceID": "src",
                       "identity": {"token": ""},
                       "placement": {"section": "trailing", "placement": "end"}})",
            {"context", "sourceID", "identity", "placement"}),
        recordCase(
            "membership with empty lists",
            MembershipOverrideRecord{ContextKey::everywhere(), "app.vorlane.documents", {}, {}},
            R"({"context": {}, "sourceID": "app.vorlane.documents",
                       "added": [], "removed": []})",
            {"context", "sourceID", "added", "removed"}),
        recordCase("membership keeps list order",
                   MembershipOverrideRecord{
                       ContextKey{std::nullopt, "S"}, "src", {{"z"}, {"a"}, {"z"}}, {{"q"}, {"b"}}},
                   R"({"context": {"space": "S"}, "sourceID": "src",
                       "added": [{"token": "z"}, {"token": "a"}, {"token": "z"}],
                       "removed": [{"token": "q"}, {"token": "b"}]})",
                   {"context", "sourceID", "added", "removed"}),
        recordCase("look",
                   PresetRenderOverride{ContextKey{"M", std::nullopt},
                                        "src",
                                        {"a"},
                                        RenderOverride{ImageRef::systemSymbol("star"), "Mail",
                                                       std::nullopt, std::nullopt, blue}},
                   R"({"context": {"monitor": "M"}, "sourceID": "src",
                       "identity": {"token": "a"},
                       "render": {"image": {"systemSymbol": {"_0": "star"}}, "label": "Mail",
                                  "background": {"red": 0.0, "green": 0.0, "blue": 1.0,
                                                 "alpha": 0.5}}})",
                   {"context", "sourceID", "identity", "render"}),
        recordCase("empty look",
                   PresetRenderOverride{ContextKey::everywhere(), "src", {"a"}, RenderOverride{}},
                   R"({"context": {}, "sourceID": "src", "identity": {"token": "a"},
                       "render": {}})",
                   {"context", "sourceID", "identity", "render"}),
        recordCase("item preferences",
                   PresetItemPreferenceRecord{ContextKey::everywhere(),
                                              "app.vorlane.folders",
                                              {"folder:/tmp"},
                                              ItemPreferenceOverride{{{"sortKey", "dateModified"},
                                                                      {"presentation", "grid"}}}},
                   R"({"context": {}, "sourceID": "app.vorlane.folders",
                       "identity": {"token": "folder:/tmp"},
                       "preference": {"values": {"sortKey": "dateModified",
                                                 "presentation": "grid"}}})",
                   {"context", "sourceID", "identity", "preference"}),
        recordCase("item preferences without any name",
                   PresetItemPreferenceRecord{ContextKey{"", ""}, "src", {"a"}, {}},
                   R"({"context": {"monitor": "", "space": ""}, "sourceID": "src",
                       "identity": {"token": "a"}, "preference": {"values": {}}})",
                   {"context", "sourceID", "identity", "preference"}),
    };
}

TEST(PresetOverrideRecords, WriteExactlyTheirFourMembersAndReadBack) {
    for (const auto& c : recordCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.written, nlohmann::json::parse(c.expected));
        EXPECT_TRUE(c.readsBackEqual(c.written));
        // Through the text form too, as a saved file carries it.
        const auto reparsed = nlohmann::json::parse(c.written.dump());
        EXPECT_TRUE(c.readsBackEqual(reparsed));
    }
}

TEST(PresetOverrideRecords, IgnoreOtherMembersAndRequireEachOfTheirOwn) {
    for (const auto& c : recordCases()) {
        SCOPED_TRACE(c.what);
        auto withExtra = c.written;
        withExtra["comment"] = {{"any", "thing"}};
        withExtra["version"] = 9;
        EXPECT_TRUE(c.readsBackEqual(withExtra));

        for (const char* member : c.members) {
            SCOPED_TRACE(member);
            auto missing = c.written;
            ASSERT_EQ(missing.erase(member), 1u);
            try {
                c.readsBackEqual(missing);
                ADD_FAILURE() << "decoded without " << member;
            } catch (const platform::DecodingError& error) {
                EXPECT_EQ(error.kind(), platform::DecodingError::Kind::keyNotFound);
                EXPECT_EQ(error.codingPathText(), member);
            }

            auto mistyped = c.written;
            mistyped[member] = true;
            try {
                c.readsBackEqual(mistyped);
                ADD_FAILURE() << "decoded with a boolean " << member;
            } catch (const platform::DecodingError& error) {
                EXPECT_EQ(error.kind(), platform::DecodingError::Kind::typeMismatch);
            }
        }
    }
}

TEST(PresetOverrideRecords, FailuresInsideNestedValuesFailTheRecord) {
    struct Bad {
        const char* what;
        const char* text;
        std::function<void(const nlohmann::json&)> decode;
    };
    const auto as = [](auto record) {
        return [](const nlohmann::json& document) {
            decodeJson<decltype(record)>(platform::JsonReader(document));
        };
    };
    const std::vector<Bad> bad{
        {"identity without token",
         R"({"context": {}, "sourceID": "s", "identity": {},
             "placement": {"section": "primary", "placement": "end"}})",
         as(PresetOverride{})},
        {"placement hint of two cases",
         R"({"context": {}, "sourceID": "s", "identity": {"token": "a"},
             "placement": {"section": "primary", "placement": {"index": 1, "pinned": 2}}})",
         as(PresetOverride{})},
        {"removed identity that is a bare string",
         R"({"context": {}, "sourceID": "s", "added": [], "removed": ["a"]})",
         as(MembershipOverrideRecord{})},
        {"context part that is a number",
         R"({"context": {"monitor": 1}, "sourceID": "s", "added": [], "removed": []})",
         as(MembershipOverrideRecord{})},
        {"image with two cases",
         R"({"context": {}, "sourceID": "s", "identity": {"token": "a"},
             "render": {"image": {"asset": {"_0": "x"}, "file": {"hash": "y"}}}})",
         as(PresetRenderOverride{})},
        {"preference without values",
         R"({"context": {}, "sourceID": "s", "identity": {"token": "a"}, "preference": {}})",
         as(PresetItemPreferenceRecord{})},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_THROW(b.decode(nlohmann::json::parse(b.text)), platform::DecodingError);
    }
}

TEST(PresetOverrideRecords, EqualityComparesListsInOrder) {
    const MembershipOverrideRecord first{ContextKey::everywhere(), "src", {{"a"}}, {{"x"}, {"y"}}};
    MembershipOverrideRecord reordered = first;
    reordered.removed = {{"y"}, {"x"}};
    EXPECT_NE(first, reordered);
    EXPECT_EQ(first,
              (MembershipOverrideRecord{ContextKey::everywhere(), "src", {{"a"}}, {{"x"}, {"y"}}}));

    // An absent scope part is not an empty one.
    PresetOverride placed{
        ContextKey::everywhere(), "src", {"a"}, Placement{"primary", ItemPlacement::start()}};
    PresetOverride emptyMonitor = placed;
    emptyMonitor.context = ContextKey{"", std::nullopt};
    EXPECT_NE(placed, emptyMonitor);
    PresetOverride otherSection = placed;
    otherSection.placement.section = "secondary";
    EXPECT_NE(placed, otherSection);
}

} // namespace
} // namespace vorlane
