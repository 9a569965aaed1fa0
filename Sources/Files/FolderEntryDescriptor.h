// One entry of a folder listing as the folder service reads it: its path, whether it is a folder,
// its dates and its kind.
#pragma once

#include "Platform/Scheduling/Clock.h"

#include <optional>
#include <string>

namespace vorlane {

struct FolderEntryDescriptor {
    std::string path; // absolute
    bool isDirectory = false;
    std::optional<platform::WallInstant> dateAdded;
    std::optional<platform::WallInstant> dateModified;
    std::optional<platform::WallInstant> dateCreated;
    // The entry's file type as a readable description ("PDF document").
    std::optional<std::string> kind;

    bool operator==(const FolderEntryDescriptor&) const = default;
};

} // namespace vorlane
