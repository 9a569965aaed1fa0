// Test seams of a store's changes to its folder: the atomic write's own hooks, passed to every
// file the store writes, and a hook before every file it removes. Tests use them to interrupt
// a store at each step of a save, in process (a throw) or by ending the process.
#pragma once

#include "Platform/Storage/AtomicFile.h"

#include <filesystem>
#include <functional>

namespace vorlane {

struct StoreWriteHooks {
    platform::AtomicWriteHooks atomicWrite;
    // Runs before the store removes the file at the path; whatever it throws counts as a failed
    // removal, which leaves the file in place.
    std::function<void(const std::filesystem::path& file)> beforeRemove;
};

} // namespace vorlane
