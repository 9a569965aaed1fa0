// After "Quit Vorlane" and a new start the bar comes back as the user left it: running
// applications, a user group and a dropped file in the order the user dragged them, whatever
// order the bar's sources hand them over in at the start. The stored state goes through the
// state file's own stored form, as a quit and a start put it.
#include "Engine/Configuration/ConfigurationSerializer.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Hosting/Stores/BarState.h"
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
// Named: the tests of this folder are built together in one unit.
namespace places_after_restart {

using test_support::iconItem;

const ContextKey unscoped{};

class PlacesAfterRestartTest : public test_support::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        tokens.push_back(host->sources().registerSource(files));
        layout->script = [](const std::vector<PlacedItem>& items) {
            return FlexLayoutManager().resolve(
                items, SectionModel{{SectionSpec{"launchers", MainAlign::start},
                                     SectionSpec{"primary", MainAlign::start}},
                                    "primary"});
        };
    }

    static SourceItem window(const std::string& bundle, int number) {
        const std::string token = "window:" + bundle + ":" + std::to_string(number);
        return iconItem("w" + token, token, ImageRef::systemSymbol("macwindow"), std::nullopt,
                        TextSet{"app:" + bundle});
    }
    static SourceItem userGroup() {
        return iconItem("g1", group, ImageRef::systemSymbol("macwindow"), std::nullopt,
                        TextSet{"group:member:container", "group:holds:app:abiword",
                                "group:holds:app:galculator"});
    }
    static SourceItem letter() {
        return iconItem("item.document:letter.pdf", file, ImageRef::systemSymbol("doc"));
    }

    // What a quit writes and the next start reads back.
    void quitAndStart() {
        source->setItems({});
        files->setItems({});
        ASSERT_TRUE(refresh());
        // The user group's record is in the file beside its pins, as the bar writes them.
        UserGroupRecord record;
        record.identityToken = group;
        record.name = "g1";
        BarState state = storedForm(BarState::make(
            {record}, ConfigSerializer::presetOverrides(host->overrides(), "primary"), {}, {}, {}));
        ConfigSeeder::applyOverrides(state.placementOverrides, host->overrides());
    }

    static constexpr const char* group = "group:usergroup:g1";
    static constexpr const char* file = "document:/home/u/letter.pdf";
    const std::string fileSource = "app.test.files";
    std::shared_ptr<test_support::ScriptedSource> files =
        std::make_shared<test_support::ScriptedSource>(fileSource, false);
};

// The user's bar: thunar, firefox, the office suite, the group, gimp, the letter, evince,
// mousepad, the terminal. Each case hands the items over at the start in its own passes.
TEST_F(PlacesAfterRestartTest, RunningApplicationsAGroupAndAFileComeBackInTheOrderLeft) {
    const std::vector<std::string> before{"thunar", "firefox", "soffice",  "group",   "gimp",
                                          "letter", "evince",  "mousepad", "terminal"};
    const auto itemOf = [](const std::string& name, int number) {
        if (name == "group") {
            return userGroup();
        }
        if (name == "letter") {
            return letter();
        }
        return window(name, number);
    };
    const auto tokenOf = [&](const std::string& name, int number) {
        return itemOf(name, number).identity.token;
    };
    struct Case {
        const char* name;
        // The names each pass at the start adds to what the sources hold.
        std::vector<std::vector<std::string>> passes;
        // The windows keep their numbers (the programs kept running while the bar was away).
        bool sameWindows;
    };
    const std::vector<Case> cases{
        {"all in one pass", {before}, true},
        {"the file first, then the rest", {{"letter"}, {before}}, true},
        {"the file and the group first", {{"letter", "group"}, {before}}, true},
        {"the group first", {{"group"}, {before}}, true},
        {"one at a time, the group before the others",
         {{"group"},
          {"letter"},
          {"terminal"},
          {"thunar"},
          {"mousepad"},
          {"firefox"},
          {"evince"},
          {"soffice"},
          {"gimp"}},
         false},
        {"new windows, the file and the group first", {{"letter", "group"}, {before}}, false},
        // The group's members stand alone until the group's record is read.
        {"the members alone first, then the group",
         {{"thunar", "firefox", "soffice", "members", "gimp", "letter", "evince", "mousepad",
           "terminal"},
          {before}},
         true},
        {"the members and the file first, then the group", {{"members", "letter"}, {before}}, true},
    };
    int run = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The session: the two applications the user groups stand on the bar on their own
        // first, then everything is dragged into the user's order.
        std::vector<SourceItem> alone;
        std::int64_t at = 0;
        for (const auto& name : before) {
            std::vector<SourceItem> items;
            if (name == "group") {
                items = {window("abiword", run), window("galculator", run)};
            } else if (name != "letter") {
                items = {itemOf(name, run)};
            }
            for (auto& item : items) {
                host->overrides().setPlacement(ItemPlacement::pinned(at), source->id(),
                                               item.identity, unscoped);
                alone.push_back(std::move(item));
                ++at;
            }
            if (name == "letter") {
                host->overrides().setPlacement(ItemPlacement::pinned(at++), fileSource,
                                               ItemIdentity{file}, unscoped);
            }
        }
        source->setItems(alone);
        files->setItems({letter()});
        ASSERT_TRUE(refresh());
        std::vector<SourceItem> shown;
        for (const auto& name : before) {
            if (name != "letter") {
                shown.push_back(itemOf(name, run));
            }
        }
        source->setItems(shown);
        files->setItems({letter()});
        ASSERT_TRUE(refresh());
        for (std::size_t i = 0; i < before.size(); ++i) {
            host->overrides().setPlacement(ItemPlacement::pinned(static_cast<std::int64_t>(i)),
                                           before[i] == "letter" ? fileSource : source->id(),
                                           ItemIdentity{tokenOf(before[i], run)}, unscoped);
        }
        ASSERT_TRUE(refresh());
        std::vector<std::string> expected;
        for (const auto& name : before) {
            expected.push_back(tokenOf(name, run));
        }
        ASSERT_EQ(viewTokens(), expected);

        quitAndStart();
        const int next = c.sameWindows ? run : run + 1;
        std::vector<std::string> added;
        for (const auto& pass : c.passes) {
            added.insert(added.end(), pass.begin(), pass.end());
            std::vector<SourceItem> windows;
            bool withLetter = false;
            for (const auto& name : before) {
                if (name == "group" &&
                    std::find(added.begin(), added.end(), "group") == added.end() &&
                    std::find(added.begin(), added.end(), "members") != added.end()) {
                    windows.push_back(window("abiword", next));
                    windows.push_back(window("galculator", next));
                    continue;
                }
                if (std::find(added.begin(), added.end(), name) == added.end()) {
                    continue;
                }
                if (name == "letter") {
                    withLetter = true;
                } else {
                    windows.push_back(itemOf(name, next));
                }
            }
            source->setItems(windows);
            files->setItems(withLetter ? std::vector<SourceItem>{letter()}
                                       : std::vector<SourceItem>{});
            ASSERT_TRUE(refresh());
        }
        expected.clear();
        for (const auto& name : before) {
            expected.push_back(tokenOf(name, next));
        }
        EXPECT_EQ(viewTokens(), expected);

        // A clean store for the next case.
        source->setItems({});
        files->setItems({});
        ASSERT_TRUE(refresh());
        for (const auto& entry : host->overrides().portableEntries()) {
            host->overrides().removePlacement(entry.sourceID, entry.identity, entry.context);
        }
        run = next + 1;
    }
}

