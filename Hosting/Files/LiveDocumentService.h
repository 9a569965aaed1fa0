// The document source's live service: whether a held file exists, and opening it with the
// desktop's default application for its type.
#pragma once

#include "Hosting/Files/DesktopOpener.h"
#include "Sources/Files/DocumentService.h"

namespace vorlane {

class LiveDocumentService final : public DocumentService {
public:
    // The opener must outlive the service.
    explicit LiveDocumentService(DesktopOpener& opener);

    // A folder counts; a symbolic link counts when its target exists.
    bool exists(const std::string& path) const override;
    platform::Task<bool> open(std::string path) override;

private:
    DesktopOpener* opener_;
};

// Opens an absolute path through the opener; false for a path that makes no file URI.
platform::Task<bool> openPath(DesktopOpener& opener, const std::string& path);

} // namespace vorlane
