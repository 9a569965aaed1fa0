// Assembling an item's context menu: which contributions are asked, the capability rows, and
// the one order of sections, orders, titles and arrival.
#include "Engine/Commands/ContextMenuBuilder.h"
#include "Engine/Commands/MenuContributionApplication.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// The command is derived from the title: "Pin" runs "app.vorlane.Pin". Rows with equal titles
// therefore have equal actions, and the separator flag can be used to tell them apart.
MenuEntry row(std::string title, MenuSection section, std::int64_t order, bool separator = false) {
    return MenuEntry{title, MenuAction::command("app.vorlane." + title), section, order, separator};
}

// The row expected for a capability key: in the primary section and without a separator, with the
// title and order its key is given.
MenuEntry capabilityRow(std::string key, std::string title, std::int64_t order) {
    return MenuEntry{std::move(title), MenuAction::capability(std::move(key)), MenuSection::primary,
                     order, false};
}

// Answers the builder's two questions, title and order, from one table. A key missing from the
// table throws from at(), so each case may use only keys listed there, save those the builder does
// not ask about.
std::vector<MenuEntry>
build(const std::vector<std::string>& keys,
      const std::map<std::string, std::pair<std::string, std::int64_t>>& looks,
      std::vector<MenuEntry> contributed) {
    return ContextMenuBuilder::build(
        keys, [&looks](const std::string& key) { return looks.at(key).first; },
        [&looks](const std::string& key) { return looks.at(key).second; }, std::move(contributed));
}

