// Installed applications that exist only in memory: tests and probes install and remove them,
// count the lookups, see the launches and say when the applications folders changed.
#pragma once

#include "Platform/Applications/ApplicationDirectory.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vorlane::platform {

// Lookups are safe from any thread; everything else belongs to the main thread. Made through
// create(): its tokens hold it weakly.
class SimulatedApplicationDirectory final
    : public ApplicationDirectory,
      public std::enable_shared_from_this<SimulatedApplicationDirectory> {
public:
    static std::shared_ptr<SimulatedApplicationDirectory> create();

    // Installs (or replaces) an application; tells no observer (see announceChange()).
    void install(const std::string& applicationID, InstalledApplicationEntry entry);
    void uninstall(const std::string& applicationID);
    // Calls every change handler, as a change of the applications folders would.
    void announceChange();
    // A launch of the application fails with this text; empty lets it start.
    void setLaunchError(const std::string& applicationID, std::string error);
    // The actions an installed application offers.
    void setActions(const std::string& applicationID, std::vector<ApplicationAction> actions);
    // How often the actions were read, for any application.
    std::size_t actionReads() const;

    // Called on the main thread with the identifier and pid of every launch that starts, before
    // the launch answers (a stage makes the new instance run there).
    void setLaunchHandler(std::function<void(const std::string&, std::int64_t)> handler) {
        launchHandler_ = std::move(handler);
    }
    // The types of content an installed application opens.
    void setContentTypes(const std::string& applicationID, std::vector<std::string> types);
    // The installed applications that open the type, by identifier.
    std::vector<std::string> applicationsForContentType(const std::string& type) const;

    // Desktop entries written into the folder ("<id>.desktop") count as installed applications
    // beside the ones installed here, read anew at each lookup, as the applications folders of
    // the live desktop are; their launches start like the others'.
    void learnEntriesIn(std::string folder);

    // Every lookup of the application waits this long first, on the looking thread.
    void setLookupLatency(const std::string& applicationID, std::chrono::nanoseconds latency);

    std::size_t lookupCount(const std::string& applicationID) const;
    // The identifiers launched, in order (failed launches included).
    const std::vector<std::string>& launches() const { return launches_; }

    std::optional<InstalledApplicationEntry>
    lookup(const std::string& applicationID) const override;
    LaunchResult launch(const std::string& applicationID) override;
    std::shared_ptr<Disposable> observeChanges(std::function<void()> handler) override;
    // Safe from any thread; empty for an application that is not installed.
    std::vector<ApplicationAction> actions(const std::string& applicationID) const override;

private:
    SimulatedApplicationDirectory() = default;
    // The entry of the learned folder for the identifier; none without one.
    std::optional<InstalledApplicationEntry> learned(const std::string& applicationID) const;

    mutable std::mutex lock_;
    std::map<std::string, InstalledApplicationEntry> installed_;
    mutable std::map<std::string, std::size_t> lookups_;
    std::map<std::string, std::chrono::nanoseconds> lookupLatencies_;
    std::string learnedFolder_;
    std::map<std::string, std::string> launchErrors_;
    std::map<std::string, std::vector<ApplicationAction>> actions_;
    std::map<std::string, std::vector<std::string>> contentTypes_;
    std::function<void(const std::string&, std::int64_t)> launchHandler_;
    mutable std::size_t actionReads_ = 0;
    std::vector<std::string> launches_;
    std::map<std::uint64_t, std::function<void()>> handlers_;
    std::uint64_t nextHandler_ = 1;
    std::int64_t nextPID_ = 5000;
};

} // namespace vorlane::platform
