// The bookmark file's uses: every application of every bookmark in the file's order, with its
// command and time; text that is no bookmark file reads as absent.
#include "Platform/Files/BookmarkFile.h"

#include "tests/Support/BookmarkFileText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using test_support::bookmark;
using test_support::xbel;

TEST(BookmarkFile, ListsEveryUseInTheFilesOrderWithCommandAndTime) {
    const auto text = xbel({
        bookmark("file:///home/u/a.txt",
                 {{"Editor", "2026-03-01T10:00:00Z"}, {"Viewer", "2026-03-05T10:00:00Z"}}),
        bookmark("https://example.org/", {{"Browser", "1970-01-01T00:01:40Z"}}),
    });
    // The file quotes each command and holds its URI's placeholder; a use gives the command
    // unquoted with its URI in place.
    const std::vector<BookmarkUse> expected = {
        {"file:///home/u/a.txt", "Editor", "Editor file:///home/u/a.txt", 1772359200},
        {"file:///home/u/a.txt", "Viewer", "Viewer file:///home/u/a.txt", 1772704800},
        {"https://example.org/", "Browser", "Browser https://example.org/", 100},
    };
    EXPECT_EQ(readBookmarkUses(text), expected);
}

// A command whose file placeholder takes a file name that is not UTF-8 reads with U+FFFD in place
// of each ill-formed sequence, as the bar shows such a name: every text of a use is UTF-8.
TEST(BookmarkFile, AFileNameThatIsNoUtf8ReadsIntoTheCommandWithReplacementCharacters) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xbel version=\"1.0\" "
        "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"><bookmark "
        "href=\"file:///home/u/caf%E9%FF.txt\" added=\"2026-01-01T00:00:00Z\" "
        "modified=\"2026-01-01T00:00:00Z\" visited=\"2026-01-01T00:00:00Z\"><info><metadata "
        "owner=\"http://freedesktop.org\"><bookmark:applications><bookmark:application "
        "name=\"Editor\" exec=\"&apos;editor %f&apos;\" modified=\"1970-01-01T00:01:40Z\" "
        "count=\"1\"/></bookmark:applications></metadata></info></bookmark></xbel>";
    const std::vector<BookmarkUse> expected = {
        {"file:///home/u/caf%E9%FF.txt", "Editor", "editor /home/u/caf\uFFFD\uFFFD.txt", 100}};
    EXPECT_EQ(readBookmarkUses(text), expected);
}

TEST(BookmarkFile, TextThatIsNoBookmarkFileReadsAsAbsent) {
    EXPECT_EQ(readBookmarkUses("<html>not bookmarks</html>"), std::nullopt);
    EXPECT_EQ(readBookmarkUses(""), std::nullopt);
    EXPECT_EQ(readBookmarkUses(xbel({})), std::vector<BookmarkUse>{});
}

} // namespace
} // namespace vorlane::platform
