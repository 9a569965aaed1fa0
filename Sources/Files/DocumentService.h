// How the document source reaches the file system and the desktop: whether a held file still
// exists, and opening it.
#pragma once

#include "Platform/Scheduling/Task.h"

#include <string>

namespace vorlane {

// Main thread; nothing fails. Published as HostServiceKeys::documentService.
class DocumentService {
public:
    virtual ~DocumentService() = default;

    // Whether something (file or folder) exists at the path.
    virtual bool exists(const std::string& path) const = 0;
    // Opens the file with the default application of its type, as the file manager would. The
    // file itself is never run, even when it is executable or a script: a held document is data.
    // True when the desktop accepted the request.
    virtual platform::Task<bool> open(std::string path) = 0;
};

} // namespace vorlane
