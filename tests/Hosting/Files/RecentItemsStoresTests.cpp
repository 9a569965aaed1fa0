// The recently-used bookmark file: applications by their latest use, each once and only when
// installed; an application's documents newest first, bounded; faults read as empty.
#include "Hosting/Files/RecentItemsStores.h"

#include "Platform/Files/BookmarkFile.h"
#include "tests/Hosting/Files/FileServiceTestSupport.h"
#include "tests/Support/BookmarkFileText.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::bookmark;
using test_support::xbel;

// Builds bookmark files as text and checks which applications and documents are read from them, in
// what order and up to what bound. Each test sets the order of use through the day numbers it
// gives to at, and says what is installed through a resolver such as the one table returns. The
// text goes straight to the parsing functions, or through a scratch file to the live stores and
// the stream reader. The day is padded to two digits and placed in March, so it must lie from 1 to
// 31: 5 gives 2026-03-05T10:00:00Z.
std::string at(int day) {
    return "2026-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T10:00:00Z";
}

// The resolver keeps its own copy of the map, so it may outlive the temporary a test passes in. It
// looks at the name alone, and a name not in the map counts as not installed.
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
    // Editor is used on days 1 and 9 and counts once, at 9, ahead of Viewer at 5 and Player at 3.
    // Removed has the newest use, day 20, but the table below does not know it, so it must vanish
    // without leaving a gap.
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
    // The days rise through the file, the reverse of the expected order, so a result in file order
    // would fail.
    for (int day = 1; day <= 12; ++day) {
        bookmarks.push_back(bookmark("file:///home/u/doc%20" + std::to_string(day) + ".txt",
                                     {{"Editor", at(day)}}));
    }
    bookmarks.push_back(bookmark("https://example.org/page", {{"Editor", at(30)}}));
    // The newest bookmark of all, but used by Viewer alone: it must neither be listed for Editor
    // nor take one of its ten places.
    bookmarks.push_back(bookmark("file:///home/u/other.txt", {{"Viewer", at(31)}}));
    const auto text = xbel(bookmarks);
    const auto documents = recentDocumentsFromBookmarks(text, "Editor", 10);
    // The web page is the newest and counts toward the ten, so nine paths remain.
    ASSERT_EQ(documents.size(), 9u);
    EXPECT_EQ(documents.front(), "/home/u/doc 12.txt");
    // The ten newest uses by Editor are the page at day 30 and documents 12 down to 4, so document
    // 4 is the last path. The %20 of the address is a space again in the path.
    EXPECT_EQ(documents.back(), "/home/u/doc 4.txt");
    EXPECT_TRUE(recentDocumentsFromBookmarks(text, "Nobody", 10).empty());
}

TEST(RecentItems, AMissingForeignOrOversizedFileReadsEmpty) {
    test_support::ScratchDir dir;
    // Treats every name as installed under that same name, so an empty result can only come from
    // the text.
    const auto resolveAll = [](const std::string& name,
                               const std::string&) -> std::optional<std::string> { return name; };
    EXPECT_TRUE(recentApplicationsFromBookmarks("<html>not bookmarks</html>", resolveAll).empty());
    EXPECT_TRUE(recentApplicationsFromBookmarks("", resolveAll).empty());
    const auto good =
        dir.write("recently-used.xbel", xbel({bookmark("file:///a", {{"Editor", at(1)}})}));
    // The same call on a good file gives a path, which shows that the empty results below come
    // from the files and not from the name asked for.
    EXPECT_EQ(LiveRecentDocumentsStore::recentDocumentPaths("Editor", good.string()),
              (std::vector<std::string>{"/a"}));
    EXPECT_TRUE(LiveRecentDocumentsStore::recentDocumentPaths(
                    "Editor", (dir.path() / "missing.xbel").string())
                    .empty());
    // Nine mebibytes of spaces hold no bookmark, so there is nothing to list.
    const auto blank = dir.write("blank.xbel", std::string(9 * 1024 * 1024, ' '));
    EXPECT_TRUE(LiveRecentDocumentsStore::recentDocumentPaths("Editor", blank.string()).empty());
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
    // By latest use the matches are d at 9, the page at 8, b at 7, c at 5 and a at 3, and the page
    // is then dropped because it is not a local file. The name ending in editorx shares only a
    // beginning with the id, so its day 21 must not bring it in.
    EXPECT_EQ(recentDocumentURIsOfApplication(text, "app.example.editor.desktop", 10),
              (std::vector<std::string>{"file:///home/u/d.txt", "file:///home/u/b.txt",
                                        "file:///home/u/c.txt", "file:///home/u/a.txt"}));
    // The page is the second newest and counts toward the limit.
    EXPECT_EQ(recentDocumentURIsOfApplication(text, "app.example.editor.desktop", 3),
              (std::vector<std::string>{"file:///home/u/d.txt", "file:///home/u/b.txt"}));
    // An empty id matches no bookmark rather than all of them.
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
    // The last argument is the program the entry runs. It finds the first bookmark through the
    // quoted command and the second through /usr/bin/mousepad, although that one is named Other
    // Editor. The addresses come back percent-encoded as written, since this function returns URIs
    // and not paths.
    EXPECT_EQ(recentDocumentURIsOfApplication(gtkWrittenRecentFile, mousepad, 10, "mousepad"),
              both);
    // By name alone, "Mousepad" is not the entry's id.
    EXPECT_TRUE(recentDocumentURIsOfApplication(gtkWrittenRecentFile, mousepad, 10).empty());
    // This bookmark carries two applications, and the match on the second one must be enough to
    // list it.
    EXPECT_EQ(recentDocumentURIsOfApplication(gtkWrittenRecentFile, "viewer.desktop", 10, "viewer"),
              std::vector<std::string>{"file:///home/u/older.txt"});
    // The word other is only a part of the name Other Editor, and that application's command runs
    // mousepad, so neither name nor program matches.
    EXPECT_TRUE(recentDocumentURIsOfApplication(gtkWrittenRecentFile, "other.desktop", 10, "other")
                    .empty());
}

