// The recent documents submenu and its opener, the file verbs, the hide-others filter, hex text,
// and the live document workspace's lookups.
#include "Hosting/Focus/HideOthersFilter.h"
#include "Hosting/Interaction/FileVerbBehavior.h"
#include "Hosting/Interaction/HexText.h"
#include "Hosting/Interaction/RecentDocumentsMenu.h"

#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <stdexcept>

namespace vorlane {
namespace {

// Answers from a table of installed applications and records what it is asked to do.
class ScriptedDocumentWorkspace final : public DocumentWorkspace {
public:
    // The text is taken by value because a coroutine keeps its own copy of such a parameter in its
    // frame; a reference could dangle if the task runs on after the caller's expression has ended.
    platform::Task<std::optional<std::string>> applicationURL(std::string bundleID) override {
        // find() leaves the table as it is, whereas operator[] would add an empty entry for an
        // unknown application and make it look installed from then on.
        const auto found = applications.find(bundleID);
        co_return found == applications.end() ? std::nullopt
                                              : std::optional<std::string>(found->second);
    }
    platform::Task<bool> open(std::string documentURL, std::string applicationURL) override {
        // Recorded before the outcome is decided, so attempts that fail or throw are counted too.
        // SystemOpenSwallowsTheWorkspacesFailure relies on this when it expects two entries.
        opened.emplace_back(documentURL, applicationURL);
        if (throws) {
            throw std::runtime_error("the workspace failed");
        }
        co_return succeeds;
    }
    void reveal(std::string fileURL) override { revealed.push_back(fileURL); }

    std::map<std::string, std::string> applications;
    bool succeeds = true;
    // Looked at before succeeds, so a workspace set to throw does so whatever the other flag says.
    bool throws = false;
    std::vector<std::pair<std::string, std::string>> opened;
    std::vector<std::string> revealed;
};

using RecentDocumentsMenu::Candidate;
using RecentDocumentsMenu::Row;

TEST(RecentDocumentsMenu, TitlesAtMostTenRowsAndMarksMissingFiles) {
    std::vector<Candidate> candidates;
    // Two more than the menu takes. The rows come from the front of the list, so doc0 to doc9 stay
    // and doc10 and doc11 are dropped.
    for (int i = 0; i < 12; ++i) {
        candidates.push_back(Candidate{"file:///home/ada/doc" + std::to_string(i) + ".txt", true});
    }
    const auto rows = RecentDocumentsMenu::rows(candidates);
    // An assertion that ends the test, because front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front(), (Row{"doc0.txt", true, "file:///home/ada/doc0.txt"}));
    EXPECT_EQ(rows.back().title, "doc9.txt");

    // The title is the decoded last part of the path, so "%20" becomes a space, while the row
    // keeps the URL in its encoded form for opening. The slash at the end of a folder's URL does
    // not lead to an empty title, and a missing file is marked in its title as well as by the
    // flag.
    EXPECT_EQ(
        RecentDocumentsMenu::rows(
            {{"file:///home/ada/gone%20away.txt", false}, {"file:///home/ada/Projects/", true}}),
        (std::vector<Row>{{"gone away.txt (missing)", false, "file:///home/ada/gone%20away.txt"},
                          {"Projects", true, "file:///home/ada/Projects/"}}));
    EXPECT_TRUE(RecentDocumentsMenu::rows({}).empty());
    EXPECT_EQ(RecentDocumentsMenu::title, "Recent Documents");
}

TEST(RecentDocumentsVisibility, HiddenOnlyWhenStoredFalse) {
    EXPECT_TRUE(RecentDocumentsVisibility::resolved(std::nullopt).isShown);
    EXPECT_TRUE(RecentDocumentsVisibility::resolved("true").isShown);
    // The comparison is exact: "False" with a capital is not the stored "false" and leaves the
    // submenu shown.
    EXPECT_TRUE(RecentDocumentsVisibility::resolved("False").isShown);
    EXPECT_FALSE(RecentDocumentsVisibility::resolved("false").isShown);
    EXPECT_EQ(RecentDocumentsVisibility::configKey, "showRecentDocuments");
}

class DocumentOpening : public test_support::ExecutorFixture {
protected:
    // Runs the task to its end; its failure rethrown.
    void complete(platform::Task<void> task) {
        // The executor has to run before the task is asked for its result. If the task is still
        // not ready, ASSERT_TRUE leaves this helper, so result() is not reached, but the calling
        // test goes on.
        executor.runUntilIdle();
        ASSERT_TRUE(task.isReady());
        task.result();
    }

