// Where what the user does to an item is stored: under the application for a window that stands
// alone for it, so a pin or a look outlives the window's number, read back from where an older
// bar stored it under the window.
#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Resolution/KeptIdentity.h"
#include "tests/Engine/Resolution/ResolutionHostTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::HostFixture;
using test_support::sourceItem;

SourceItem window(const std::string& application, int number) {
    const std::string token = "window:" + application + ":" + std::to_string(number);
    return sourceItem("item." + token, token, "primary", ItemPlacement::end(),
                      TextSet{"app:" + application});
}

SourceItem appGroup(const std::string& application) {
    return sourceItem("item.group.app:" + application, "group:app:" + application, "primary",
                      ItemPlacement::end(), TextSet{"app:" + application});
}

TEST(KeptIdentity, AWindowAloneForItsApplicationKeepsChangesUnderTheApplication) {
    struct Case {
        const char* name;
        std::string token;
        std::vector<SourceItem> items;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"the only window of its application",
         "window:xclock:7",
         {window("xclock", 7), window("xterm", 8)},
         "group:app:xclock"},
        {"an application whose identifier holds a colon",
         "window:org:clock:7",
         {window("org:clock", 7)},
         "group:app:org:clock"},
        {"one of two windows of its application",
         "window:xterm:8",
         {window("xterm", 8), window("xterm", 9)},
         "window:xterm:8"},
        {"a window beside its application's group",
         "window:xterm:8",
         {appGroup("xterm"), window("xterm", 8)},
         "window:xterm:8"},
        {"a window its source did not give",
         "window:xclock:7",
         {window("xterm", 8)},
         "window:xclock:7"},
        {"the application's group", "group:app:xterm", {appGroup("xterm")}, "group:app:xterm"},
        {"a kept application", "bundle:xclock", {}, "bundle:xclock"},
        {"the trash", "type:trash", {}, "type:trash"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeptIdentity::of(ItemIdentity{c.token}, c.items).token, c.expected) << c.name;
    }
}

TEST(KeptIdentity, APinOutlivesTheWindowAndOneAnOlderBarStoredUnderTheWindowIsRead) {
    HostFixture f;
    auto source = f.add("W", false, {window("xclock", 7), window("xterm", 8)});
    f.resolve();
    f.host->setUserPlacement(ItemPlacement::pinned(1), "W", ItemIdentity{"window:xclock:7"});
    EXPECT_EQ(f.host->overrides().placement("W", ItemIdentity{"group:app:xclock"},
                                            ContextKey::everywhere()),
              ItemPlacement::pinned(1));

    // The application again, through a window of another number.
    source->setItems({window("xterm", 8), window("xclock", 12)});
    f.resolve();
    EXPECT_EQ(f.host->userPlacement("W", ItemIdentity{"window:xclock:12"}),
              ItemPlacement::pinned(1));
    EXPECT_EQ(f.layout->calls.back()[1].placement.placement, ItemPlacement::pinned(1));

    // As an older bar stored it: under the window, read, then moved when written again.
    f.host->overrides().removePlacement("W", ItemIdentity{"group:app:xclock"},
                                        ContextKey::everywhere());
    f.host->overrides().setPlacement(ItemPlacement::pinned(0), "W",
                                     ItemIdentity{"window:xclock:12"}, ContextKey::everywhere());
    f.resolve();
    EXPECT_EQ(f.layout->calls.back()[1].placement.placement, ItemPlacement::pinned(0));
    f.host->setUserPlacement(ItemPlacement::pinned(2), "W", ItemIdentity{"window:xclock:12"});
    EXPECT_EQ(f.host->overrides().placement("W", ItemIdentity{"window:xclock:12"},
                                            ContextKey::everywhere()),
              std::nullopt);
    EXPECT_EQ(f.host->userPlacement("W", ItemIdentity{"window:xclock:12"}),
              ItemPlacement::pinned(2));
}

TEST(KeptIdentity, ALookIsStoredUnderTheKeptIdentityAndOneStoredUnderTheWindowIsReadAndMoved) {
    RenderOverrideStore store;
    const ItemIdentity kept{"group:app:xclock"};
    const ItemIdentity own{"window:xclock:12"};
    store.setRender(RenderOverride{ImageRef::systemSymbol("clock"), std::nullopt, std::nullopt,
                                   std::nullopt, std::nullopt},
                    "W", own, ContextKey::everywhere());
    ASSERT_TRUE(store.userRender("W", kept, own)) << "what an older bar stored";
    EXPECT_EQ(store.userRender("W", kept, own)->image, ImageRef::systemSymbol("clock"));

    RenderOverrideDraft draft;
    draft.symbolName = "alarm";
    store.applyUserDraft(draft, "W", kept, own);
    EXPECT_EQ(store.render("W", own, ContextKey::everywhere()), std::nullopt);
    ASSERT_TRUE(store.render("W", kept, ContextKey::everywhere()));
    EXPECT_EQ(store.userRender("W", kept, ItemIdentity{"window:xclock:40"})->image,
              ImageRef::systemSymbol("alarm"))
        << "another window of the application";
}

} // namespace
} // namespace vorlane
