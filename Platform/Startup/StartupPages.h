// What the process's start-up alone ran, handed back once it has settled, and the heap a burst of
// work freed. The pages handed back are those of files the process maps only to read or run
// (code, constants): each can be read back from its file unchanged whenever it is needed again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vorlane::platform {

// A range of the process's mappings, as the kernel lists them.
struct FileRange {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::size_t residentKiB = 0;

    friend bool operator==(const FileRange&, const FileRange&) = default;
};

// The ranges of a mappings listing in /proc/PID/smaps form whose pages are all their file's own:
// private mappings of a file that are not writable (code, constants) and hold no private copy of
// any page (a patched or relocated page lives only in the process, and the loader seals what it
// relocated as read-only). Resident or not: a list made before the pages are run still serves.
std::vector<FileRange> cleanFileRanges(std::string_view smaps);

// Asks the kernel to page out the ranges' resident pages (MADV_PAGEOUT). A clean page of a file
// is dropped and read back from the file when next run; a page the process wrote cannot be
// paged out without swap, and with swap comes back as written, so no page ever changes what it
// holds: the resident size is all that changes. A page another process maps too stays (see
// unmapCleanPages). Returns the resident KiB of the ranges the kernel accepted. Makes no
// allocation: a signal handler may call it.
std::size_t pageOut(const std::vector<FileRange>& ranges);

// Takes the ranges' pages out of this process's resident set even where another process maps
// them too (MADV_DONTNEED): they stay in the file cache, for the others and to be mapped again
// when next read. Only for ranges cleanFileRanges gave: a private copy of a page would be lost,
// its file's bytes read in its place. Makes no allocation: a signal handler may call it.
void unmapCleanPages(const std::vector<FileRange>& ranges);

// Hands back the pages of files the program and its libraries mapped only to read or run: the
// kernel maps them in wide windows around every page start-up touches, and an idle process
// touches little of them again. Pages no other process maps leave memory (pageOut); the rest
// leave this process (unmapCleanPages). Returns the resident KiB of the ranges taken.
std::size_t pageOutIdlePages();

// Hands the heap's free pages back to the kernel (malloc_trim): the allocator keeps what a burst
// of work (a web page and its engine) freed for later, counted as the process's own meanwhile.
// Returns whether any page was handed back.
bool trimFreeHeap();

} // namespace vorlane::platform
