// The bookmark file's uses: every application of every bookmark in the file's order, with its
// command and time; text that is no bookmark file reads as absent.
#include "Platform/Files/BookmarkFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

std::string bookmark(const std::string& href, const std::vector<std::string>& applications) {
    std::string text = "<bookmark href=\"" + href +
                       "\" added=\"2026-01-01T00:00:00Z\" modified=\"2026-01-01T00:00:00Z\" "
                       "visited=\"2026-01-01T00:00:00Z\"><info><metadata "
                       "owner=\"http://freedesktop.org\"><mime:mime-type type=\"text/plain\"/>"
                       "<bookmark:applications>";
    for (const auto& application : applications) {
        text += application;
    }
    return text + "</bookmark:applications></metadata></info></bookmark>";
}

std::string xbel(const std::vector<std::string>& bookmarks) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\" "
                       "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
                       "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">";
    for (const auto& b : bookmarks) {
        text += b;
    }
    return text + "</xbel>";
}

TEST(BookmarkFile, ListsEveryUseInTheFilesOrderWithCommandAndTime) {
    const auto text = xbel({
        bookmark("file:///home/u/a.txt",
                 {"<bookmark:application name=\"Editor\" exec=\"&apos;editor&apos;\" "
                  "modified=\"2026-03-01T10:00:00Z\" count=\"2\"/>",
                  "<bookmark:application name=\"Viewer\" exec=\"&apos;viewer&apos;\" "
                  "modified=\"2026-03-05T10:00:00Z\" count=\"1\"/>"}),
        bookmark("https://example.org/",
                 {"<bookmark:application name=\"Browser\" exec=\"&apos;browser&apos;\" "
                  "modified=\"1970-01-01T00:01:40Z\" count=\"1\"/>"}),
    });
    // The file quotes each command; a use gives it unquoted.
    const std::vector<BookmarkUse> expected = {
        {"file:///home/u/a.txt", "Editor", "editor", 1772359200},
        {"file:///home/u/a.txt", "Viewer", "viewer", 1772704800},
        {"https://example.org/", "Browser", "browser", 100},
    };
    EXPECT_EQ(readBookmarkUses(text), expected);
}

TEST(BookmarkFile, TextThatIsNoBookmarkFileReadsAsAbsent) {
    EXPECT_EQ(readBookmarkUses("<html>not bookmarks</html>"), std::nullopt);
    EXPECT_EQ(readBookmarkUses(""), std::nullopt);
    EXPECT_EQ(readBookmarkUses(xbel({})), std::vector<BookmarkUse>{});
}

} // namespace
} // namespace vorlane::platform
