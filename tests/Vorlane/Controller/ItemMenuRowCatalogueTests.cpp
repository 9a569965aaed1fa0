// The catalogue of item menu rows the settings offer to hide: one row per key the items on the bar
// show in their menus' primary section, with every title it shows, sorted by first title then
// key; the customize row only when a source owns an item; never "expandable", never a row of the
// item or extension sections.
#include "Engine/Commands/MenuContribution.h"
#include "Sources/Common/SourceItemList.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// Hands out the same rows whatever item is asked about, so the filter alone decides which items
// show them.
class FixedRows final : public MenuContribution {
public:
    FixedRows(ItemFilter filter, std::vector<MenuEntry> rows)
        : filter_(std::move(filter)), rows_(std::move(rows)) {}
    ItemFilter filter() const override { return filter_; }
    std::vector<MenuEntry> entries(const ItemFacts&) override { return rows_; }

private:
    ItemFilter filter_;
    std::vector<MenuEntry> rows_;
};

// Makes an item whose token is also its identity. The capability keys matter most here: the
// built-in menu rows the tests expect, such as "Close" or "Empty Trash", follow from them, and an
// item with no keys brings no action row of its own.
SourceItem offering(const std::string& token, TextSet keys) {
    SourceItem item = SourceItem::forTest(token, ItemIdentity{token},
                                          Placement{"primary", ItemPlacement::end()}, {});
    item.capabilities = CapabilitySet(std::move(keys));
    return item;
}

MenuEntry entry(const std::string& title, MenuAction action, MenuSection section) {
    return MenuEntry{title, std::move(action), section, 0, false};
}

// A test puts items on the bar with show, adds menu rows with contribute, and then reads the
// catalogue through the settings port. The rows are worked out from both, so either one missing
// changes the result.
class ItemMenuRowCatalogueTest : public test_support::ControllerHarness {
protected:
    void SetUp() override {
        ControllerHarness::SetUp();
        build();
    }
    void show(std::vector<SourceItem> items) {
        source = std::make_shared<test_support::FixedSource>("org.example.fixed", std::move(items));
        // The source must be registered before the resolve, and the resolve must finish before the
        // catalogue is read, since the rows come from the items then on the bar.
        tokens.push_back(resolution()->sources().registerSource(source));
        (void)finish(resolution()->resolve());
    }
    void contribute(ItemFilter filter, std::vector<MenuEntry> rows) {
        tokens.push_back(resolution()->menus().registerContribution(
            std::make_shared<FixedRows>(std::move(filter), std::move(rows))));
    }

    std::shared_ptr<test_support::FixedSource> source;
    // Holds what the registrations hand back until the fixture is destroyed, so that a source or
    // contribution stays registered for the whole test. Being declared after the source, these
    // tokens are released before it.
    std::vector<std::shared_ptr<platform::Disposable>> tokens;
};

using Rows = std::vector<ItemMenuRowDescriptor>;

// The contributed row has an empty filter and sits in the primary section, so it would fit any
// item; with no item on the bar there is still nothing to list.
TEST_F(ItemMenuRowCatalogueTest, AnEmptyBarHasNoRowsNotEvenCustomize) {
    contribute(ItemFilter{},
               {entry("Keep on the bar",
                      MenuAction::capability("app.vorlane.applicationverbs.keep-on-bar"),
                      MenuSection::primary)});
    EXPECT_EQ(controller->settingsBarPort()->itemMenuRows(), Rows{});
}

// "activate" is offered by two items and gives one row with both titles. "Close it" and "Run" sit
// in other sections, so they add neither a title nor a row, and "expandable" is left out. "Tailor"
// adds no title to the customize row, which keeps its own.
TEST_F(ItemMenuRowCatalogueTest, EveryPrimaryRowOfTheItemsOnTheBarOnceWithAllItsTitles) {
    show(
        {offering("window:org.a:1", {"activate", "expandable", "app.vorlane.window.close",
                                     "app.vorlane.window.minimize"}),
         offering("type:trash", {"activate", "app.vorlane.trash.empty"}),
         offering("document:/home/u/a.txt", {"app.vorlane.file.reveal", "app.vorlane.file.openWith",
                                             "app.vorlane.file.trash"})});
    contribute(
        ItemFilter{},
        {entry("Keep on the bar",
               MenuAction::capability("app.vorlane.applicationverbs.keep-on-bar"),
               MenuSection::primary),
         entry("Minimize", MenuAction::command("org.example.minimize"), MenuSection::primary),
         entry("Close it", MenuAction::capability("app.vorlane.window.close"), MenuSection::item),
         entry("Run", MenuAction::command("org.example.run"), MenuSection::extension),
         entry("Tailor", MenuAction::capability("app.vorlane.host.customize-item"),
               MenuSection::primary)});
    // Rows are merged by key and not by title, so the two rows titled "Minimize" stay apart. Their
    // titles tie, and the key decides: "app.vorlane.window.minimize" comes before
    // "org.example.minimize".
    EXPECT_EQ(controller->settingsBarPort()->itemMenuRows(),
              (Rows{{"activate", {"Activate", "Open"}},
                    {"app.vorlane.window.close", {"Close"}},
                    {"app.vorlane.host.customize-item", {"Customize Item\u2026"}},
                    {"app.vorlane.trash.empty", {"Empty Trash"}},
                    {"app.vorlane.applicationverbs.keep-on-bar", {"Keep on the bar"}},
                    {"app.vorlane.window.minimize", {"Minimize"}},
                    {"org.example.minimize", {"Minimize"}},
                    {"app.vorlane.file.trash", {"Move to Trash"}},
                    {"app.vorlane.file.openWith", {"Open With\u2026"}},
                    {"app.vorlane.file.reveal",
                     {"Reveal in Files"},
                     // Applications show their own row for it, switched on their page.
                     ItemMenuRowElsewhere{"An application\u2019s menu", "Show in Files",
                                          "Application Commands"}}}));
}

// The window brings "Activate" through its capability and the launcher brings "Zoom" through the
// contribution, both under the key "activate". "Open", which the same key shows in the test above,
// is missing because neither of these items shows it.
TEST_F(ItemMenuRowCatalogueTest, ARowsTitlesComeOnlyFromTheItemsItIsShownOn) {
    show({offering("window:org.a:1", {"activate"}), offering("bundle:org.b", {})});
    ItemFilter onlyTheLauncher;
    // Limits the contribution to the launcher, which has no capabilities; without the contribution
    // it would add no title to the "activate" row.
    onlyTheLauncher.identityTokens = TextSet{"bundle:org.b"};
    contribute(onlyTheLauncher,
               {entry("Zoom", MenuAction::capability("activate"), MenuSection::primary)});
    EXPECT_EQ(controller->settingsBarPort()->itemMenuRows(),
              (Rows{{"activate", {"Activate", "Zoom"}},
                    {"app.vorlane.host.customize-item", {"Customize Item\u2026"}}}));
}

} // namespace
} // namespace vorlane
