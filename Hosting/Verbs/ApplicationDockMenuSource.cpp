// An application's own menu rows, learned once per version and laid over its live menu bar.
#include "Hosting/Verbs/ApplicationDockMenuSource.h"

#include "Hosting/Verbs/MenuReadRace.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <utility>

namespace vorlane {

namespace {

// The planted fault's rows: the shaped rows, then each own row whose title none of them has.
std::vector<ApplicationDockShapedRow>
withEveryOwnRow(std::vector<ApplicationDockShapedRow> rows,
                const std::vector<ApplicationMenuEntry>& ownRows) {
    for (const auto& own : ownRows) {
        // The titles are compared exactly here, without the trimming that the alignment with the
        // menu bar applies. The search covers rows added by earlier turns too, so two own rows
        // with the same title add only one.
        const bool shown = std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
            return !row.entry.isSeparator() && row.entry.title() == own.title();
        });
        if (!own.isSeparator() && !shown) {
            rows.push_back(ApplicationDockShapedRow{own, {}});
        }
    }
    return rows;
}

} // namespace

// The application directory and the workspace may be null: learning then fails and the version is
// "unknown". The menu bar switch is used without a check and must not be null. The worker and
// executor are borrowed, not owned.
ApplicationDockMenuSource::ApplicationDockMenuSource(
    std::shared_ptr<ApplicationMenuBarSwitch> menuBar,
    std::shared_ptr<platform::ApplicationDirectory> applications,
    std::shared_ptr<platform::Workspace> workspace, platform::Worker& worker,
    platform::Executor& executor)
    : menuBar_(std::move(menuBar)), applications_(std::move(applications)),
      workspace_(std::move(workspace)), worker_(&worker), executor_(&executor) {}

const std::set<std::string>& ApplicationDockMenuSource::desktopOwnTitles() {
    // A static local is initialised once even when threads race for it, which matters because
    // readOwnMenuRows also runs on the worker.
    static const std::set<std::string> titles;
    return titles;
}

std::vector<ApplicationMenuEntry>
ApplicationDockMenuSource::readOwnMenuRows(const platform::ApplicationDirectory& applications,
                                           const std::string& bundleID) {
    std::vector<ApplicationMenuEntry> rows;
    // An action is often named after its application as well ("Mousepad Preferences" beside
    // the menu bar's "Preferences"): it is found on the menu bar by the rest of its name.
    const auto entry = applications.lookup(bundleID);
    // The trailing space makes the prefix match whole words only: "Mousepad " does not match
    // "MousepadX". An entry with an empty name leaves just the space, which the size test below
    // rules out.
    const std::string named = entry ? entry->name + " " : std::string();
    for (const auto& action : applications.actions(bundleID)) {
        std::string title = action.name;
        // The title must be longer than the prefix, so that stripping cannot leave it empty and
        // turn a named action into a separator.
        if (named.size() > 1 && title.size() > named.size() && title.starts_with(named)) {
            title.erase(0, named.size());
        }
        rows.push_back(title.empty() ? ApplicationMenuEntry::separator()
                                     : ApplicationMenuEntry::leaf(title, true));
    }
    return ApplicationMenuEntryFilter::strippingDuplicateTitles(rows, desktopOwnTitles());
}

std::string ApplicationDockMenuSource::applicationVersion(const std::string& bundleID) const {
    if (workspace_) {
        for (const auto& application : workspace_->runningApplications()) {
            if (application.bundleID && *application.bundleID == bundleID) {
                // The first match decides, even when its version cannot be told; later instances
                // of the application are not asked.
                return workspace_->applicationVersion(application.pid).value_or("unknown");
            }
        }
    }
    // This word serves as a version like any other: a shape learned under "unknown" is found again
    // for as long as the version stays untold.
    return "unknown";
}

platform::Task<std::optional<ApplicationDockShape>>
ApplicationDockMenuSource::learn(std::string bundleID, std::vector<ApplicationMenuEntry> menuBar,
                                 std::string applicationVersion) {
    platform::assertMainThread("ApplicationDockMenuSource.learn");
    using Answer = std::optional<std::vector<ApplicationMenuEntry>>;
    if (!applications_) {
        co_return std::nullopt;
    }
    auto applications = applications_;
    // Captures its own copies of the shared pointer and the identifier, because it runs on the
    // worker and must not depend on this object's members or on the coroutine's locals.
    std::function<Answer()> body = [applications, bundleID]() -> Answer {
        return readOwnMenuRows(*applications, bundleID);
    };
    const Answer dockRows = co_await raceAgainstTimer<Answer>(*worker_, *executor_, std::move(body),
                                                              learningTimeout, std::nullopt);
    // None here means the read gave no answer in time. An application without actions answers with
    // an empty list instead, which goes on to become a shape with no rows.
    if (!dockRows) {
        co_return std::nullopt;
    }
    co_return ApplicationDockShapeAlignment::shape(*dockRows, menuBar, applicationVersion);
}

platform::Task<std::optional<std::vector<ApplicationDockShapedRow>>>
ApplicationDockMenuSource::rows(std::string bundleID, ApplicationDockShapeStore store) {
    platform::assertMainThread("ApplicationDockMenuSource.rows");
    // The menu bar is read on every request, even when a shape is stored, because the stored paths
    // mean nothing without the live menus they point into.
    const auto menuBar = co_await menuBar_->rawMenus(bundleID);
    if (!menuBar) {
        co_return std::nullopt;
    }
    // Taken once and used for both the lookup and the learning, so the shape is recorded under the
    // version it was looked up with even if the application changes during the wait.
    const std::string version = applicationVersion(bundleID);
    std::optional<ApplicationDockShape> shape = store.shape(bundleID, version);
    if (!shape) {
        shape = co_await learn(bundleID, *menuBar, version);
        // A failed learning is not recorded, so the next request tries again.
        if (!shape) {
            co_return std::nullopt;
        }
        store.record(*shape, bundleID);
    }
    // A freshly learned shape takes the same way as a stored one, so the rows shown come from the
    // menu bar just read and not from the titles of the application's actions.
    auto shaped = ApplicationDockShapeAlignment::rows(*shape, *menuBar);
    if (applications_ && platform::plantedFault(unmatchedRowsShownFault)) {
        shaped = withEveryOwnRow(std::move(shaped), readOwnMenuRows(*applications_, bundleID));
    }
    co_return shaped;
}

} // namespace vorlane
