// What the process's start-up alone ran, handed back once it has settled, and the heap a burst of
// work freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vorlane::platform {

// A range of the process's code, as the kernel lists its mappings.
struct CodeRange {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::size_t residentKiB = 0;

    friend bool operator==(const CodeRange&, const CodeRange&) = default;
};

// The ranges of a mappings listing in /proc/PID/smaps form that a release may page out: private
// executable mappings of a file, not writable and holding no private copy of any page (a
// patched or relocated page lives only in the process), with some page resident.
std::vector<CodeRange> idleCodeRanges(std::string_view smaps);

// Asks the kernel to page out the ranges' resident pages (MADV_PAGEOUT). A clean page of a file
// is dropped and read back from the file when next run; a page the process wrote cannot be
// paged out without swap, and with swap comes back as written, so no page ever changes what it
// holds: the resident size is all that changes. A page shared with another process stays. Returns
// the resident KiB of the ranges the kernel accepted.
std::size_t pageOut(const std::vector<CodeRange>& ranges);

// Pages out the code of the program and its libraries that the process mapped in: the kernel
// maps code in wide windows around every page start-up runs, and an idle process runs little of
// it again. Returns the resident KiB asked for.
std::size_t pageOutIdleCode();

// Hands the heap's free pages back to the kernel (malloc_trim): the allocator keeps what a burst
// of work (a web page and its engine) freed for later, counted as the process's own meanwhile.
// Returns whether any page was handed back.
bool trimFreeHeap();

} // namespace vorlane::platform
