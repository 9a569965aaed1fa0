/*
 * Finds the parts of this process's memory that can be read again from their files and asks the
 * kernel to take them back. The listing in /proc/self/smaps is parsed line by line: a header line
 * opens a mapping, the counter lines after it complete it, and the next header or the end of the
 * text decides whether its range is kept. The kept ranges go first to pageOut and then to
 * unmapCleanPages, an order pageOutIdlePages sets. Returning free heap memory is a separate call
 * that shares no state with this.
 */
#include "Platform/Startup/StartupPages.h"

#include <malloc.h>
#include <sys/mman.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace vorlane::platform {

namespace {

// One mapping while its lines are still being read. Whether it is kept can be told only after its
// "Anonymous:" line, which follows the header.
struct Mapping {
    FileRange range;
    bool privateReadOnlyFile = false;
    bool holdsPrivateCopies = false;
};

// Cuts the next word off the front of the line and leaves the rest in place for the next call.
// From "   12 kB" it returns "12" and leaves " kB"; with nothing but blanks left, both are empty.
std::string_view nextField(std::string_view& line) {
    const auto begin = line.find_first_not_of(' ');
    if (begin == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(begin);
    const auto end = line.find(' ');
    const auto field = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return field;
}

// The whole text must be digits: "7f00" gives 0x7f00, while "7f0g" and an empty text give none.
// Together with the dash test in header this tells address ranges from other lines.
std::optional<std::uintptr_t> hex(std::string_view text) {
    std::uintptr_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A header line: "start-end perms offset dev inode path".
std::optional<Mapping> header(std::string_view line) {
    const auto range = nextField(line);
    const auto dash = range.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto start = hex(range.substr(0, dash));
    const auto end = hex(range.substr(dash + 1));
    if (!start || !end || *end <= *start) {
        return std::nullopt;
    }
    const auto permissions = nextField(line);
    nextField(line); // offset
    nextField(line); // device
    nextField(line); // inode
    // A path with a blank in it is cut there, which is enough, since only its leading '/' is
    // looked at.
    const auto path = nextField(line);
    Mapping mapping{.range = {.start = *start, .end = *end}};
    // Code and constants of a file only: "r-xp" and "r--p" are never writable; the heap, stacks,
    // [vdso] and anonymous memory hold no file's bytes, and a shared mapping's pages are other
    // processes' too.
    mapping.privateReadOnlyFile =
        (permissions == "r-xp" || permissions == "r--p") && path.starts_with('/');
    return mapping;
}

// The KiB of a "Name:   N kB" line, when it is the line named.
std::optional<std::size_t> kib(std::string_view line, std::string_view name) {
    // The names passed in end with their colon, so a longer counter name with the same beginning
    // does not match. A count of 0 is a value, not the same as none.
    if (!line.starts_with(name)) {
        return std::nullopt;
    }
    line.remove_prefix(name.size());
    const auto digits = nextField(line);
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{}) {
        return std::nullopt;
    }
    return value;
}

void keep(const std::optional<Mapping>& mapping, std::vector<FileRange>& ranges) {
    if (mapping && mapping->privateReadOnlyFile && !mapping->holdsPrivateCopies) {
        ranges.push_back(mapping->range);
    }
}

} // namespace

std::vector<FileRange> cleanFileRanges(std::string_view smaps) {
    std::vector<FileRange> ranges;
    std::optional<Mapping> current;
    while (!smaps.empty()) {
        const auto newline = smaps.find('\n');
        const auto line = smaps.substr(0, newline);
        // A last line without a newline takes all the rest, so the loop ends.
        smaps.remove_prefix(newline == std::string_view::npos ? smaps.size() : newline + 1);
        if (const auto resident = kib(line, "Rss:")) {
            if (current) {
                current->range.residentKiB = *resident;
            }
        } else if (const auto copies = kib(line, "Anonymous:")) {
            if (current) {
                current->holdsPrivateCopies = *copies != 0;
            }
        } else if (auto next = header(line)) {
            // The next header closes the mapping before it. For example "1000-3000 r-xp" of a
            // file, then "Rss: 8 kB" and "Anonymous: 0 kB", yields the range 0x1000 to 0x3000 with
            // 8 KiB resident; "Anonymous: 4 kB" would drop it.
            keep(current, ranges);
            current = next;
        }
    }
    // No header follows the last mapping, so it is decided here.
    keep(current, ranges);
    return ranges;
}

std::size_t pageOut(const std::vector<FileRange>& ranges) {
    std::size_t taken = 0;
    for (const auto& range : ranges) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the address is the mapping's own.
        if (madvise(reinterpret_cast<void*>(range.start), range.end - range.start, MADV_PAGEOUT) ==
            0) {
            // The figure comes from the listing, not from a new measurement: it is what was
            // resident when the text was read.
            taken += range.residentKiB;
        }
    }
    return taken;
}

void unmapCleanPages(const std::vector<FileRange>& ranges) {
    for (const auto& range : ranges) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the address is the mapping's own.
        (void)madvise(reinterpret_cast<void*>(range.start), range.end - range.start, MADV_DONTNEED);
    }
}

std::size_t pageOutIdlePages() {
    // If the listing cannot be opened the text is empty, no range is found and the result is 0.
    std::ifstream file("/proc/self/smaps");
    const std::string smaps{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto ranges = cleanFileRanges(smaps);
    // Paging out comes first because it works on pages still mapped here; once unmapped, they
    // would no longer be found through these ranges.
    const std::size_t taken = pageOut(ranges);
    unmapCleanPages(ranges);
    return taken;
}

// The 0 asks for no spare room to be kept at the top of the heap.
bool trimFreeHeap() {
    return ::malloc_trim(0) != 0;
}

} // namespace vorlane::platform
