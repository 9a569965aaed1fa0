// The freedesktop bookmark file format (XBEL with the desktop's application metadata), as the
// recently-used file keeps it: which application used which URI, when, and with what command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {

// One application's latest use of one bookmarked URI.
struct BookmarkUse {
    std::string uri;
    std::string application; // the name the bookmark file gives the application
    std::string exec;        // the command it was run with, unquoted, the URI put in for its
                             // placeholder; may be empty
    std::int64_t when = 0;   // seconds since the epoch; 0 when the file gives no time

    bool operator==(const BookmarkUse&) const = default;
};

// Every use the text records, bookmark by bookmark in the file's order and, inside a bookmark,
// application by application; absent when the text is not a bookmark file. Any thread.
std::optional<std::vector<BookmarkUse>> readBookmarkUses(std::string_view xbel);

} // namespace vorlane::platform
