// The bar's one verb router as the controller builds it: the input maker is handed it, and its
// slots act on the bar (the item an identity has on the bar, keeping an application, a folder's
// choices); once the controller is gone they act on nothing of it.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Sources/Applications/KeptApplications.h"
#include "Sources/Common/SourceItemList.h"
#include "Sources/Files/FolderPresentation.h"
#include "Vorlane/Input/VerbRouter.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// A free function taking its arguments by value, because a coroutine's parameters are copied into
// its frame. The captures of a lambda coroutine live in the lambda object and would be gone if
// that object died first.
platform::Task<void> noteRun(std::shared_ptr<std::vector<std::string>> runs, std::string line) {
    runs->push_back(std::move(line));
    co_return;
}

// Records what the file verbs ask of the file manager.
class RecordingFiles final : public DocumentWorkspace {
public:
    platform::Task<std::optional<std::string>> applicationURL(std::string) override {
        co_return std::nullopt;
    }
    platform::Task<bool> open(std::string documentURL, std::string applicationURL) override {
        // Both addresses go into one string, so a test checks with a single comparison which file
        // was paired with which application.
        opened.push_back(documentURL + " with " + applicationURL);
        co_return true;
    }
    void reveal(std::string fileURL) override { revealed.push_back(fileURL); }

    std::vector<std::string> opened;
    std::vector<std::string> revealed;
};

class VerbHooksTest : public test_support::ControllerHarness {
protected:
    void SetUp() override {
        ControllerHarness::SetUp();
        // The fakes are put in place before build(), so that the controller is built with them.
        fileWorkspace = files;
        openPanels = panels;
        build();
        verbs = inputParts->verbs;
        ASSERT_NE(verbs, nullptr) << "the input maker is handed the verb router";
    }

    // Spawns the verb and drains the executor, so its effects can be checked as soon as this
    // returns. A verb whose task is still waiting at that point fails here, with its name in the
    // message.
    void invoke(const std::string& verb, const std::string& token) {
        auto handle = platform::spawn(executor, [router = verbs, verb, token] {
            return router->invoke(verb, ItemIdentity{token}, std::nullopt);
        });
        executor.runUntilIdle();
        EXPECT_TRUE(handle.isFinished()) << verb;
    }
    bool kept(const std::string& bundleID) const {
        return KeptApplications::isKept(membership->current(builtin::launcherSource, ContextKey{}),
                                        bundleID);
    }
    // The last three arguments are the defaults for whatever the folder has not chosen itself, so
    // an untouched folder answers name, ascending, list.
    FolderExpansionChoice folderChoice(const std::string& token) const {
        return FolderExpansionOverride::resolve(
            ItemIdentity{token}, builtin::folderSource, *itemPreferences, FolderSortKey::name,
            FolderSortDirection::ascending, FolderPresentation::list);
    }

    // The fixture's own reference to the router, which lets invoke be used even after the
    // controller has been destroyed.
    std::shared_ptr<input::VerbRouter> verbs;
    std::shared_ptr<RecordingFiles> files = std::make_shared<RecordingFiles>();
    std::shared_ptr<platform::ScriptedOpenPanelPresenter> panels =
        std::make_shared<platform::ScriptedOpenPanelPresenter>();
};

TEST_F(VerbHooksTest, AVerbWithoutAnItemRunsTheHandlerOfTheItemOnTheBar) {
    const auto runs = std::make_shared<std::vector<std::string>>();
    SourceItem item = SourceItem::forTest("a", ItemIdentity{"window:org.example.a:3"},
                                          Placement{"primary", ItemPlacement::end()}, {});
    // The item's own activation notes a line instead of raising a window, so the two possible
    // routes of the verb can be told apart.
    item.capabilities.vend(CapabilityKeys::activate, std::function<platform::Task<void>()>([runs] {
                               return noteRun(runs, "item activated");
                           }));
    const auto source =
        std::make_shared<test_support::FixedSource>("org.example.fixed", std::vector{item});
    const auto token = resolution()->sources().registerSource(source);

    invoke("activate", "window:org.example.a:3");
    EXPECT_EQ(*runs, (std::vector<std::string>{"item activated"}));
    EXPECT_TRUE(windows->raised.empty()) << "the item's own activation wins";

    invoke("activate", "window:org.example.b:4");
    EXPECT_EQ(windows->raised, (std::vector<std::string>{"window:org.example.b:4"}))
        << "an identity not on the bar is raised by the window service";
}

TEST_F(VerbHooksTest, TheKeepVerbTogglesTheApplicationAmongTheKeptLaunchers) {
    const std::string keep = "app.vorlane.applicationverbs.keep-on-bar";
    // A window identity and a bundle identity name the same application here, so the second call
    // undoes the first instead of keeping another one.
    invoke(keep, "window:org.example.a:3");
    EXPECT_TRUE(kept("org.example.a"));
    invoke(keep, "bundle:org.example.a");
    EXPECT_FALSE(kept("org.example.a"));
    invoke(keep, "type:trash");
    EXPECT_TRUE(membership->current(builtin::launcherSource, ContextKey{}).added.empty())
        << "an identity without an application keeps nothing";
}

