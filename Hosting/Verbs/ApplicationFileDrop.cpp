// File drops on application items.
#include "Hosting/Verbs/ApplicationFileDrop.h"

#include "Sources/Files/FileUrl.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"

#include <filesystem>
#include <utility>

namespace vorlane {

namespace ApplicationFileDrop {

// Looks at the count alone: two files dragged with one bar item give an empty list, whose size of
// 0 makes mark() answer unmarked.
std::vector<std::string> deliverablePayload(const std::vector<std::string>& files,
                                            std::int64_t draggedItemCount) {
    if (draggedItemCount != 0) {
        return {};
    }
    return files;
}

// Both counts must come from the same list of files. openableCount() counts a path at most once,
// so equality means every file: 3 of 3 accepts, 2 of 3 refuses. Zero files are caught first, as 0
// == 0 would otherwise read as accepts.
Mark mark(bool declaresApplication, std::int64_t payloadCount, std::int64_t openableCount) {
    if (!declaresApplication || payloadCount <= 0) {
        return Mark::unmarked;
    }
    return openableCount == payloadCount ? Mark::accepts : Mark::refuses;
}

} // namespace ApplicationFileDrop

ApplicationFileDropBehavior::ApplicationFileDropBehavior(Services services)
    : services_(std::move(services)) {}

std::optional<std::string>
ApplicationFileDropBehavior::normalisedLocation(const std::string& applicationID) const {
    if (!services_.location) {
        return std::nullopt;
    }
    const auto location = services_.location(applicationID);
    if (!location) {
        return std::nullopt;
    }
    // Normalising works on the text alone, so "/apps/x/../a.desktop" becomes "/apps/a.desktop",
    // while symbolic links are not followed.
    return std::filesystem::path(*location).lexically_normal().string();
}

std::int64_t ApplicationFileDropBehavior::openableCount(const std::vector<std::string>& paths,
                                                        const std::string& bundleID) const {
    platform::assertMainThread("ApplicationFileDropBehavior.openableCount");
    if (paths.empty()) {
        return 0;
    }
    const auto own = normalisedLocation(bundleID);
    if (!own || !services_.applicationsForFile) {
        return 0;
    }
    std::int64_t count = 0;
    for (const auto& path : paths) {
        for (const auto& candidate : services_.applicationsForFile(path)) {
            // A candidate without a location yields none, which cannot equal own, since own is
            // known to hold a value here.
            if (normalisedLocation(candidate) == own) {
                ++count;
                // Stops at the first match, so two candidates at the same location do not count
                // one file twice.
                break;
            }
        }
    }
    return count;
}

platform::Task<bool> ApplicationFileDropBehavior::open(std::vector<std::string> paths,
                                                       std::string bundleID) {
    platform::assertMainThread("ApplicationFileDropBehavior.open");
    if (paths.empty() || !services_.documents) {
        co_return false;
    }
    // The coroutine frame holds its own reference to the workspace, and nothing below touches a
    // member, so the awaits do not depend on this object staying alive.
    const auto documents = services_.documents;
    const auto application = co_await documents->applicationURL(bundleID);
    if (!application) {
        co_return false;
    }
    bool all = true;
    for (const auto& path : paths) {
        if (!co_await documents->open(FileUrl::fromPath(path), *application)) {
            // A refusal is remembered but does not end the loop: if the second of three files is
            // refused, the third is still offered and the result is false.
            all = false;
        }
    }
    if (!all) {
        platform::debugLog([&] {
            return "drop open refused by " + bundleID + ": the application did not open every file";
        });
    }
    co_return all;
}

} // namespace vorlane
