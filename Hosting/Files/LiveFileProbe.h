// What the held-file and launcher sources learn of a dropped path from the file system: an
// application is its desktop entry, named by its desktop-file id.
#pragma once

#include "Sources/Files/FileProbe.h"

namespace vorlane {

class LiveFileProbe final : public FileProbe {
public:
    // The file name of a regular file ending in ".desktop" (the desktop-file id the bar knows
    // the application by); absent for anything else or an unreadable path.
    std::optional<std::string> applicationIdentifier(const std::string& path) const override;
    std::optional<bool> isDirectory(const std::string& path) const override;
};

} // namespace vorlane