// The user's last drag before the quit grouped two applications or dropped the file, and the
// bar's refresh for it began while the drag was still in flight, so nothing after it kept the
// new item's place beside the applications' before the quit: the stored state holds the item's
// own pin alone. After the start it stands where the user left it all the same, not first.
TEST_F(PlacesAfterRestartTest, AnItemPlacedByTheLastDragBeforeTheQuitComesBackWhereItWasLeft) {
    struct Case {
        const char* name;
        // The order before the drag, and the order the drag leaves.
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases{
        {"two applications grouped",
         {"thunar", "firefox", "soffice", "abiword", "galculator", "gimp", "letter", "evince",
          "mousepad", "terminal"},
         {"thunar", "firefox", "soffice", "group", "gimp", "letter", "evince", "mousepad",
          "terminal"}},
        {"a file dropped",
         {"thunar", "firefox", "soffice", "group", "gimp", "evince", "mousepad", "terminal"},
         {"thunar", "firefox", "soffice", "group", "gimp", "letter", "evince", "mousepad",
          "terminal"}},
        {"grouped with the file dropped just before",
         {"thunar", "letter", "firefox", "abiword", "galculator", "soffice", "gimp", "evince",
          "mousepad", "terminal"},
         {"thunar", "letter", "firefox", "group", "soffice", "gimp", "evince", "mousepad",
          "terminal"}},
    };
    int run = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto itemOf = [](const std::string& name, int number) {
            return name == "group"    ? userGroup()
                   : name == "letter" ? letter()
                                      : window(name, number);
        };
        const auto show = [&](const std::vector<std::string>& names, int number) {
            std::vector<SourceItem> windows;
            bool withLetter = false;
            for (const auto& name : names) {
                if (name == "letter") {
                    withLetter = true;
                } else {
                    windows.push_back(itemOf(name, number));
                }
            }
            source->setItems(windows);
            files->setItems(withLetter ? std::vector<SourceItem>{letter()}
                                       : std::vector<SourceItem>{});
        };
        const auto pinInOrder = [&](const std::vector<std::string>& names, int number) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                host->overrides().setPlacement(
                    ItemPlacement::pinned(static_cast<std::int64_t>(i)),
                    names[i] == "letter" ? fileSource : source->id(),
                    ItemIdentity{itemOf(names[i], number).identity.token}, unscoped);
            }
        };
        const auto tokensOf = [&](const std::vector<std::string>& names, int number) {
            std::vector<std::string> result;
            for (const auto& name : names) {
                result.push_back(itemOf(name, number).identity.token);
            }
            return result;
        };
        show(c.before, run);
        ASSERT_TRUE(refresh());
        pinInOrder(c.before, run);
        ASSERT_TRUE(refresh());
        ASSERT_EQ(viewTokens(), tokensOf(c.before, run));
        // The drag: the bar shows its outcome and pins it while the drag is in flight.
        drag->active = true;
        show(c.after, run);
        pinInOrder(c.after, run);
        ASSERT_TRUE(refresh());
        drag->active = false;
        ASSERT_EQ(viewTokens(), tokensOf(c.after, run));

        quitAndStart();
        show(c.after, run);
        ASSERT_TRUE(refresh());
        EXPECT_EQ(viewTokens(), tokensOf(c.after, run));

        source->setItems({});
        files->setItems({});
        ASSERT_TRUE(refresh());
        for (const auto& entry : host->overrides().portableEntries()) {
            host->overrides().removePlacement(entry.sourceID, entry.identity, entry.context);
        }
        ++run;
    }
}

} // namespace places_after_restart
} // namespace vorlane
