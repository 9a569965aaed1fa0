// The bookmark file through GLib's reader.
#include "Platform/Files/BookmarkFile.h"

#include "Platform/Text/UnicodeText.h"

#include <glib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vorlane::platform {

namespace {

struct BookmarkFileFree {
    void operator()(GBookmarkFile* file) const { g_bookmark_file_free(file); }
};

constexpr std::string_view bookmarkEnd = "</bookmark>";

// Where the next bookmark element begins ("<bookmark" then a space or '>'; never the
// "<bookmark:" elements of its metadata).
std::size_t bookmarkStart(const std::string& text, std::size_t from) {
    for (auto at = text.find("<bookmark", from); at != std::string::npos;
         at = text.find("<bookmark", at + 1)) {
        const auto after = at + 9;
        if (after < text.size() &&
            (text[after] == ' ' || text[after] == '>' || text[after] == '\n' ||
             text[after] == '\t' || text[after] == '\r')) {
            return at;
        }
    }
    return std::string::npos;
}

// Each application's newest uses, of the applications used last, in the order they came.
class UseKeeper {
public:
    explicit UseKeeper(const BookmarkStreamLimits& limits) : limits_(limits) {}

    void add(std::vector<BookmarkUse> uses) {
        for (auto& use : uses) {
            auto& kept = kept_[use.application];
            kept.latest = std::max(kept.latest, use.when);
            kept.uses.emplace_back(next_++, std::move(use));
            if (kept.uses.size() >= 2 * limits_.usesPerApplication + 1) {
                trim(kept);
            }
        }
        if (kept_.size() >= 2 * limits_.applications + 1) {
            trimApplications();
        }
    }

    std::vector<BookmarkUse> finish() {
        trimApplications();
        std::vector<std::pair<std::uint64_t, BookmarkUse>> all;
        for (auto& [name, kept] : kept_) {
            trim(kept);
            std::move(kept.uses.begin(), kept.uses.end(), std::back_inserter(all));
        }
        kept_.clear();
        std::sort(all.begin(), all.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<BookmarkUse> uses;
        uses.reserve(all.size());
        for (auto& [order, use] : all) {
            uses.push_back(std::move(use));
        }
        return uses;
    }

private:
    struct Kept {
        std::int64_t latest = LLONG_MIN;
        std::vector<std::pair<std::uint64_t, BookmarkUse>> uses;
    };

    void trim(Kept& kept) const {
        if (kept.uses.size() <= limits_.usesPerApplication) {
            return;
        }
        std::stable_sort(kept.uses.begin(), kept.uses.end(), [](const auto& a, const auto& b) {
            return a.second.when > b.second.when;
        });
        kept.uses.resize(limits_.usesPerApplication);
    }
    void trimApplications() {
        if (kept_.size() <= limits_.applications) {
            return;
        }
        std::vector<std::pair<std::int64_t, std::string>> latest;
        latest.reserve(kept_.size());
        for (const auto& [name, kept] : kept_) {
            latest.emplace_back(kept.latest, name);
        }
        std::nth_element(latest.begin(),
                         latest.begin() + static_cast<std::ptrdiff_t>(limits_.applications),
                         latest.end(), [](const auto& a, const auto& b) { return a > b; });
        for (auto at = latest.begin() + static_cast<std::ptrdiff_t>(limits_.applications);
             at != latest.end(); ++at) {
            kept_.erase(at->second);
        }
    }

    BookmarkStreamLimits limits_;
    std::unordered_map<std::string, Kept> kept_;
    std::uint64_t next_ = 0;
};

} // namespace

std::optional<std::vector<BookmarkUse>> readBookmarkUses(std::string_view xbel) {
    std::unique_ptr<GBookmarkFile, BookmarkFileFree> file(g_bookmark_file_new());
    GError* error = nullptr;
    if (!g_bookmark_file_load_from_data(file.get(), xbel.data(), xbel.size(), &error)) {
        if (error != nullptr) {
            g_error_free(error);
        }
        return std::nullopt;
    }
    std::vector<BookmarkUse> uses;
    gsize uriCount = 0;
    gchar** uris = g_bookmark_file_get_uris(file.get(), &uriCount);
    for (gsize i = 0; i < uriCount; ++i) {
        gsize appCount = 0;
        gchar** apps = g_bookmark_file_get_applications(file.get(), uris[i], &appCount, nullptr);
        for (gsize j = 0; j < appCount; ++j) {
            gchar* exec = nullptr;
            guint count = 0;
            GDateTime* stamp = nullptr;
            if (!g_bookmark_file_get_application_info(file.get(), uris[i], apps[j], &exec, &count,
                                                      &stamp, nullptr)) {
                continue;
            }
            BookmarkUse use;
            use.uri = uris[i];
            use.application = apps[j];
            // The toolkit puts the file's name in for a file placeholder as the file system
            // holds it, which need not be UTF-8: shown with U+FFFD for what is not, as the bar
            // shows such a name everywhere.
            use.exec = exec != nullptr ? repairUtf8(exec) : "";
            g_free(exec);
            use.when = stamp != nullptr ? g_date_time_to_unix(stamp) : 0;
            uses.push_back(std::move(use));
        }
        g_strfreev(apps);
    }
    g_strfreev(uris);
    return uses;
}

namespace {

// The file read in chunks: its beginning (up to its first bookmark) kept, the bookmarks after it
// gathered into pieces of at most the piece size, each read within that beginning, and a bookmark
// longer than a piece passed over alone.
class BookmarkPieces {
public:
    explicit BookmarkPieces(const BookmarkStreamLimits& limits)
        : limits_(limits), keeper_(limits) {}

