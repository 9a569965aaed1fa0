// Whether an application is installed, its display name and its icon, by application
// identifier, without ever making the main thread wait for the applications folders. Answers
// are resolved lazily off the main thread (icons loaded then too, so an item never waits for
// one), kept for the life of the program, found and not found alike, and each resolution calls
// one change callback so the bar can redraw the items that were waiting. When the applications
// folders change, the identifiers found missing are resolved again, so an application installed
// later is found.
#pragma once

#include "Platform/Applications/ApplicationDirectory.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/Worker.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vorlane {

struct InstalledApplication {
    // Where the application is described.
    std::string location;
    std::string name;

    bool operator==(const InstalledApplication&) const = default;
};

// Main thread only. Made through create(): its resolutions and its watch hold it weakly. The
// worker must outlive it.
class InstalledApplicationIndex final
    : public std::enable_shared_from_this<InstalledApplicationIndex> {
public:
    static std::shared_ptr<InstalledApplicationIndex>
    create(std::shared_ptr<platform::ApplicationDirectory> directory, platform::Worker& worker,
           platform::Executor& executor);
    ~InstalledApplicationIndex();
    InstalledApplicationIndex(const InstalledApplicationIndex&) = delete;
    InstalledApplicationIndex& operator=(const InstalledApplicationIndex&) = delete;

    // Called after every completed resolution, found or not.
    std::function<void()> onResolve;

    // These four only read what is resolved; none starts a lookup.
    std::optional<std::string> name(const std::string& bundleID) const;
    const platform::ApplicationIcon* icon(const std::string& bundleID) const;
    bool isInstalled(const std::string& bundleID) const;
    bool hasResolved(const std::string& bundleID) const;

    // Starts a resolution unless the identifier is resolved or in flight: its lookup is handed
    // to the worker before this returns, so one asked for while the bar is still being built
    // runs meanwhile. Its answer, and the change callback, still come on a later turn.
    void warm(const std::string& bundleID);
    // Resolves one identifier; returns at once when it is resolved or in flight.
    platform::Task<void> resolve(std::string bundleID);
    // The applications folders changed: what was found missing is resolved again.
    void applicationsChanged();

private:
    InstalledApplicationIndex(std::shared_ptr<platform::ApplicationDirectory> directory,
                              platform::Worker& worker, platform::Executor& executor);

    static platform::Task<void> run(std::shared_ptr<InstalledApplicationIndex> self,
                                    std::string bundleID);
    static platform::Task<void> resolveWeakly(std::weak_ptr<InstalledApplicationIndex> weak,
                                              std::string bundleID);

    std::shared_ptr<platform::ApplicationDirectory> directory_;
    platform::Worker* worker_;
    platform::Executor* executor_;
    std::map<std::string, InstalledApplication> applications_;
    std::set<std::string> absent_;
    std::set<std::string> inFlight_;
    std::map<std::string, platform::ApplicationIcon> icons_;
    std::shared_ptr<platform::Disposable> watch_;
};

} // namespace vorlane