TEST(RecentItems, ABookmarksProgramIsTheBaseNameOfItsCommandsFirstWord) {
    // Each pair is a command and the program expected from it. The first word must be cut off
    // before the base name is taken: otherwise the second command would give a.txt, from the
    // address at its end. Leading spaces are skipped, and a command of nothing but spaces has no
    // program.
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
    // A name matches when it equals the id, with or without .desktop, either as written or in
    // lower case. Only the name is lowered, never the id, so Editor matches editor.desktop while
    // editor does not match Editor.desktop. An empty name must fail even for the id .desktop,
    // which adding the suffix would otherwise produce.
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
    // The store exists before its file does. The first call finds nothing, and the second must see
    // the file written in between, so neither the content nor its absence may be remembered.
    EXPECT_TRUE(finish(store.recentBundleIDs()).empty());
    dir.write("recently-used.xbel", xbel({bookmark("file:///a", {{"Editor", at(1)}})}));
    EXPECT_EQ(finish(store.recentBundleIDs()), (std::vector<std::string>{"editor.desktop"}));
}

// A bookmark file is another program's to write, and it can grow without end: one of 50 MB of
// real bookmarks, each naming an application of its own, is read as a stream and gives the
// applications used last, each once, and the newest documents of one of them; one too large to
// read at all gives nothing and says so in the log.
TEST_F(LiveRecentApplicationsStoreTest,
       AFileOfFiftyMegabytesIsReadAsAStreamAndOneTooLargeToReadIsLogged) {
    test_support::ScratchDir dir;
    const auto resolveAll = [](const std::string& name,
                               const std::string&) -> std::optional<std::string> { return name; };
    std::string huge = xbel({});
    // Cuts the closing tag off an empty document so that bookmarks can be appended one by one; the
    // tag is put back after the last. This relies on xbel ending in exactly that tag.
    huge.resize(huge.size() - std::string("</xbel>").size());
    // Length of the opening part, taken off below so that the size check counts the bookmarks. The
    // loop stops on the whole length, and the hundred late bookmarks more than make up the
    // difference.
    const auto prefixEnd = huge.size();
    int count = 0;
    while (huge.size() < 50u * 1024 * 1024) {
        // The days rise through the file, so the newest uses are its last.
        const auto name = "app" + std::to_string(count);
        huge += bookmark("file:///home/user/document-" + std::to_string(count),
                         {{name, "2026-03-01T10:00:" + std::string(count % 60 < 10 ? "0" : "") +
                                     std::to_string(count % 60) + "Z"}});
        ++count;
    }
    // The last application used many documents, past what is kept of one.
    for (int index = 0; index < 100; ++index) {
        // The remainder runs from 0 to 14, so the days run from 10 to 24 and then start again.
        huge += bookmark("file:///home/user/late-" + std::to_string(index),
                         {{"late", at(10 + index % 15)}});
    }
    huge += "</xbel>";
    ASSERT_GT(huge.size() - prefixEnd, 50u * 1024 * 1024);
    const auto path = dir.write("recently-used.xbel", huge);
    LiveRecentApplicationsStore read(path.string(), resolveAll);
    const auto applications = finish(read.recentBundleIDs());
    // Default limits, taken from the type so that the checks follow when a default changes.
    const platform::BookmarkStreamLimits limits;
    // The file names far more applications than the limit, so the result must fill it exactly.
    ASSERT_EQ(applications.size(), limits.applications);
    // Every numbered application is used on day 1 and late from day 10 on, so late leads whatever
    // order the others take.
    EXPECT_EQ(applications.front(), "late");
    // A set drops repeats, so equal sizes mean that no application is listed twice, though late
    // stands in a hundred bookmarks.
    EXPECT_EQ(std::set<std::string>(applications.begin(), applications.end()).size(),
              applications.size());
    const auto documents = LiveRecentDocumentsStore::recentDocumentPaths("late", path.string());
    // Ten come back with no limit passed. Day 24 falls on indexes 14, 29, 44, 59, 74 and 89, so
    // several documents share the newest time and the one earliest in the file leads.
    ASSERT_EQ(documents.size(), 10u);
    // The newest day (24) first: documents 14, 29, 44, ...
    EXPECT_EQ(documents.front(), "/home/user/late-14");

    // Past the size a file is read at all (a sparse file: nothing of it is written or read).
    const auto tooLarge = dir.path() / "too-large.xbel";
    { std::ofstream create(tooLarge); }
    // One byte past the limit, the smallest size that must be refused.
    std::filesystem::resize_file(tooLarge, limits.maximumFileBytes + 1);
    // Has to exist before the store reads, or the line that reports the refusal would be missed.
    test_support::CapturedDebugLog log;
    LiveRecentApplicationsStore refused(tooLarge.string(), resolveAll);
    EXPECT_TRUE(finish(refused.recentBundleIDs()).empty());
    EXPECT_TRUE(
        test_support::hasLine(log, "recently used file " + tooLarge.string() + " passed over: "));
}

