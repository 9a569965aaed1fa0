// The three shapes an item takes through one resolution: the ordered item sent to sources, the
// placed item handed to the layout manager, and the slot it answers with.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Resolution/OrderedItem.h"
#include "Engine/Resolution/PlacedItem.h"
#include "Engine/Resolution/ResolvedSlot.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"
#include "tests/Engine/JsonTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vorlane {
namespace {

using platform::DecodingError;

using test_support::decodeText;

template <class T> T throughBytes(const T& value) {
    return decodeText<T>(platform::dumpCompact(toJson(value)));
}

TEST(ItemShapeTests, OrderedItemTraitsReadAsASet) {
    const OrderedItem expected{
        "item.window.1", ItemIdentity{"window:mail:1"}, "primary", {"a", "b"}};
    const char* spellings[] = {
        R"({"id":"item.window.1","identity":{"token":"window:mail:1"},"section":"primary","traits":["a","b"]})",
        R"({"id":"item.window.1","identity":{"token":"window:mail:1"},"section":"primary","traits":["b","a"]})",
        R"({"id":"item.window.1","identity":{"token":"window:mail:1"},"section":"primary","traits":["b","a","b"],"extra":0})",
    };
    for (const char* text : spellings) {
        SCOPED_TRACE(text);
        const auto read = decodeText<OrderedItem>(text);
        EXPECT_EQ(read, expected);
        EXPECT_EQ(read.traits.size(), 2u);
    }
    EXPECT_EQ(throughBytes(expected), expected);
    const OrderedItem bare{"x", ItemIdentity{"t"}, "widgets", {}};
    EXPECT_EQ(platform::dumpCompact(toJson(bare)),
              R"({"id":"x","identity":{"token":"t"},"section":"widgets","traits":[]})");
    EXPECT_EQ(throughBytes(bare), bare);
    EXPECT_NE(bare, (OrderedItem{"x", ItemIdentity{"t"}, "widgets", {"a"}}));
    EXPECT_NE(bare, (OrderedItem{"x", ItemIdentity{"u"}, "widgets", {}}));
}

TEST(ItemShapeTests, ResolvedSlotRoundTrip) {
    const ResolvedSlot slots[] = {
        {"a", "primary", 0}, {"", "spaces.after", -3}, {"b", "widgets", 9007199254740993}};
    for (const auto& slot : slots) {
        EXPECT_EQ(throughBytes(slot), slot) << slot.id;
    }
    EXPECT_EQ(platform::dumpCompact(toJson(slots[0])),
              R"({"id":"a","position":0,"section":"primary"})");
    EXPECT_NE(slots[0], (ResolvedSlot{"a", "primary", 1}));
}

TEST(ItemShapeTests, RefusedReads) {
    struct RefusedCase {
        const char* name;
        std::function<void()> read;
        DecodingError::Kind kind;
        const char* path;
    };
    const RefusedCase cases[] = {
        {"ordered item without traits",
         [] { decodeText<OrderedItem>(R"({"id":"x","identity":{"token":"t"},"section":"s"})"); },
         DecodingError::Kind::keyNotFound, "traits"},
        {"ordered item with a trait of another type",
         [] {
             decodeText<OrderedItem>(
                 R"({"id":"x","identity":{"token":"t"},"section":"s","traits":["a",1]})");
         },
         DecodingError::Kind::typeMismatch, "traits[1]"},
        {"ordered item identity as a string",
         [] { decodeText<OrderedItem>(R"({"id":"x","identity":"t","section":"s","traits":[]})"); },
         DecodingError::Kind::typeMismatch, "identity"},
        {"ordered item without id",
         [] { decodeText<OrderedItem>(R"({"identity":{"token":"t"},"section":"s","traits":[]})"); },
         DecodingError::Kind::keyNotFound, "id"},
        {"slot without position",
         [] { decodeText<ResolvedSlot>(R"({"id":"a","section":"primary"})"); },
         DecodingError::Kind::keyNotFound, "position"},
        {"slot with a fractional position",
         [] { decodeText<ResolvedSlot>(R"({"id":"a","section":"primary","position":1.5})"); },
         DecodingError::Kind::dataCorrupted, "position"},
        {"slot with a text position",
         [] { decodeText<ResolvedSlot>(R"({"id":"a","section":"primary","position":"1"})"); },
         DecodingError::Kind::typeMismatch, "position"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            ADD_FAILURE() << "read succeeded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << error.what();
            EXPECT_EQ(error.codingPathText(), c.path) << error.what();
        }
    }
}

TEST(ItemShapeTests, PlacedItemEqualityCoversEveryField) {
    const PlacedItem base{"a",
                          Placement{"primary", ItemPlacement::index(1)},
                          "primary",
                          ItemIdentity{"app:mail"},
                          {"activate", "accept-drop"}};
    EXPECT_EQ(base.registrationRank, 0);
    EXPECT_EQ(base, (PlacedItem{"a",
                                Placement{"primary", ItemPlacement::index(1)},
                                "primary",
                                ItemIdentity{"app:mail"},
                                {"accept-drop", "activate"}}));

    struct Variation {
        const char* name;
        std::function<void(PlacedItem&)> change;
    };
    const Variation variations[] = {
        {"id", [](PlacedItem& p) { p.id = "b"; }},
        {"placement section", [](PlacedItem& p) { p.placement.section = "widgets"; }},
        {"placement hint", [](PlacedItem& p) { p.placement.placement = ItemPlacement::pinned(1); }},
        {"section", [](PlacedItem& p) { p.section = "widgets"; }},
        {"identity", [](PlacedItem& p) { p.identity = ItemIdentity{"app:term"}; }},
        {"capability keys", [](PlacedItem& p) { p.capabilityKeys.erase("activate"); }},
        {"registration rank", [](PlacedItem& p) { p.registrationRank = 1; }},
    };
    for (const auto& v : variations) {
        PlacedItem changed = base;
        v.change(changed);
        EXPECT_NE(changed, base) << v.name;
    }
}

} // namespace
} // namespace vorlane
