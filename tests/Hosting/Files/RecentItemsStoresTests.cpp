// The recently-used bookmark file: applications by their latest use, each once and only when
// installed; an application's documents newest first, bounded; faults read as empty.
#include "Hosting/Files/RecentItemsStores.h"

#include "tests/Hosting/Files/FileServiceTestSupport.h"
#include "tests/Support/BookmarkFileText.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace vorlane {
namespace {

using test_support::bookmark;
using test_support::xbel;

std::string at(int day) {
    return "2026-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T10:00:00Z";
}

RecentApplicationResolver table(std::map<std::string, std::string> ids) {
    return [ids](const std::string& name, const std::string&) -> std::optional<std::string> {
        auto found = ids.find(name);
        if (found == ids.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

TEST(RecentItems, ApplicationsComeByTheirLatestUseEachOnceAndOnlyWhenInstalled) {
    const auto text = xbel({
        bookmark("file:///home/u/a.txt", {{"Editor", at(1)}, {"Viewer", at(5)}}),
        bookmark("file:///home/u/b.txt", {{"Editor", at(9)}}),
        bookmark("file:///home/u/c.txt", {{"Removed", at(20)}, {"Player", at(3)}}),
    });
    const auto resolve = table({{"Editor", "org.example.Editor.desktop"},
                                {"Viewer", "viewer.desktop"},
                                {"Player", "player.desktop"}});
    EXPECT_EQ(recentApplicationsFromBookmarks(text, resolve),
              (std::vector<std::string>{"org.example.Editor.desktop", "viewer.desktop",
                                        "player.desktop"}));
}

TEST(RecentItems, DocumentsComeNewestFirstBoundedAndLocalOnly) {
    std::vector<std::string> bookmarks;
    for (int day = 1; day <= 12; ++day) {
        bookmarks.push_back(bookmark("file:///home/u/doc%20" + std::to_string(day) + ".txt",
                                     {{"Editor", at(day)}}));
    }
    bookmarks.push_back(bookmark("https://example.org/page", {{"Editor", at(30)}}));
    bookmarks.push_back(bookmark("file:///home/u/other.txt", {{"Viewer", at(31)}}));
    const auto text = xbel(bookmarks);
    const auto documents = recentDocumentsFromBookmarks(text, "Editor", 10);
    // The web page is the newest and counts toward the ten, so nine paths remain.
    ASSERT_EQ(documents.size(), 9u);
    EXPECT_EQ(documents.front(), "/home/u/doc 12.txt");
    EXPECT_EQ(documents.back(), "/home/u/doc 4.txt");
    EXPECT_TRUE(recentDocumentsFromBookmarks(text, "Nobody", 10).empty());
}

TEST(RecentItems, AMissingForeignOrOversizedFileReadsEmpty) {
    test_support::ScratchDir dir;
    const auto resolveAll = [](const std::string& name,
                               const std::string&) -> std::optional<std::string> { return name; };
    EXPECT_TRUE(recentApplicationsFromBookmarks("<html>not bookmarks</html>", resolveAll).empty());
    EXPECT_TRUE(recentApplicationsFromBookmarks("", resolveAll).empty());
    const auto good =
        dir.write("recently-used.xbel", xbel({bookmark("file:///a", {{"Editor", at(1)}})}));
    EXPECT_EQ(LiveRecentDocumentsStore::recentDocumentPaths("Editor", good.string()),
              (std::vector<std::string>{"/a"}));
    EXPECT_TRUE(LiveRecentDocumentsStore::recentDocumentPaths(
                    "Editor", (dir.path() / "missing.xbel").string())
                    .empty());
    const auto huge =
        dir.write("huge.xbel", std::string(LiveRecentApplicationsStore::kMaxFileBytes + 1, ' '));
    EXPECT_TRUE(LiveRecentDocumentsStore::recentDocumentPaths("Editor", huge.string()).empty());
}

TEST(RecentItems, AnApplicationsDocumentsComeByEveryNameTheFileGivesIt) {
    const auto text = xbel({
        bookmark("file:///home/u/a.txt", {{"app.example.editor", at(3)}}),
        bookmark("file:///home/u/b.txt", {{"App.Example.Editor", at(7)}}),
        bookmark("file:///home/u/c.txt", {{"app.example.editor.desktop", at(5)}}),
        // Used under two names: one row, at its latest use.
        bookmark("file:///home/u/d.txt",
                 {{"app.example.editor", at(1)}, {"App.Example.Editor", at(9)}}),
        bookmark("file:///home/u/e.txt", {{"app.example.viewer", at(20)}}),
        bookmark("file:///home/u/f.txt", {{"app.example.editorx", at(21)}}),
        bookmark("https://example.org/page", {{"app.example.editor", at(8)}}),
    });
    EXPECT_EQ(recentDocumentURIsOfApplication(text, "app.example.editor.desktop", 10),
              (std::vector<std::string>{"file:///home/u/d.txt", "file:///home/u/b.txt",
                                        "file:///home/u/c.txt", "file:///home/u/a.txt"}));
    // The page is the second newest and counts toward the limit.
    EXPECT_EQ(recentDocumentURIsOfApplication(text, "app.example.editor.desktop", 3),
              (std::vector<std::string>{"file:///home/u/d.txt", "file:///home/u/b.txt"}));
    EXPECT_TRUE(recentDocumentURIsOfApplication(text, "", 10).empty());
    EXPECT_TRUE(
        recentDocumentURIsOfApplication("<html/>", "app.example.editor.desktop", 10).empty());
}

// As mousepad writes the file: its own namespaces, the name it gives itself rather than its
// entry's id, its command quoted with the URI's placeholder, and a percent-encoded href.
const char* const gtkWrittenRecentFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <bookmark href="file:///home/u/notes%20100%25%20%C3%A9.txt" added="2026-12-28T20:55:46.999931Z" modified="2026-12-28T20:55:48.352768Z" visited="2026-12-28T20:55:46.999932Z">
    <desc>Language: ; Encoding: UTF-8; Cursor: 0:0;</desc>
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/plain"/>
        <bookmark:groups>
          <bookmark:group>Mousepad</bookmark:group>
        </bookmark:groups>
        <bookmark:applications>
          <bookmark:application name="Mousepad" exec="&apos;mousepad %u&apos;" modified="2026-12-28T20:55:48.352765Z" count="2"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
  <bookmark href="file:///home/u/older.txt" added="2026-12-20T10:00:00Z" modified="2026-12-20T10:00:00Z" visited="2026-12-20T10:00:00Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <bookmark:applications>
          <bookmark:application name="Other Editor" exec="&apos;/usr/bin/mousepad %u&apos;" modified="2026-12-20T10:00:00Z" count="1"/>
          <bookmark:application name="Viewer" exec="&apos;viewer %u&apos;" modified="2026-12-21T10:00:00Z" count="1"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";

TEST(RecentItems, AGtkProgramsDocumentsComeByTheProgramItsEntryRuns) {
    const std::string mousepad = "org.xfce.mousepad.desktop";
    const std::vector<std::string> both{"file:///home/u/notes%20100%25%20%C3%A9.txt",
                                        "file:///home/u/older.txt"};
    EXPECT_EQ(recentDocumentURIsOfApplication(gtkWrittenRecentFile, mousepad, 10, "mousepad"),
              both);
    // By name alone, "Mousepad" is not the entry's id.
    EXPECT_TRUE(recentDocumentURIsOfApplication(gtkWrittenRecentFile, mousepad, 10).empty());
    EXPECT_EQ(recentDocumentURIsOfApplication(gtkWrittenRecentFile, "viewer.desktop", 10, "viewer"),
              std::vector<std::string>{"file:///home/u/older.txt"});
    EXPECT_TRUE(recentDocumentURIsOfApplication(gtkWrittenRecentFile, "other.desktop", 10, "other")
                    .empty());
}

TEST(RecentItems, ABookmarksProgramIsTheBaseNameOfItsCommandsFirstWord) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"mousepad file:///home/u/a.txt", "mousepad"},
        {"/usr/bin/mousepad file:///home/u/a.txt", "mousepad"},
        {"  gedit", "gedit"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& [exec, program] : cases) {
        SCOPED_TRACE(exec);
        EXPECT_EQ(bookmarkProgram(exec), program);
    }
}

TEST(RecentItems, ABookmarkNameIsTheApplicationItResolvesTo) {
    struct Case {
        const char* name;
        const char* id;
        bool names;
    };
    const std::vector<Case> cases = {
        {"editor", "editor.desktop", true},
        {"Editor", "editor.desktop", true},
        {"editor.desktop", "editor.desktop", true},
        {"editor", "editor", true},
        {"Editor", "Editor.desktop", true},
        {"editor", "Editor.desktop", false},
        {"edit", "editor.desktop", false},
        {"", ".desktop", false},
        {"editor", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.id);
        EXPECT_EQ(bookmarkNamesApplication(c.name, c.id), c.names);
    }
}

class LiveRecentApplicationsStoreTest : public test_support::ExecutorFixture {};

TEST_F(LiveRecentApplicationsStoreTest, ReadsTheFileAtEachCall) {
    test_support::ScratchDir dir;
    const auto path = dir.path() / "recently-used.xbel";
    LiveRecentApplicationsStore store(path.string(), table({{"Editor", "editor.desktop"}}));
    EXPECT_TRUE(finish(store.recentBundleIDs()).empty());
    dir.write("recently-used.xbel", xbel({bookmark("file:///a", {{"Editor", at(1)}})}));
    EXPECT_EQ(finish(store.recentBundleIDs()), (std::vector<std::string>{"editor.desktop"}));
}

// A bookmark file is another program's to write, and it can grow without end: one of 50 MB of
// real bookmarks is refused at the cap without being read, and one just under the cap naming a
// different application in every bookmark is read whole, each application once.
TEST_F(LiveRecentApplicationsStoreTest,
       AFileOfFiftyMegabytesIsRefusedAndOneUnderTheCapIsReadWhole) {
    test_support::ScratchDir dir;
    const auto resolveAll = [](const std::string& name,
                               const std::string&) -> std::optional<std::string> { return name; };
    std::vector<std::string> bookmarks;
    std::size_t length = 0;
    for (int index = 0; length < LiveRecentApplicationsStore::kMaxFileBytes - 4096; ++index) {
        const auto name = "app" + std::to_string(index);
        bookmarks.push_back(
            bookmark("file:///home/user/document-" + std::to_string(index), {{name, at(1)}}));
        length += bookmarks.back().size();
    }
    const std::string underCap = xbel(bookmarks);
    ASSERT_LE(underCap.size(), LiveRecentApplicationsStore::kMaxFileBytes);
    const auto under = dir.write("recently-used.xbel", underCap);
    LiveRecentApplicationsStore read(under.string(), resolveAll);
    const auto applications = finish(read.recentBundleIDs());
    EXPECT_EQ(applications.size(), bookmarks.size());
    EXPECT_EQ(std::set<std::string>(applications.begin(), applications.end()).size(),
              bookmarks.size());

    std::string huge = underCap.substr(0, underCap.size() - std::string("</xbel>").size());
    while (huge.size() < 50u * 1024 * 1024) {
        huge += bookmarks[huge.size() % bookmarks.size()];
    }
    huge += "</xbel>";
    const auto over = dir.write("huge.xbel", huge);
    LiveRecentApplicationsStore refused(over.string(), resolveAll);
    EXPECT_TRUE(finish(refused.recentBundleIDs()).empty());
    EXPECT_TRUE(LiveRecentDocumentsStore::recentDocumentPaths("app1", over.string()).empty());
}

} // namespace
} // namespace vorlane