// The stream's pieces: bookmarks split across pieces read as a whole file does, a bookmark
// longer than a piece is passed over alone, and each application keeps only its newest uses.
TEST(RecentItems, TheStreamReadsPiecesAsTheWholeFileAndBoundsWhatItKeeps) {
    test_support::ScratchDir dir;
    std::vector<std::string> bookmarks;
    for (int index = 0; index < 200; ++index) {
        // Seven applications share 200 bookmarks, 28 or 29 each. Because 28 is a multiple of 7,
        // each application sees just four different days: app0 has 1, 8, 15 and 22. Equal times
        // are therefore common.
        bookmarks.push_back(bookmark("file:///home/u/" + std::to_string(index),
                                     {{"app" + std::to_string(index % 7), at(1 + index % 28)}}));
    }
    const auto text = xbel(bookmarks);
    const auto path = dir.write("recently-used.xbel", text);
    platform::BookmarkStreamLimits small;
    // Far smaller than the text, so that bookmarks fall across the edges of pieces and have to be
    // joined again.
    small.pieceBytes = 700;
    // Well above the 29 uses an application can have here, so nothing is dropped and the streamed
    // result can equal the whole one.
    small.usesPerApplication = 1000;
    // Reads the text in one go, without limits passed. This is the reference for the comparisons
    // below.
    const auto whole = platform::readBookmarkUses(text);
    ASSERT_TRUE(whole);
    const auto streamed = platform::readBookmarkFile(path.string(), small);
    EXPECT_EQ(streamed.status, platform::BookmarkFileStatus::read);
    EXPECT_EQ(streamed.uses, *whole);

    // One bookmark far longer than a piece, among others.
    auto withLong = bookmarks;
    // The address alone is over seven times the piece size. With three bookmarks before it and 197
    // after, the test shows that reading goes on behind it: the result must equal that of the file
    // without it.
    withLong.insert(withLong.begin() + 3,
                    bookmark("file:///home/u/" + std::string(5000, 'x'), {{"app0", at(2)}}));
    const auto longPath = dir.write("long.xbel", xbel(withLong));
    const auto passed = platform::readBookmarkFile(longPath.string(), small);
    EXPECT_EQ(passed.status, platform::BookmarkFileStatus::read);
    EXPECT_EQ(passed.uses, *whole);

    small.usesPerApplication = 3;
    small.applications = 2;
    const auto bounded = platform::readBookmarkFile(path.string(), small);
    // Two applications with three uses each make six. Every application has at least 28 uses, so
    // both limits are reached.
    ASSERT_EQ(bounded.uses.size(), 6u);
    std::map<std::string, std::vector<std::int64_t>> kept;
    for (const auto& use : bounded.uses) {
        kept[use.application].push_back(use.when);
    }
    ASSERT_EQ(kept.size(), 2u);
    for (const auto& [name, times] : kept) {
        // Looks up the application's newest time in the unbounded reading, to prove that the uses
        // dropped were older ones or equal.
        std::int64_t newest = 0;
        for (const auto& use : *whole) {
            if (use.application == name) {
                newest = std::max(newest, use.when);
            }
        }
        // Compares the largest kept time and not the first, so the test does not depend on the
        // order of the kept uses.
        EXPECT_EQ(*std::max_element(times.begin(), times.end()), newest) << name;
    }
    // A file that cannot be opened and one that opens but holds something else have different
    // statuses, so a caller can tell them apart even though both give no uses.
    EXPECT_EQ(platform::readBookmarkFile((dir.path() / "none.xbel").string()).status,
              platform::BookmarkFileStatus::unreadable);
    const auto html = dir.write("page.xbel", "<html>not bookmarks</html>");
    EXPECT_EQ(platform::readBookmarkFile(html.string()).status,
              platform::BookmarkFileStatus::notBookmarks);
}

} // namespace
} // namespace vorlane
