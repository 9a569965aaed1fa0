// What the Customize Item window calls the item it edits: its application's name where it is an
// application's and the application is known, else the caption the item's look gives it,
// whatever case of look carries it, else the application's identifier.
#include "Vorlane/Wiring/ProgramCustomizeItem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

struct NameCase {
    const char* name;
    SourceItem item;
    std::optional<std::string> expected;
};

SourceItem itemWith(std::string token, RenderSpec render, TextSet traits = {}) {
    SourceItem item = SourceItem::forTest("item." + token, ItemIdentity{token},
                                          Placement{"primary", ItemPlacement::end()}, traits);
    item.render = std::move(render);
    return item;
}

RenderSpec composedWith(std::optional<std::string> label) {
    RenderAttributes attributes;
    attributes.label = std::move(label);
    return RenderSpec::composed(std::move(attributes));
}

class ItemNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ItemNameTest, TheWindowNamesTheItemItEdits) {
    const ProgramCustomizeItem::ApplicationName running =
        [](const std::string& bundleID) -> std::optional<std::string> {
        if (bundleID == "org.example.Probe.desktop") {
            return "Probe";
        }
        return std::nullopt;
    };
    EXPECT_EQ(ProgramCustomizeItem::itemName(GetParam().item, running), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, ItemNameTest,
    ::testing::Values(
        // A window's caption is its title, which names the document it shows.
        NameCase{"ACaptionedWindowIsNamedAfterItsApplication",
                 itemWith("window:org.example.Probe.desktop:7", composedWith("Terminal - "),
                          TextSet{"app:org.example.Probe.desktop"}),
                 "Probe"},
        NameCase{"AnApplicationsGroupOfOneWindowIsNamedAfterIt",
                 itemWith("group:app:org.example.Probe.desktop", composedWith("shopping.txt")),
                 "Probe"},
        NameCase{"ACaptionedWindowOfAnApplicationNotKnownByItsCaption",
                 itemWith("window:org.example.Idle.desktop:3", composedWith("Idle one"),
                          TextSet{"app:org.example.Idle.desktop"}),
                 "Idle one"},
        // The trash and the other desktops' items are plain icons with a title.
        NameCase{"APlainIconsTitle",
                 itemWith("type:trash", RenderSpec::icon(ImageRef::systemSymbol("trash"), "Trash")),
                 "Trash"},
        NameCase{"AWindowWithoutACaptionIsNamedAfterItsApplication",
                 itemWith("window:org.example.Probe.desktop:7", composedWith(""),
                          TextSet{"app:org.example.Probe.desktop"}),
                 "Probe"},
        NameCase{"AnApplicationsGroupIsNamedAfterIt",
                 itemWith("group:app:org.example.Probe.desktop", composedWith(std::nullopt)),
                 "Probe"},
        NameCase{"AnApplicationNotRunningByItsIdentifier",
                 itemWith("bundle:org.example.Idle.desktop",
                          RenderSpec::icon(ImageRef::systemSymbol("app"))),
                 "org.example.Idle.desktop"},
        NameCase{"NeitherCaptionNorApplication",
                 itemWith("group:usergroup:one", composedWith(std::nullopt)), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorlane
