// File drops on application items.
#include "Hosting/Verbs/ApplicationFileDrop.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"

#include <filesystem>
#include <utility>

namespace vorlane {

namespace ApplicationFileDrop {

std::vector<std::string> deliverablePayload(const std::vector<std::string>& files,
                                            std::int64_t draggedItemCount) {
    if (draggedItemCount != 0) {
        return {};
    }
    return files;
}

Mark mark(bool declaresApplication, std::int64_t payloadCount, std::int64_t openableCount) {
    if (!declaresApplication || payloadCount <= 0) {
        return Mark::unmarked;
    }
    return openableCount == payloadCount ? Mark::accepts : Mark::refuses;
}

} // namespace ApplicationFileDrop

namespace {

// A file URL for a local path, with the characters a URL cannot hold escaped.
std::string fileURL(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0xF];
        }
    }
    return url;
}

} // namespace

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
            if (normalisedLocation(candidate) == own) {
                ++count;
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
    const auto documents = services_.documents;
    const auto application = co_await documents->applicationURL(bundleID);
    if (!application) {
        co_return false;
    }
    bool all = true;
    for (const auto& path : paths) {
        if (!co_await documents->open(fileURL(path), *application)) {
            all = false;
        }
    }
    if (!all) {
        platform::debugLog("drop open refused by " + bundleID +
                           ": the application did not open every file");
    }
    co_return all;
}

} // namespace vorlane
