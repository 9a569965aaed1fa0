// What the process's start-up alone needed, handed back once it has settled.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace vorlane::platform {

// Unmaps the pages of the program's and its libraries' read-only file mappings: the kernel maps
// code in wide windows around every page start-up runs, and an idle process runs little of it
// again. The pages stay in the file cache, and whatever runs later maps them back on its first
// touch, so nothing changes but the resident size. A mapping holding a private copy of any page
// (a relocation, a patch) is left whole, since unmapping would bring back the file's bytes.
// Returns the KiB unmapped.
std::size_t releaseStartupFilePages();

// The same over a mappings listing in /proc/PID/smaps form, for the mappings of this process it
// names whose file is one of `files`. The program passes the program's and its loaded
// libraries' files: those stay mapped while it runs, where a file another thread maps and unmaps
// could give its addresses to fresh memory between the listing and the release.
std::size_t releaseStartupFilePages(std::string_view smaps, const std::set<std::string>& files);

} // namespace vorlane::platform
