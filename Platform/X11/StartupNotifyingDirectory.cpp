// Launches of installed applications announced on the live desktop.
#include "Platform/X11/StartupNotifyingDirectory.h"

#include "Platform/Applications/DesktopEntryReader.h"
#include "Platform/X11/X11Desktop.h"

namespace vorlane::platform::x11 {

StartupNotifyingDirectory::StartupNotifyingDirectory(std::shared_ptr<ApplicationDirectory> inner,
                                                     std::weak_ptr<X11Desktop> desktop)
    : inner_(std::move(inner)), desktop_(std::move(desktop)) {
    desktopFollows_ = inner_->observeChanges([weak = desktop_] {
        if (const auto desktop = weak.lock()) {
            desktop->entriesChanged();
        }
    });
}

StartupNotifyingDirectory::~StartupNotifyingDirectory() {
    if (desktopFollows_) {
        desktopFollows_->dispose();
    }
}

std::optional<InstalledApplicationEntry>
StartupNotifyingDirectory::lookup(const std::string& applicationID) const {
    return inner_->lookup(applicationID);
}

LaunchResult StartupNotifyingDirectory::launch(const std::string& applicationID) {
    const auto desktop = desktop_.lock();
    if (!desktop || !isValidApplicationID(applicationID)) {
        return inner_->launch(applicationID);
    }
    const std::string desktopID = desktopFileID(applicationID);
    if (!desktopEntryInstalled(desktopID)) {
        LaunchResult result;
        result.notFound = true;
        result.error = "no installed application has the identifier " + applicationID;
        return result;
    }
    LaunchResult result;
    if (const auto pid = desktop->launchApplication(desktopID)) {
        result.started = true;
        result.pid = *pid;
    } else {
        result.error = "the launch of " + desktopID + " failed";
    }
    return result;
}

LaunchResult
StartupNotifyingDirectory::launchCommandLine(const std::vector<std::string>& arguments) {
    return inner_->launchCommandLine(arguments);
}

std::shared_ptr<Disposable>
StartupNotifyingDirectory::observeChanges(std::function<void()> handler) {
    return inner_->observeChanges(std::move(handler));
}

std::vector<ApplicationAction>
StartupNotifyingDirectory::actions(const std::string& applicationID) const {
    return inner_->actions(applicationID);
}

} // namespace vorlane::platform::x11
