// The freedesktop bookmark file format (XBEL with the desktop's application metadata), as the
// recently-used file keeps it: which application used which URI, when, and with what command.
#pragma once

#include <cstddef>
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

// How much of a bookmark file is read and kept at once.
struct BookmarkStreamLimits {
    // A file past this is not read at all. The toolkits that write the file keep only the
    // items of the last months, each under a kilobyte: a heavy user's file takes a few
    // megabytes, and 64 MiB is over ten times that while its reading still ends within a
    // fraction of a second of a worker's time.
    std::uint64_t maximumFileBytes = 64ull << 20;
    // The bookmarks are read this many bytes at a time (whole bookmarks, within the file's own
    // header and end); a single bookmark longer than this is passed over.
    std::size_t pieceBytes = 1 << 20;
    // Each application's newest uses, of the applications used last.
    std::size_t usesPerApplication = 32;
    std::size_t applications = 1024;
};

enum class BookmarkFileStatus { read, unreadable, notBookmarks, tooLarge };

struct BookmarkFileUses {
    BookmarkFileStatus status = BookmarkFileStatus::unreadable;
    // What was kept, in the file's order.
    std::vector<BookmarkUse> uses;
    std::uint64_t fileBytes = 0;
};

// The uses the bookmark file at `path` records, read as a stream: never more than a piece of it
// in memory, keeping only each application's newest uses of the applications used last, so a
// file of any size costs a bounded amount. A piece that does not read as bookmarks is passed
// over; the status is notBookmarks only when no piece read. Any thread.
BookmarkFileUses readBookmarkFile(const std::string& path, const BookmarkStreamLimits& limits = {});

} // namespace vorlane::platform
