// What the held-file and launcher sources need to know of a dropped path before they hold it:
// whether it is an application (or another identified bundle) and whether it is a folder. The
// live answer reads the file system; fixtures answer from a table.
#pragma once

#include <optional>
#include <string>

namespace vorlane {

// Main thread; nothing fails.
class FileProbe {
public:
    virtual ~FileProbe() = default;

    // The application identifier of the application (or identified bundle) at the path; absent
    // when the path is none, or cannot be read.
    virtual std::optional<std::string> applicationIdentifier(const std::string& path) const = 0;

    // Whether the path is a folder; absent when that cannot be read (the path is gone, or its
    // metadata is unreadable).
    virtual std::optional<bool> isDirectory(const std::string& path) const = 0;
};

} // namespace vorlane
