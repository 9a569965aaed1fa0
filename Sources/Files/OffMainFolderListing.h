// The listing half of a folder service: it runs a blocking directory read on a worker, never on
// the bar's thread, stops it at the limit, and hands the entries back on the main thread. A live
// folder service answers FolderService::entries through it.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/Worker.h"
#include "Sources/Files/FolderEntryDescriptor.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {

class OffMainFolderListing final {
public:
    // Reads at most `limit` entries of the folder at the path; runs on the worker's thread, so it
    // touches nothing of the main thread. An unreadable folder is an empty list.
    using Reader = std::function<std::vector<FolderEntryDescriptor>(const std::string& path,
                                                                    std::size_t limit)>;

    // The worker must outlive every listing in flight.
    OffMainFolderListing(platform::Worker& worker, Reader reader);

    // The reader's answer for the path, cut to `limit` should the reader read more; a reader
    // that throws gives an empty list. Called on the main thread; the answer arrives on a later
    // turn of the main executor.
    platform::Task<std::vector<FolderEntryDescriptor>> entries(std::string path, std::size_t limit);

private:
    platform::Worker* worker_;
    std::shared_ptr<const Reader> reader_;
};

} // namespace vorlane