// Kept while it had no desktop entry (under its windows' class name), the application runs
// under its entry's identifier once the entry is installed: the keep verb on that item un-keeps
// it under both, so no launcher of the former name comes back.
TEST_F(VerbHooksTest, TheKeepVerbUnkeepsAnApplicationKeptBeforeItsEntryUnderBothNames) {
    const std::string keep = "app.vorlane.applicationverbs.keep-on-bar";
    invoke(keep, "window:laterviewer:3");
    // Kept as "laterviewer", the application already answers to the desktop form of the name as
    // well.
    ASSERT_TRUE(kept("laterviewer.desktop")) << "kept under its class name, kept under both";
    invoke(keep, "window:laterviewer.desktop:3");
    EXPECT_FALSE(kept("laterviewer"));
    EXPECT_FALSE(kept("laterviewer.desktop"));
    // isKept asks about one name at a time; the complete list shows that no entry is left under
    // any name.
    EXPECT_TRUE(
        KeptApplications::kept(membership->current(builtin::launcherSource, ContextKey{})).empty());
}

TEST_F(VerbHooksTest, TheFolderVerbsStoreTheFoldersOwnChoices) {
    // Each verb sets one of the three fields, and the comparison after the last one shows that
    // none of them reset what an earlier one had stored.
    invoke("folder.sort.kind", "folder:/home/u/Work");
    invoke("folder.direction.descending", "folder:/home/u/Work");
    invoke("folder.presentation.grid", "folder:/home/u/Work");
    EXPECT_EQ(folderChoice("folder:/home/u/Work"),
              (FolderExpansionChoice{FolderSortKey::kind, FolderSortDirection::descending,
                                     FolderPresentation::grid}));
    EXPECT_EQ(folderChoice("folder:/home/u/Other"), FolderExpansionChoice{})
        << "another folder keeps the defaults";
}

TEST_F(VerbHooksTest, OpenWithAsksForAnApplicationAndOpensTheFileOnlyWithTheChosenOne) {
    const std::string openWith = "app.vorlane.file.openWith";
    // One answer is queued, and the first panel uses it up; the folder's panel further down gets
    // none and counts as cancelled.
    panels->answerNext("/usr/share/applications/org.example.Editor.desktop");
    invoke(openWith, "document:/home/u/notes one.txt");
    ASSERT_EQ(panels->shown().size(), 1u);
    const auto& panel = panels->shown()[0];
    EXPECT_EQ(panel.prompt, "Open");
    EXPECT_EQ(panel.message, "Choose an application to open this item");
    EXPECT_EQ(panel.directory, "/usr/share/applications");
    EXPECT_EQ(panel.contentTypes, std::vector<std::string>{"application/x-desktop"});
    // Both paths are turned into file addresses, so the space in "notes one.txt" becomes %20.
    EXPECT_EQ(files->opened, std::vector<std::string>{
                                 "file:///home/u/notes%20one.txt with "
                                 "file:///usr/share/applications/org.example.Editor.desktop"});

    // Cancelling opens nothing; an identity without a file shows no panel.
    invoke(openWith, "folder:/home/u/Work");
    invoke(openWith, "window:org.example.a:3");
    // The document and the folder each showed a panel, which makes two; the window identity added
    // none.
    EXPECT_EQ(panels->shown().size(), 2u);
    EXPECT_EQ(files->opened.size(), 1u);

    invoke("app.vorlane.file.reveal", "folder:/home/u/Work");
    EXPECT_EQ(files->revealed, std::vector<std::string>{"file:///home/u/Work"});
}

TEST_F(VerbHooksTest, OnceTheControllerIsGoneTheSlotsActOnNothingOfIt) {
    // Keeps the membership store reachable after the fixture's own references are dropped, so that
    // the test can still see whether anything was added.
    const auto kept = membership;
    controller.reset();
    // Resetting the controller is not enough while the fixture itself holds shared references to
    // parts, so these are let go as well.
    forgetParts();
    // The router still accepts the call and its task must finish; it just finds no bar to change.
    invoke("app.vorlane.applicationverbs.keep-on-bar", "bundle:org.example.a");
    EXPECT_TRUE(kept->current(builtin::launcherSource, ContextKey{}).added.empty());
    invoke("activate", "window:org.example.a:3");
    EXPECT_EQ(windows->raised, (std::vector<std::string>{"window:org.example.a:3"}))
        << "with no bar to find the item on, the window service raises it";
}

} // namespace
} // namespace vorlane
