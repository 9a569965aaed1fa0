// Reading a folder on a worker.
#include "Sources/Files/OffMainFolderListing.h"

#include "Platform/Scheduling/MainThread.h"

#include <exception>
#include <utility>

namespace vorlane {

namespace {

// A free coroutine that takes the worker and the shared reader instead of this, so a listing in
// flight does not need the OffMainFolderListing object to stay alive.
platform::Task<std::vector<FolderEntryDescriptor>>
listOffMain(platform::Worker* worker, std::shared_ptr<const OffMainFolderListing::Reader> reader,
            std::string path, std::size_t limit) {
    platform::assertMainThread("OffMainFolderListing.entries");
    // Built as a named local before the co_await; it owns copies of what the worker reads.
    auto read = [reader = std::move(reader), path = std::move(path),
                 limit]() -> std::vector<FolderEntryDescriptor> {
        try {
            std::vector<FolderEntryDescriptor> entries = (*reader)(path, limit);
            // Guards against a reader that ignores its limit: with limit 3 and 5 entries read, the
            // first 3 remain.
            if (entries.size() > limit) {
                entries.resize(limit);
            }
            return entries;
        } catch (const std::exception&) {
            // Covers exceptions derived from std::exception; the caller cannot tell such a failure
            // from an empty folder.
            return {};
        }
    };
    std::vector<FolderEntryDescriptor> entries = co_await platform::runOffMain(*worker, read);
    co_return entries;
}

} // namespace

// The reader is stored once behind a shared pointer to const, so listings share it without copying
// it.
OffMainFolderListing::OffMainFolderListing(platform::Worker& worker, Reader reader)
    : worker_(&worker), reader_(std::make_shared<const Reader>(std::move(reader))) {}

platform::Task<std::vector<FolderEntryDescriptor>>
OffMainFolderListing::entries(std::string path, std::size_t limit) {
    return listOffMain(worker_, reader_, std::move(path), limit);
}

} // namespace vorlane
