// The installed applications as the live desktop launches them: every launch goes through the
// X11 desktop, which announces it by startup notification and counts the program as one the bar
// started; lookups and change notices are the inner directory's, and each change notice reaches
// the desktop too, whose windows an application installed since may now name.
#pragma once

#include "Platform/Applications/ApplicationDirectory.h"

#include <memory>

namespace vorlane::platform::x11 {

class X11Desktop;

class StartupNotifyingDirectory final : public ApplicationDirectory {
public:
    StartupNotifyingDirectory(std::shared_ptr<ApplicationDirectory> inner,
                              std::weak_ptr<X11Desktop> desktop);
    ~StartupNotifyingDirectory() override;
    StartupNotifyingDirectory(const StartupNotifyingDirectory&) = delete;
    StartupNotifyingDirectory& operator=(const StartupNotifyingDirectory&) = delete;

    std::optional<InstalledApplicationEntry>
    lookup(const std::string& applicationID) const override;
    LaunchResult launch(const std::string& applicationID) override;
    // Started by the inner directory: a program without an entry announces no startup.
    LaunchResult launchCommandLine(const std::vector<std::string>& arguments) override;
    std::shared_ptr<Disposable> observeChanges(std::function<void()> handler) override;
    std::vector<ApplicationAction> actions(const std::string& applicationID) const override;

private:
    std::shared_ptr<ApplicationDirectory> inner_;
    std::weak_ptr<X11Desktop> desktop_;
    std::shared_ptr<Disposable> desktopFollows_;
};

} // namespace vorlane::platform::x11
