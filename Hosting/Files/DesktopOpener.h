// Opening a file or an address with the desktop's default handler for its type or scheme, as
// the file manager would. The live opener asks GIO on a worker thread, so a handler lookup that
// waits on a slow mount never holds the bar's thread.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/Worker.h"

#include <optional>
#include <string>

namespace vorlane {

class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;

    // Opens the absolute URI ("file:///...", "https://..."); true when a handler accepted it.
    // Called on the main thread; the answer arrives there.
    virtual platform::Task<bool> openURI(std::string uri) = 0;
};

// The file URI of an absolute path (percent-encoded); absent for a relative path.
std::optional<std::string> fileURI(const std::string& absolutePath);

// GIO's default-handler launch. The handler is started directly by GIO from its desktop entry;
// no shell ever sees the URI.
class GioDesktopOpener final : public DesktopOpener {
public:
    // The worker must outlive every open in flight.
    explicit GioDesktopOpener(platform::Worker& worker);
    platform::Task<bool> openURI(std::string uri) override;

private:
    platform::Worker* worker_;
};

} // namespace vorlane