    std::shared_ptr<ScriptedDocumentWorkspace> workspace =
        std::make_shared<ScriptedDocumentWorkspace>();
};

TEST_F(DocumentOpening, ARecentDocumentOpensInItsApplication) {
    workspace->applications["org.example.Editor"] = "file:///usr/share/applications/editor.desktop";
    // The opener works in two steps: it looks up the application's URL from its identifier, then
    // opens the document with that URL. The recorded pair holds the looked-up URL, not the
    // identifier.
    EXPECT_TRUE(finish(
        RecentDocumentOpener::open(workspace, "file:///home/ada/a.txt", "org.example.Editor")));
    EXPECT_EQ(workspace->opened,
              (std::vector<std::pair<std::string, std::string>>{
                  {"file:///home/ada/a.txt", "file:///usr/share/applications/editor.desktop"}}));
    // The lookup still succeeds, so the false result below is the workspace's own answer passed
    // on.
    workspace->succeeds = false;
    EXPECT_FALSE(finish(
        RecentDocumentOpener::open(workspace, "file:///home/ada/a.txt", "org.example.Editor")));
}

TEST_F(DocumentOpening, AnApplicationNotInstalledOpensNothing) {
    EXPECT_FALSE(finish(
        RecentDocumentOpener::open(workspace, "file:///home/ada/a.txt", "org.example.Missing")));
    // The empty record shows that the opener stopped after the lookup and did not ask the
    // workspace to open with an empty URL.
    EXPECT_TRUE(workspace->opened.empty());
}

TEST_F(DocumentOpening, SystemOpenSwallowsTheWorkspacesFailure) {
    workspace->succeeds = false;
    complete(FileVerbBehavior::systemOpen(workspace, "file:///d", "file:///a.desktop"));
    workspace->throws = true;
    // complete() rethrows what the task failed with, so an exception that systemOpen let through
    // would show up here.
    EXPECT_NO_THROW(complete(FileVerbBehavior::systemOpen(workspace, "file:///d", "file:///b")));
    // Both attempts reached the workspace, so the silence above comes from swallowed failures and
    // not from calls that were never made.
    EXPECT_EQ(workspace->opened.size(), 2u);
}

TEST_F(DocumentOpening, TheOpenWithVerbOpensOnlyAChosenApplication) {
    // No choice stands for a panel that gave no application; the task still has to end normally.
    complete(FileVerbBehavior::openWithChoice(workspace, "file:///d", std::nullopt));
    EXPECT_TRUE(workspace->opened.empty());
    complete(FileVerbBehavior::openWithChoice(workspace, "file:///d", "file:///a.desktop"));
    EXPECT_EQ(workspace->opened, (std::vector<std::pair<std::string, std::string>>{
                                     {"file:///d", "file:///a.desktop"}}));
    // Revealing gives back no task, so its effect can be checked at once without running the
    // executor.
    FileVerbBehavior::reveal(*workspace, "file:///home/ada/a.txt");
    EXPECT_EQ(workspace->revealed, std::vector<std::string>{"file:///home/ada/a.txt"});
}

// The recorder below is a free function and captures nothing, so it needs a list outside the test.
// The list outlives a single test and is cleared before use.
std::vector<std::string> openerCalls;

platform::Task<void> recordingOpener(std::string document, std::string application) {
    openerCalls.push_back(document);
    openerCalls.push_back(application);
    // Without this the function would not be a coroutine and would end without returning its task.
    co_return;
}

TEST_F(DocumentOpening, TheOpenerGetsTheDocumentFirst) {
    openerCalls.clear();
    complete(FileVerbBehavior::open("file:///doc", "file:///app.desktop", recordingOpener));
    EXPECT_EQ(openerCalls, (std::vector<std::string>{"file:///doc", "file:///app.desktop"}));
}

TEST(FileVerbBehavior, TheOpenWithPanelChoosesOneApplicationAndNoFolder) {
    const auto panel = FileVerbBehavior::makeOpenWithPanel();
    EXPECT_TRUE(panel.canChooseFiles);
    EXPECT_FALSE(panel.canChooseDirectories);
    EXPECT_FALSE(panel.allowsMultipleSelection);
    EXPECT_FALSE(panel.treatsPackagesAsDirectories);
    EXPECT_EQ(panel.allowedContentTypes, std::vector<std::string>{"application/x-desktop"});
    EXPECT_EQ(panel.directory, "/usr/share/applications");
    EXPECT_EQ(panel.prompt, "Open");
    EXPECT_EQ(panel.message, "Choose an application to open this item");
}

// Members are initialised in the order of their declaration. The workspace comes last because its
// initialiser uses the directory and the worker, and its callback writes to reveals.
class LiveWorkspace : public test_support::ExecutorFixture {
protected:
    platform::InlineWorker worker;
    std::shared_ptr<platform::SimulatedApplicationDirectory> applications =
        platform::SimulatedApplicationDirectory::create();
    std::vector<std::vector<std::string>> reveals;
    std::shared_ptr<LiveDocumentWorkspace> workspace = std::make_shared<LiveDocumentWorkspace>(
        applications, worker, [this](const std::vector<std::string>& paths) {
            reveals.push_back(paths);
            return true;
        });
};

TEST_F(LiveWorkspace, FindsApplicationsByTheirDesktopEntry) {
    // The space in the path must come back as "%20": the directory holds plain paths, while the
    // workspace answers with file URLs.
    applications->install("org.example.Editor",
                          {"/usr/share/applications/org.example Editor.desktop", "Editor", {}});
    EXPECT_EQ(finish(workspace->applicationURL("org.example.Editor")),
              "file:///usr/share/applications/org.example%20Editor.desktop");
    EXPECT_EQ(finish(workspace->applicationURL("org.example.Missing")), std::nullopt);
    // A recent document of an application that is not installed opens nothing.
    EXPECT_FALSE(finish(
        RecentDocumentOpener::open(workspace, "file:///home/ada/a.txt", "org.example.Missing")));
}

TEST_F(LiveWorkspace, OpensNothingForURLsThatAreNoLocalFiles) {
    // Here only the document is unsuitable, in the next line only the application, so each of the
    // two URLs is shown to be checked.
    EXPECT_FALSE(finish(workspace->open("https://example.org/a", "file:///x.desktop")));
    EXPECT_FALSE(finish(workspace->open("file:///home/ada/a.txt", "relative.desktop")));
    // No such desktop entry: GIO cannot launch it.
    EXPECT_FALSE(finish(
        workspace->open("file:///home/ada/a.txt", "file:///nonexistent/vorlane-none.desktop")));
}

TEST_F(LiveWorkspace, RevealsTheDecodedPath) {
    workspace->reveal("file:///home/ada/notes%20v2.txt");
    // A URL that is not a file has no path to reveal; the single entry expected below shows that
    // it never reached the callback.
    workspace->reveal("https://example.org/");
    EXPECT_EQ(reveals, (std::vector<std::vector<std::string>>{{"/home/ada/notes v2.txt"}}));
}

TEST(HideOthersFilter, HidesOnlyOtherVisibleRegularApplications) {
    const std::vector<HideOthersCandidate> candidates{
        {10, true, false}, {11, false, false}, {12, true, true}, {99, true, false}};
    // 11 is left out by its first flag, 12 by its second, and 99 because it is the application to
    // keep. Only 10 remains, and the next line removes it too by naming it in the set of
    // exceptions.
    EXPECT_EQ(HideOthersFilter::targets(candidates, 99, {}), std::vector<std::int32_t>{10});
    EXPECT_TRUE(HideOthersFilter::targets(candidates, 99, {10}).empty());
    // The targets keep the order of the candidates; sorted, they would be 3 and 5.
    EXPECT_EQ(HideOthersFilter::targets({{5, true, false}, {3, true, false}}, 0, {}),
              (std::vector<std::int32_t>{5, 3}));
    EXPECT_TRUE(HideOthersFilter::targets({}, 1, {}).empty());
}

// Joins without a separator, so the digits of byte i start at position 2 * i of the text.
std::string joined(const std::vector<std::string>& pairs) {
    std::string text;
    for (const auto& pair : pairs) {
        text += pair;
    }
    return text;
}

TEST(HexText, TwoLowercaseDigitsPerByte) {
    EXPECT_TRUE(hexPairs({}).empty());
    const std::array<std::uint8_t, 3> bytes{0x00, 0x0A, 0xFF};
    EXPECT_EQ(hexPairs(bytes), (std::vector<std::string>{"00", "0a", "ff"}));
    EXPECT_EQ(joined(hexPairs(bytes)), "000aff");
    const std::array<std::uint8_t, 6> larger{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
    // Three bytes from index 2 on are 0x45, 0x67 and 0x89, so a span that does not start at its
    // array's beginning is read from the right place.
    EXPECT_EQ(joined(hexPairs(std::span(larger).subspan(2, 3))), "456789");
    std::vector<std::uint8_t> all(256);
    // The counter is an int because an eight-bit one would wrap from 255 to 0 and the loop would
    // never end.
    for (int i = 0; i < 256; ++i) {
        all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    const auto text = joined(hexPairs(all));
    EXPECT_EQ(text.size(), 512u);
    EXPECT_EQ(text.substr(0, 6), "000102");
    // 256 bytes give 512 digits, so position 506 begins the last three bytes: 253, 254 and 255.
    EXPECT_EQ(text.substr(506), "fdfeff");
}

} // namespace
} // namespace vorlane
