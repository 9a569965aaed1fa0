// The order of a revealed folder's entries: by name, by one of the dates or by kind, either way,
// names and kinds compared as a file manager compares them ("a2" before "a10"). Ties go to the
// listing order, so the result is fully determined.
#pragma once

#include "Sources/Files/FolderEntryDescriptor.h"
#include "Sources/Files/FolderPresentation.h"

#include <vector>

namespace vorlane::FolderEntrySort {

// The same entries, sorted; none dropped or added. Any thread (the name comparison is).
//  - name: by the natural order of the last path components, ties by listing position;
//  - a date: entries with the date first, by date in the direction, ties by position; entries
//    without it last in listing order, whatever the direction;
//  - kind (absent counts as ""): entries of one kind by name ascending in either direction, ties
//    by position; different kinds by the natural order of the kind texts in the direction, and
//    kinds that differ only where that order does not look (letter case) by their bytes, so the
//    order stays a strict weak order that std::sort may rely on.
std::vector<FolderEntryDescriptor> sorted(std::vector<FolderEntryDescriptor> entries,
                                          FolderSortKey key, FolderSortDirection direction);

} // namespace vorlane::FolderEntrySort
