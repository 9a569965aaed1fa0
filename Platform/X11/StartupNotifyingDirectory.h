// The installed applications as the live desktop launches them: every launch goes through the
// X11 desktop, which announces it by startup notification and counts the program as one the bar
// started; lookups and change notices are the inner directory's.
#pragma once

#include "Platform/Applications/ApplicationDirectory.h"

#include <memory>

namespace vorlane::platform::x11 {

class X11Desktop;

class StartupNotifyingDirectory final : public ApplicationDirectory {
public:
    StartupNotifyingDirectory(std::shared_ptr<ApplicationDirectory> inner,
                              std::weak_ptr<X11Desktop> desktop);

    std::optional<InstalledApplicationEntry>
    lookup(const std::string& applicationID) const override;
    LaunchResult launch(const std::string& applicationID) override;
    std::shared_ptr<Disposable> observeChanges(std::function<void()> handler) override;
    std::vector<ApplicationAction> actions(const std::string& applicationID) const override;

private:
    std::shared_ptr<ApplicationDirectory> inner_;
    std::weak_ptr<X11Desktop> desktop_;
};

} // namespace vorlane::platform::x11
