// Routing placed items into sections and ordering each section by placement.
#include "Engine/Resolution/FlexLayoutManager.h"

#include "Engine/Resolution/SectionPinReconciliation.h"

#include "tests/Support/Noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// An item whose identity token is its identifier.
PlacedItem placed(std::string id, ItemPlacement placement, std::int64_t rank,
                  std::string section = "main") {
    PlacedItem item(id, Placement{section, std::move(placement)}, section, ItemIdentity{id}, {});
    item.registrationRank = rank;
    return item;
}

SectionModel model(std::vector<std::string> affinities, std::string intake) {
    SectionModel result;
    for (auto& affinity : affinities) {
        result.sections.push_back(SectionSpec{std::move(affinity), MainAlign::start});
    }
    result.intake = std::move(intake);
    return result;
}

std::string layout(const std::vector<PlacedItem>& items, const SectionModel& sections) {
    std::string text;
    for (const auto& slot : FlexLayoutManager().resolve(items, sections)) {
        text += (text.empty() ? "" : " ") + slot.id + "@" + slot.section + ":" +
                std::to_string(slot.position);
    }
    return text;
}

TEST(FlexLayoutManager, OrdersASectionByPlacement) {
    struct Case {
        const char* name;
        std::vector<PlacedItem> items;
        const char* expected;
    };
    const SectionModel one = model({"main"}, "main");
    const std::vector<Case> cases{
        {"starts, indexed, ends, a pin and a relative",
         {placed("S", ItemPlacement::start(), 2), placed("I1", ItemPlacement::index(5), 1),
          placed("I2", ItemPlacement::index(2), 3), placed("E", ItemPlacement::end(), 0),
          placed("P", ItemPlacement::pinned(0), 4),
          placed("A", ItemPlacement::after(ItemIdentity{"I1"}), 5)},
         "P@main:0 S@main:1 I2@main:2 I1@main:3 A@main:4 E@main:5"},
        {"starts before a negative index and ends after a large one",
         {placed("I", ItemPlacement::index(-4), 0), placed("E", ItemPlacement::end(), 0),
          placed("J", ItemPlacement::index(900), 0), placed("S", ItemPlacement::start(), 9)},
         "S@main:0 I@main:1 J@main:2 E@main:3"},
        {"two pins to one position",
         {placed("B1", ItemPlacement::end(), 0), placed("B2", ItemPlacement::end(), 1),
          placed("B3", ItemPlacement::end(), 2), placed("Q", ItemPlacement::pinned(1), 8),
          placed("P", ItemPlacement::pinned(1), 7)},
         "B1@main:0 P@main:1 Q@main:2 B2@main:3 B3@main:4"},
        {"pins beyond the end fall back below it",
         {placed("B1", ItemPlacement::end(), 0), placed("B2", ItemPlacement::end(), 1),
          placed("P", ItemPlacement::pinned(99), 2), placed("Q", ItemPlacement::pinned(99), 3)},
         "B1@main:0 B2@main:1 Q@main:2 P@main:3"},
        {"relatives after one anchor stack up behind it, before keeps order",
         {placed("X", ItemPlacement::end(), 0),
          placed("A", ItemPlacement::after(ItemIdentity{"X"}), 1),
          placed("B", ItemPlacement::after(ItemIdentity{"X"}), 2),
          placed("C", ItemPlacement::before(ItemIdentity{"X"}), 3),
          placed("D", ItemPlacement::before(ItemIdentity{"X"}), 4)},
         "C@main:0 D@main:1 X@main:2 B@main:3 A@main:4"},
        {"an anchor inserted earlier is found, one inserted later is not",
         {placed("X", ItemPlacement::end(), 0),
          placed("A", ItemPlacement::after(ItemIdentity{"X"}), 1),
          placed("B", ItemPlacement::after(ItemIdentity{"A"}), 2),
          placed("C", ItemPlacement::after(ItemIdentity{"D"}), 3),
          placed("D", ItemPlacement::after(ItemIdentity{"X"}), 4)},
         "X@main:0 D@main:1 A@main:2 B@main:3 C@main:4"},
        {"equal ranks order by identifier",
         {placed("b", ItemPlacement::start(), 1), placed("a", ItemPlacement::start(), 1)},
         "a@main:0 b@main:1"},
        {"a relative in an empty section goes to the end",
         {placed("A", ItemPlacement::before(ItemIdentity{"nobody"}), 0)},
         "A@main:0"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(layout(test.items, one), test.expected) << test.name;
    }
}

TEST(FlexLayoutManager, RoutesItemsToDeclaredSectionsOrTheIntake) {
    const SectionModel sections = model({"launchers", "primary"}, "primary");
    const std::vector<PlacedItem> items{
        placed("p", ItemPlacement::end(), 0, "primary"),
        placed("stray", ItemPlacement::start(), 1, "widgets"),
        placed("l", ItemPlacement::end(), 2, "launchers"),
    };
    EXPECT_EQ(layout(items, sections), "l@launchers:0 stray@primary:0 p@primary:1");

    // With no declared sections everything goes to an intake that is not declared.
    EXPECT_EQ(layout(items, model({}, "primary")), "");
    // An intake that is not declared drops the items routed there.
    EXPECT_EQ(layout(items, model({"launchers"}, "primary")), "l@launchers:0");
}

TEST(FlexLayoutManager, AnAnchorInAnotherSectionSendsTheItemToTheEndOfItsOwn) {
    const SectionModel sections = model({"left", "right"}, "left");
    const std::vector<PlacedItem> items{
        placed("X", ItemPlacement::end(), 0, "left"),
        placed("R1", ItemPlacement::end(), 1, "right"),
        placed("A", ItemPlacement::after(ItemIdentity{"X"}), 2, "right"),
        placed("R2", ItemPlacement::end(), 3, "right"),
    };
    EXPECT_EQ(layout(items, sections), "X@left:0 R1@right:0 R2@right:1 A@right:2");
}

TEST(FlexLayoutManager, ARepeatedAffinityIsLaidOutOnce) {
    const SectionModel sections = model({"main", "main"}, "main");
    EXPECT_EQ(layout({placed("a", ItemPlacement::end(), 0)}, sections), "a@main:0");
}

// A bar whose items are pinned where the user dropped them: the drawn order is pinned through
// the reconciliation, and the next resolution must draw exactly that order again.
class PinnedBar {
public:
    PinnedBar(SectionModel sections, std::vector<PlacedItem> items)
        : sections_(std::move(sections)), items_(std::move(items)) {}

    // The items as drawn, section by section: "a b | c d".
    std::string drawn() {
        std::string text;
        std::string section;
        for (const auto& slot : FlexLayoutManager().resolve(items_, sections_)) {
            if (!text.empty()) {
                text += slot.section == section ? " " : " | ";
            }
            section = slot.section;
            text += slot.id;
        }
        return text;
    }

    // Moves `id` to `position` within its section of the drawn order, then pins every item
    // where it now stands.
    void drop(const std::string& id, std::size_t position) {
        std::vector<RenderedItem> order;
        for (const auto& slot : FlexLayoutManager().resolve(items_, sections_)) {
            order.push_back({ItemIdentity{slot.id}, slot.section});
        }
        const auto moved = std::ranges::find(order, ItemIdentity{id}, &RenderedItem::identity);
        const RenderedItem item = *moved;
        order.erase(moved);
        auto sectionStart = std::ranges::find(order, item.section, &RenderedItem::section);
        order.insert(sectionStart + static_cast<std::ptrdiff_t>(position), item);
        const auto pins = SectionPinReconciliation::reconciled(order);
        for (auto& placed : items_) {
            placed.placement.placement = ItemPlacement::pinned(pins.at(placed.identity));
        }
    }

private:
    SectionModel sections_;
    std::vector<PlacedItem> items_;
};

TEST(FlexLayoutManager, DroppedItemsKeepTheirOrderInEverySection) {
    PinnedBar bar(model({"launchers", "primary", "widgets"}, "primary"),
                  {placed("l1", ItemPlacement::end(), 0, "launchers"),
                   placed("l2", ItemPlacement::end(), 1, "launchers"),
                   placed("p1", ItemPlacement::end(), 2, "primary"),
                   placed("p2", ItemPlacement::end(), 3, "primary"),
                   placed("p3", ItemPlacement::end(), 4, "primary"),
                   placed("w1", ItemPlacement::end(), 5, "widgets"),
                   placed("w2", ItemPlacement::end(), 6, "widgets")});
    ASSERT_EQ(bar.drawn(), "l1 l2 | p1 p2 p3 | w1 w2");

    // Drop X (p3) first in its section, then Y (p2) right after it.
    bar.drop("p3", 0);
    EXPECT_EQ(bar.drawn(), "l1 l2 | p3 p1 p2 | w1 w2");
    bar.drop("p2", 1);
    EXPECT_EQ(bar.drawn(), "l1 l2 | p3 p2 p1 | w1 w2");
    // A drop in the last section leaves the earlier ones alone.
    bar.drop("w2", 0);
    EXPECT_EQ(bar.drawn(), "l1 l2 | p3 p2 p1 | w2 w1");
    bar.drop("l2", 0);
    EXPECT_EQ(bar.drawn(), "l2 l1 | p3 p2 p1 | w2 w1");
}

TEST(FlexLayoutManager, EveryRoutedItemGetsOneSlotAndSectionsCountFromZero) {
    // Mixed placements, ranks, sections (declared or not) and anchors, drawn from noise.
    const auto bytes = test_support::noise(6000, 103);
    std::size_t next = 0;
    const auto draw = [&] { return static_cast<int>(bytes[next++ % bytes.size()]); };
    const std::vector<std::string> sectionNames{"a", "b", "c", "undeclared"};
    for (int round = 0; round < 40; ++round) {
        const SectionModel sections = model({"a", "b", "c"}, round % 2 ? "b" : "nowhere");
        std::vector<PlacedItem> items;
        const int count = 1 + draw() % 30;
        for (int i = 0; i < count; ++i) {
            const std::string anchor = "i" + std::to_string(draw() % (count + 3));
            ItemPlacement placement = ItemPlacement::end();
            switch (draw() % 6) {
            case 0:
                placement = ItemPlacement::index(draw() % 7 - 3);
                break;
            case 1:
                placement = ItemPlacement::after(ItemIdentity{anchor});
                break;
            case 2:
                placement = ItemPlacement::before(ItemIdentity{anchor});
                break;
            case 3:
                placement = ItemPlacement::pinned(draw() % 12 - 2);
                break;
            case 4:
                placement = ItemPlacement::start();
                break;
            default:
                break;
            }
            items.push_back(placed("i" + std::to_string(i), placement, draw() % 4,
                                   sectionNames[static_cast<std::size_t>(draw() % 4)]));
        }
        std::map<std::string, std::set<std::int64_t>> positions;
        std::set<std::string> seen;
        for (const auto& slot : FlexLayoutManager().resolve(items, sections)) {
            EXPECT_TRUE(seen.insert(slot.id).second) << slot.id << " twice";
            EXPECT_TRUE(positions[slot.section].insert(slot.position).second);
        }
        std::size_t routed = 0;
        for (const auto& item : items) {
            const std::string& wanted = item.placement.section;
            const bool declared = wanted == "a" || wanted == "b" || wanted == "c";
            routed += declared || sections.intake == "b" ? 1 : 0;
        }
        EXPECT_EQ(seen.size(), routed) << "round " << round;
        for (const auto& [section, taken] : positions) {
            EXPECT_EQ(*taken.begin(), 0) << section;
            EXPECT_EQ(*taken.rbegin(), static_cast<std::int64_t>(taken.size()) - 1) << section;
        }
    }
}

} // namespace
} // namespace vorlane
