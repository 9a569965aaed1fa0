// Files dropped on an item that stands for an application: while the drag hovers, whether that
// application can open every dragged file (the item is marked as accepting or refusing); on
// release, handing the files to it. The decisions are pure; the behaviour asks the workspace.
#pragma once

#include "Hosting/Interaction/DocumentWorkspace.h"
#include "Platform/Scheduling/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

namespace ApplicationFileDrop {

enum class Mark { unmarked, accepts, refuses };

// Only an accepting item takes the files.
inline bool takesPayload(Mark mark) {
    return mark == Mark::accepts;
}
// The dragged files, unless a bar item is dragged along: then none, for a drag that carries a
// bar item never delivers files to an application.
std::vector<std::string> deliverablePayload(const std::vector<std::string>& files,
                                            std::int64_t draggedItemCount);
// unmarked for an item that declares no application or a drag without files; accepts when the
// application opens every file; refuses when it cannot open one of them.
Mark mark(bool declaresApplication, std::int64_t payloadCount, std::int64_t openableCount);

} // namespace ApplicationFileDrop

// Main thread only.
class ApplicationFileDropBehavior {
public:
    struct Services {
        // Where an installed application is described (on Linux its desktop entry's path); none
        // when no application has the identifier.
        std::function<std::optional<std::string>(const std::string& applicationID)> location;
        // The identifiers of the applications registered to open a file (its path).
        std::function<std::vector<std::string>(const std::string& path)> applicationsForFile;
        // Opens the files.
        std::shared_ptr<DocumentWorkspace> documents;
    };

    explicit ApplicationFileDropBehavior(Services services);

    // How many of the files the application is registered to open: a file counts when one of
    // its applications lies where this one does (normalised paths, compared exactly). 0 without
    // files or without such an application.
    std::int64_t openableCount(const std::vector<std::string>& paths,
                               const std::string& bundleID) const;
    // Hands the files to the application, bringing it forward without asking the user; true
    // when the workspace took every one. With nothing to deliver there is nothing to take:
    // false.
    platform::Task<bool> open(std::vector<std::string> paths, std::string bundleID);

private:
    std::optional<std::string> normalisedLocation(const std::string& applicationID) const;

    Services services_;
};

} // namespace vorlane