    // False once the file has no bookmark within the first piece's worth of bytes: it is read no
    // further.
    bool take(const char* bytes, std::size_t count) {
        pending_.append(bytes, count);
        if (!header_) {
            const auto start = bookmarkStart(pending_, 0);
            if (start == std::string::npos) {
                return pending_.size() <= limits_.pieceBytes;
            }
            header_ = pending_.substr(0, start);
            pending_.erase(0, start);
        }
        for (;;) {
            const auto close = pending_.find(bookmarkEnd);
            if (close == std::string::npos) {
                if (pending_.size() > limits_.pieceBytes) {
                    // One bookmark longer than a piece: passed over up to its end.
                    passingOver_ = true;
                    pending_.erase(0, pending_.size() - bookmarkEnd.size());
                }
                return true;
            }
            const auto stop = close + bookmarkEnd.size();
            // One bookmark longer than a piece is passed over alone.
            if (!passingOver_ && stop <= limits_.pieceBytes) {
                piece_.append(pending_, 0, stop);
                if (piece_.size() >= limits_.pieceBytes) {
                    readPiece();
                }
            }
            passingOver_ = false;
            pending_.erase(0, stop);
        }
    }

    // What the whole file gave, once read to its end (or as far as it was read).
    void finish(BookmarkFileUses& result) {
        if (!header_) {
            // No bookmark at all: a bookmark file of none, or something else.
            const bool empty = pending_.size() <= limits_.pieceBytes && readBookmarkUses(pending_);
            result.status = empty ? BookmarkFileStatus::read : BookmarkFileStatus::notBookmarks;
            return;
        }
        readPiece();
        result.status = anyPieceRead_ || !anyPieceRefused_ ? BookmarkFileStatus::read
                                                           : BookmarkFileStatus::notBookmarks;
        result.uses = keeper_.finish();
    }

private:
    void readPiece() {
        if (piece_.empty()) {
            return;
        }
        if (auto uses = readBookmarkUses(*header_ + piece_ + "</xbel>")) {
            anyPieceRead_ = true;
            keeper_.add(std::move(*uses));
        } else {
            anyPieceRefused_ = true;
        }
        piece_.clear();
    }

    const BookmarkStreamLimits& limits_;
    UseKeeper keeper_;
    bool anyPieceRead_ = false;
    bool anyPieceRefused_ = false;
    // The file's own beginning (up to its first bookmark), which every piece is read within.
    std::optional<std::string> header_;
    std::string pending_;
    std::string piece_;
    bool passingOver_ = false;
};

} // namespace

BookmarkFileUses readBookmarkFile(const std::string& path, const BookmarkStreamLimits& limits) {
    BookmarkFileUses result;
    // Not blocking on a pipe put in its place; only a regular file is read.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return result;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return result;
    }
    result.fileBytes = static_cast<std::uint64_t>(status.st_size);
    if (result.fileBytes > limits.maximumFileBytes) {
        ::close(descriptor);
        result.status = BookmarkFileStatus::tooLarge;
        return result;
    }
    BookmarkPieces pieces(limits);
    std::vector<char> buffer(64 * 1024);
    for (bool end = false; !end;) {
        const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            ::close(descriptor);
            return BookmarkFileUses{BookmarkFileStatus::unreadable, {}, result.fileBytes};
        }
        end = count == 0;
        if (!pieces.take(buffer.data(), static_cast<std::size_t>(count))) {
            break;
        }
    }
    ::close(descriptor);
    pieces.finish(result);
    return result;
}

} // namespace vorlane::platform
