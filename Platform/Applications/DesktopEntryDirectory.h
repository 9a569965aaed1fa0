// The installed applications of a Linux desktop: desktop entries found in the applications
// folders of the XDG data directories, with icons from the icon theme, launched through GIO
// (which splits the entry's command line itself and never hands it to a shell).
#pragma once

#include "Platform/Applications/ApplicationDirectory.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vorlane::platform {

class IconThemeLookup;

class DesktopEntryDirectory final : public ApplicationDirectory,
                                    public std::enable_shared_from_this<DesktopEntryDirectory> {
public:
    // `applicationFolders` are searched in order (the first holding an entry wins);
    // `iconFolders` are the roots holding icon themes and loose icons, where the desktop's
    // theme, its parents and hicolor are looked up.
    static std::shared_ptr<DesktopEntryDirectory>
    create(std::vector<std::string> applicationFolders, std::vector<std::string> iconFolders);
    // The folders of $XDG_DATA_HOME and $XDG_DATA_DIRS (with their defaults), and the icon
    // theme's base folders.
    static std::shared_ptr<DesktopEntryDirectory> fromEnvironment();
    ~DesktopEntryDirectory() override;

    std::optional<InstalledApplicationEntry>
    lookup(const std::string& applicationID) const override;
    LaunchResult launch(const std::string& applicationID) override;
    LaunchResult launchCommandLine(const std::vector<std::string>& arguments) override;
    std::shared_ptr<Disposable> observeChanges(std::function<void()> handler) override;
    // The actions of the identifier's desktop entry.
    std::vector<ApplicationAction> actions(const std::string& applicationID) const override;

    // The desktop entry's path for the identifier, when there is one.
    std::optional<std::string> entryPath(const std::string& applicationID) const;
    std::optional<ApplicationIcon> loadIcon(const std::string& iconName) const;
    // The launched processes not yet reaped; each is reaped on the main context when it ends.
    std::size_t runningLaunches() const;

private:
    DesktopEntryDirectory(std::vector<std::string> applicationFolders,
                          std::vector<std::string> iconFolders);

    struct Monitors;

    std::vector<std::string> applicationFolders_;
    std::vector<std::string> iconFolders_;
    mutable std::mutex iconLookupMutex_;
    mutable std::shared_ptr<const IconThemeLookup> iconLookup_;
    std::unique_ptr<Monitors> monitors_;
    std::shared_ptr<std::atomic<std::size_t>> running_;
};

} // namespace vorlane::platform
