// Placement hints and placements: the exact JSON forms (single-key objects for payload cases,
// bare strings for the ends) and the quoted errors of malformed hints.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Engine/Resolution/Placement.h"
#include "Platform/Json/JsonWriter.h"

#include "tests/Engine/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane {
namespace {

using test_support::decodeFailure;
using test_support::decodeText;

using platform::DecodingError;

struct RoundTrip {
    const char* input;
    ItemPlacement expected;
    const char* written;
};

TEST(ItemPlacementJson, ReadsEveryCaseAndWritesItsOwnForm) {
    const RoundTrip cases[] = {
        {R"("start")", ItemPlacement::start(), R"("start")"},
        {R"("end")", ItemPlacement::end(), R"("end")"},
        {R"({"index":3,"note":"x"})", ItemPlacement::index(3), R"({"index":3})"},
        {R"({"index":-2})", ItemPlacement::index(-2), R"({"index":-2})"},
        {R"({"pinned":0})", ItemPlacement::pinned(0), R"({"pinned":0})"},
        {R"({"after":{"token":"bundle:com.apple.TextEdit"}})",
         ItemPlacement::after(ItemIdentity{"bundle:com.apple.TextEdit"}),
         R"({"after":{"token":"bundle:com.apple.TextEdit"}})"},
        {R"({"before":{"token":"window:7","x":1},"y":2})",
         ItemPlacement::before(ItemIdentity{"window:7"}), R"({"before":{"token":"window:7"}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto placement = decodeText<ItemPlacement>(c.input);
        EXPECT_EQ(placement, c.expected);
        EXPECT_EQ(platform::dumpCompact(toJson(placement)), c.written);
        EXPECT_EQ(decodeText<ItemPlacement>(c.written), c.expected);
    }
}

TEST(ItemPlacement, CasesWithEqualPayloadsStayApart) {
    const ItemIdentity a{"a"};
    const ItemPlacement all[] = {
        ItemPlacement::index(0),  ItemPlacement::pinned(0), ItemPlacement::after(a),
        ItemPlacement::before(a), ItemPlacement::start(),   ItemPlacement::end(),
    };
    for (std::size_t i = 0; i < std::size(all); ++i) {
        for (std::size_t j = 0; j < std::size(all); ++j) {
            EXPECT_EQ(all[i] == all[j], i == j) << i << " vs " << j;
        }
    }
    EXPECT_NE(ItemPlacement::index(1), ItemPlacement::index(2));
    EXPECT_NE(ItemPlacement::after(a), ItemPlacement::after(ItemIdentity{"b"}));
    // Identities inside a placement compare as identities: canonically.
    EXPECT_EQ(ItemPlacement::after(ItemIdentity{"caf\xC3\xA9"}),
              ItemPlacement::after(ItemIdentity{"cafe\xCC\x81"}));
}

struct Failure {
    const char* input;
    DecodingError::Kind kind;
    const char* path;
    const char* description; // nullptr: the reader's own wording
};

TEST(ItemPlacementJson, RefusesMalformedHintsWithTheirErrors) {
    constexpr auto corrupted = DecodingError::Kind::dataCorrupted;
    const Failure cases[] = {
        {R"("End")", corrupted, "", "unknown no-payload placement End"},
        {R"("")", corrupted, "", "unknown no-payload placement "},
        {R"("index")", corrupted, "", "unknown no-payload placement index"},
        {R"({"index":1,"pinned":2})", corrupted, "", "a payload placement is a single-key object"},
        {R"({"after":{"token":"a"},"before":{"token":"b"}})", corrupted, "",
         "a payload placement is a single-key object"},
        {R"({})", corrupted, "", "a payload placement is a single-key object"},
        {R"({"start":{},"end":{}})", corrupted, "", "a payload placement is a single-key object"},
        {R"({"index":"3"})", DecodingError::Kind::typeMismatch, "index", nullptr},
        {R"({"index":1.5})", corrupted, "index", nullptr},
        {R"({"pinned":null})", DecodingError::Kind::valueNotFound, "pinned", nullptr},
        {R"({"after":{}})", DecodingError::Kind::keyNotFound, "after.token", nullptr},
        {R"({"before":"window:1"})", DecodingError::Kind::typeMismatch, "before", nullptr},
        {R"(3)", DecodingError::Kind::typeMismatch, "", nullptr},
        {R"(["end"])", DecodingError::Kind::typeMismatch, "", nullptr},
        {R"(null)", DecodingError::Kind::valueNotFound, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<ItemPlacement>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
        if (c.description) {
            EXPECT_EQ(error.debugDescription(), c.description);
        }
    }
}

TEST(PlacementJson, RoundTripsAndRequiresBothMembers) {
    const Placement placement{"apps", ItemPlacement::pinned(4)};
    const std::string written = platform::dumpCompact(toJson(placement));
    EXPECT_EQ(written, R"({"placement":{"pinned":4},"section":"apps"})");
    EXPECT_EQ(decodeText<Placement>(written), placement);
    EXPECT_EQ(decodeText<Placement>(R"({"section":"","placement":"start","x":0})"),
              (Placement{"", ItemPlacement::start()}));

    const Failure cases[] = {
        {R"({"placement":"end"})", DecodingError::Kind::keyNotFound, "section", nullptr},
        {R"({"section":"apps"})", DecodingError::Kind::keyNotFound, "placement", nullptr},
        {R"({"section":"apps","placement":"middle"})", DecodingError::Kind::dataCorrupted,
         "placement", "unknown no-payload placement middle"},
        {R"({"section":"apps","placement":{"index":1,"pinned":1}})",
         DecodingError::Kind::dataCorrupted, "placement",
         "a payload placement is a single-key object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto error = decodeFailure<Placement>(c.input);
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.codingPathText(), c.path);
        if (c.description) {
            EXPECT_EQ(error.debugDescription(), c.description);
        }
    }
}

TEST(Placement, ComparesSectionThenHint) {
    EXPECT_EQ((Placement{"a", ItemPlacement::end()}), (Placement{"a", ItemPlacement::end()}));
    EXPECT_NE((Placement{"a", ItemPlacement::end()}), (Placement{"b", ItemPlacement::end()}));
    EXPECT_NE((Placement{"a", ItemPlacement::end()}), (Placement{"a", ItemPlacement::start()}));
}

} // namespace
} // namespace vorlane