TEST(ContextMenuBuilder, OrdersBySectionThenOrderThenTitleThenArrival) {
    // "hide" and "same" have equal titles and orders, so only their keys tell their rows apart.
    // "accept-drop" has the lowest order of all and would come first if it were not left out.
    const std::map<std::string, std::pair<std::string, std::int64_t>> looks{
        {"activate", {"Open", 0}},     {"hide", {"Hide", 10}}, {"quit", {"Quit", 10}},
        {"reveal", {"Reveal", 10}},    {"same", {"Hide", 10}}, {"neg", {"Zap", -1}},
        {"accept-drop", {"Drop", -9}}, {"upper", {"Beta", 5}}, {"lower", {"alpha", 5}},
    };
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::vector<MenuEntry> contributed;
        std::vector<MenuEntry> expected;
    };
    // Each case breaks one kind of tie. In the one with extension rows, Pin with order 50 still
    // precedes rows of order -100, because the section is compared first; Focus then precedes Keep
    // by title, though Keep arrived earlier.
    const Case cases[] = {
        {"nothing at all", {}, {}, {}},
        {"accepting drops alone is no row", {"accept-drop"}, {}, {}},
        {"accepting drops is left out among others",
         {"hide", "accept-drop", "activate"},
         {},
         {capabilityRow("activate", "Open", 0), capabilityRow("hide", "Hide", 10)}},
        {"equal orders go by title",
         {"reveal", "quit", "hide"},
         {},
         {capabilityRow("hide", "Hide", 10), capabilityRow("quit", "Quit", 10),
          capabilityRow("reveal", "Reveal", 10)}},
        {"equal orders and titles keep the key order, duplicates included",
         {"same", "hide", "same"},
         {},
         {capabilityRow("same", "Hide", 10), capabilityRow("hide", "Hide", 10),
          capabilityRow("same", "Hide", 10)}},
        {"a negative order comes before zero",
         {"activate", "neg"},
         {},
         {capabilityRow("neg", "Zap", -1), capabilityRow("activate", "Open", 0)}},
        {"upper case sorts before lower case",
         {"lower", "upper"},
         {},
         {capabilityRow("upper", "Beta", 5), capabilityRow("lower", "alpha", 5)}},
        {"a contributed primary row with the smallest order comes first",
         {"activate", "hide"},
         {row("First", MenuSection::primary, -5)},
         {row("First", MenuSection::primary, -5), capabilityRow("activate", "Open", 0),
          capabilityRow("hide", "Hide", 10)}},
        {"extension rows follow primary and item rows whatever their order",
         {"hide"},
         {row("Keep", MenuSection::extension, -100, true), row("Pin", MenuSection::item, 50),
          row("Focus", MenuSection::extension, -100)},
         {capabilityRow("hide", "Hide", 10), row("Pin", MenuSection::item, 50),
          row("Focus", MenuSection::extension, -100),
          row("Keep", MenuSection::extension, -100, true)}},
        {"a contributed row equal to a capability row stands after it",
         {"hide"},
         {capabilityRow("hide", "Hide", 10)},
         {capabilityRow("hide", "Hide", 10), capabilityRow("hide", "Hide", 10)}},
        {"a contributed row equal in every key to an earlier one keeps its arrival",
         {},
         {row("B", MenuSection::item, 1, true), row("A", MenuSection::item, 1),
          row("B", MenuSection::item, 1)},
         {row("A", MenuSection::item, 1), row("B", MenuSection::item, 1, true),
          row("B", MenuSection::item, 1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The comparison takes in whole rows, so two rows that sort alike but differ in their
        // separator must also come out in the order they arrived.
        EXPECT_EQ(build(c.keys, looks, c.contributed), c.expected);
    }
}

TEST(ContextMenuBuilder, ComparesTitlesInCanonicalForm) {
    // "é" spelled decomposed starts with "e" (U+0065) in bytes, but canonically it is U+00E9
    // and so sorts after "f".
    const std::string decomposed = "e\xCC\x81t\xC3\xA9";
    // No keys are given, so only contributed rows appear. Both share a section and an order, which
    // leaves the title to decide.
    const auto rows = ContextMenuBuilder::build(
        {}, [](const std::string&) { return std::string(); },
        [](const std::string&) { return std::int64_t{0}; },
        {row(decomposed, MenuSection::item, 0), row("f", MenuSection::item, 0)});
    // Stops the test on a wrong count, since the lines below index both rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "f");
    EXPECT_EQ(rows[1].title, decomposed); // kept as written
}

// The log fixes the order of the calls: title and order of one key before the next key is touched,
// with keys in the order given and not sorted. A key that makes no row must not be asked about at
// all.
TEST(ContextMenuBuilder, AsksForTheTitleThenTheOrderOfEachKeyInTurn) {
    std::vector<std::string> calls;
    (void)ContextMenuBuilder::build(
        {"b", "accept-drop", "a"},
        [&calls](const std::string& key) {
            calls.push_back("title " + key);
            return key;
        },
        [&calls](const std::string& key) {
            calls.push_back("order " + key);
            return std::int64_t{0};
        },
        {});
    EXPECT_EQ(calls, (std::vector<std::string>{"title b", "order b", "title a", "order a"}));
}

// A contribution with a fixed filter and fixed rows. It logs the item of each request, so a test
// can tell a contribution that was passed over from one that was asked and gave nothing.
class ScriptedMenu final : public MenuContribution {
public:
    ScriptedMenu(ItemFilter filter, std::vector<MenuEntry> rows)
        : filter_(std::move(filter)), rows_(std::move(rows)) {}

    ItemFilter filter() const override { return filter_; }
    std::vector<MenuEntry> entries(const ItemFacts& facts) override {
        asked.push_back(facts.id);
        return rows_;
    }

    std::vector<std::string> asked;

private:
    ItemFilter filter_;
    std::vector<MenuEntry> rows_;
};

TEST(MenuContributionApplication, AsksOnlyMatchingContributionsInOrderAndKeepsTheirRows) {
    // The item lies in "launchers", offers "activate" and carries "token-1"; the filters below
    // match or miss on these values.
    const ItemFacts item{"w1", ItemIdentity{"token-1"}, "launchers", {"activate"}, {}};
    // Matches by capability. Its extension row stands before its primary row, so any sorting at
    // this stage would show.
    const auto keep = std::make_shared<ScriptedMenu>(
        ItemFilter{.capabilityKeys = TextSet{"activate"}},
        std::vector<MenuEntry>{row("Keep", MenuSection::extension, 5, true),
                               row("Also", MenuSection::primary, 9)});
    // Asks for another section than the item's. Its log must stay empty: dropping its rows after
    // asking would not be enough.
    const auto elsewhere =
        std::make_shared<ScriptedMenu>(ItemFilter{.sections = TextSet{"widgets"}},
                                       std::vector<MenuEntry>{row("Never", MenuSection::item, 0)});
    // An empty filter matches any item. This one adds no rows, so its log is the only sign that it
    // was asked.
    const auto silent = std::make_shared<ScriptedMenu>(ItemFilter{}, std::vector<MenuEntry>{});
    // Matches by identity token. Its order of 1 is lower than either of the first contribution's,
    // yet its row must stay last.
    const auto focus = std::make_shared<ScriptedMenu>(
        ItemFilter{.identityTokens = TextSet{"token-1"}},
        std::vector<MenuEntry>{row("Focus", MenuSection::extension, 1)});

    const auto rows = MenuContributionApplication::entries(item, {keep, elsewhere, silent, focus});
    // Unsorted: each contribution's rows in its own order, contributions in list order.
    EXPECT_EQ(rows, (std::vector<MenuEntry>{row("Keep", MenuSection::extension, 5, true),
                                            row("Also", MenuSection::primary, 9),
                                            row("Focus", MenuSection::extension, 1)}));
    EXPECT_TRUE(elsewhere->asked.empty());
    EXPECT_EQ(silent->asked, (std::vector<std::string>{"w1"}));
    // With nobody to ask, the answer is an empty list.
    EXPECT_TRUE(MenuContributionApplication::entries(item, {}).empty());
}

} // namespace
} // namespace vorlane
