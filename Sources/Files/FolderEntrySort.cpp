// Sorting folder entries.
#include "Sources/Files/FolderEntrySort.h"

#include "Platform/Text/UnicodeText.h"
#include "Sources/Files/FileUrl.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace vorlane::FolderEntrySort {

namespace {

// Sorts folder entries through light rows of precomputed keys, then moves the entries out in the
// order of the rows. Names and composed kinds are worked out once per entry instead of in each
// comparison. The rows point into the entries vector, so it must not be resized or have its
// elements moved until the sort is done. Listing position is the last tie-breaker, which makes the
// result repeatable although std::sort is not stable.
struct Keyed {
    std::size_t position;
    std::string name;
    std::string kind; // composed, so kinds equal as text are equal in bytes
    const FolderEntryDescriptor* entry;
};

// Name and kind have their own cases in the comparison and do not get here, so the default stands
// for dateModified.
const std::optional<platform::WallInstant>& dateOf(const FolderEntryDescriptor& entry,
                                                   FolderSortKey key) {
    switch (key) {
    case FolderSortKey::dateAdded:
        return entry.dateAdded;
    case FolderSortKey::dateCreated:
        return entry.dateCreated;
    default:
        return entry.dateModified;
    }
}

// Negative when a orders first by name (ascending), zero when the names compare the same.
int byName(const Keyed& a, const Keyed& b) {
    return platform::naturalCompare(a.name, b.name);
}

} // namespace

std::vector<FolderEntryDescriptor> sorted(std::vector<FolderEntryDescriptor> entries,
                                          FolderSortKey key, FolderSortDirection direction) {
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        keyed.push_back(Keyed{i, FileUrl::lastPathComponent(entries[i].path),
                              platform::nfc(entries[i].kind.value_or(std::string())), &entries[i]});
    }
    const bool descending = direction == FolderSortDirection::descending;
    auto before = [key, descending](const Keyed& a, const Keyed& b) {
        switch (key) {
        case FolderSortKey::name: {
            const int order = byName(a, b);
            if (order != 0) {
                // The direction flips the names but not the tie below: equal names at positions 0
                // and 3 stay in that order both ways.
                return descending ? order > 0 : order < 0;
            }
            return a.position < b.position;
        }
        case FolderSortKey::kind: {
            if (a.kind == b.kind) {
                const int order = byName(a, b);
                return order != 0 ? order < 0 : a.position < b.position;
            }
            // Swapping the arguments reverses the order and keeps it strict, which negating the
            // result would not do for equal kinds.
            return descending ? platform::naturalLess(b.kind, a.kind)
                              : platform::naturalLess(a.kind, b.kind);
        }
        default: {
            const auto& dateA = dateOf(*a.entry, key);
            const auto& dateB = dateOf(*b.entry, key);
            if (dateA && dateB) {
                if (*dateA != *dateB) {
                    return descending ? *dateA > *dateB : *dateA < *dateB;
                }
                return a.position < b.position;
            }
            if (dateA || dateB) {
                // The dated entry goes first and the direction is not consulted, so undated
                // entries stay at the end when descending too.
                return dateA.has_value();
            }
            return a.position < b.position;
        }
        }
    };
    std::sort(keyed.begin(), keyed.end(), before);
    std::vector<FolderEntryDescriptor> result;
    result.reserve(keyed.size());
    for (const Keyed& item : keyed) {
        // Moving has to wait until here because the comparison reads dates through the row
        // pointers. Each position occurs in one row, so no entry is moved twice.
        result.push_back(std::move(entries[item.position]));
    }
    return result;
}

} // namespace vorlane::FolderEntrySort
