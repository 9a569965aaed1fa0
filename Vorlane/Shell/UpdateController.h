// The update controller: owns the updater, hears every step of its cycles and tells the user
// through the shell's alerts, each standing in a window of its own beside the bar, which keeps
// answering. A download the user accepted shows how far it came, in its own window and in the
// status menu, with a way to cancel it. A copy that cannot update itself (run from its build
// folder, installed by a package manager, without a feed) says why when the user checks, and
// nothing is downloaded. One check runs at a time.
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/UI/Alerts.h"
#include "Platform/Update/Updater.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::shell {

// The updater as the controller drives it: the platform's updater in the program, a recording
// double in tests.
class UpdaterPort {
public:
    virtual ~UpdaterPort() = default;
    virtual std::optional<platform::update::UpdateError> start() = 0;
    virtual void checkForUpdates() = 0;
    virtual bool sessionInProgress() const = 0;
    // Ends the cycle under way as the user's own answer.
    virtual void cancel() = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool on) = 0;
};

using UpdaterMaker = std::function<std::unique_ptr<UpdaterPort>(
    platform::update::UpdaterDelegate&, platform::update::UpdaterUserInterface&)>;

// The platform's updater for the copy `executable` belongs to, its choices kept in `defaults`.
UpdaterMaker platformUpdaterMaker(std::filesystem::path executable,
                                  std::shared_ptr<platform::UserDefaults> defaults);

struct UpdateControllerDependencies {
    // Alerts open on a later turn of this executor, never inside the updater's own call.
    platform::Executor* executor = nullptr;
    std::shared_ptr<platform::AlertPresenter> alerts;
    UpdaterMaker makeUpdater;
    // The running program's file name: a relaunch starts <root>/current/bin/<programName>.
    std::string programName;
    // Starts that program on its own and ends this one.
    std::function<void(const std::filesystem::path& program)> relaunch;
};

// A download under way, as the user follows it.
struct UpdateDownload {
    std::string version;
    std::uint64_t received = 0;
    std::uint64_t expected = 0;
    // Whether nothing came for UpdateController::stallAfter.
    bool stalled = false;

    bool operator==(const UpdateDownload&) const = default;
};

// Main thread only.
class UpdateController final : public platform::update::UpdaterUserInterface,
                               public std::enable_shared_from_this<UpdateController> {
public:
    // Makes the updater over `delegate` and starts it; no check runs until one is asked for or
    // the updater's schedule (automatic checks) runs one. The delegate is kept for as long as the
    // updater may ask it, which an alert still open can make longer than its owner lives.
    static std::shared_ptr<UpdateController>
    create(UpdateControllerDependencies dependencies,
           std::shared_ptr<platform::update::UpdaterDelegate> delegate);
    ~UpdateController() override;
    UpdateController(const UpdateController&) = delete;
    UpdateController& operator=(const UpdateController&) = delete;

    // One check the user asked for. While a check or one of its alerts is under way, nothing.
    void checkForUpdates();
    bool checkInProgress() const;
    // The updater's stored choice.
    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool on);
    // Why this copy cannot update itself, as the updater's start answered; none when it can.
    const std::optional<platform::update::UpdateError>& cannotUpdate() const {
        return cannotUpdate_;
    }

    // The download under way, as last shown; none without one.
    const std::optional<UpdateDownload>& download() const { return shownDownload_; }
    // Stops the download under way: nothing more is fetched and what came is removed.
    void cancelDownload();
    // Told whenever what download() reads changes: at most once a progress interval.
    void setOnDownloadChange(std::function<void()> changed) {
        onDownloadChange_ = std::move(changed);
    }
    // "Downloading Vorlane 1.0.2: 6.1 of 17.0 MB", the status menu's row.
    static std::string downloadLine(const UpdateDownload& download);
    // How far the download came, "6.1 of 17.0 MB", saying so when nothing came for a while:
    // the download window's text and the end of the status menu's row.
    static std::string progressText(const UpdateDownload& download);
    static constexpr std::string_view cancelDownloadTitle = "Cancel Download";
    // At most this often the progress shown moves on.
    static constexpr std::chrono::milliseconds progressInterval{250};
    // After this long without a byte the progress says nothing is coming.
    static constexpr std::chrono::seconds stallAfter{15};

    // The window that stands while a check the user asked for waits for the update server.
    static constexpr std::string_view checkingTitle = "Checking for Updates\u2026";

    // What the updater tells its user interface.
    void userInitiatedCheckStarted() override;
    void updateFound(const platform::update::UpdateItem& item,
                     std::function<void(platform::update::UpdateChoice)> reply) override;
    void noUpdateFound(const platform::update::UpdateError& why) override;
    void downloadWillStart(const platform::update::UpdateItem& item,
                           const std::string& url) override;
    void downloadExpectedLength(std::uint64_t bytes) override;
    void downloadReceived(std::uint64_t bytesSoFar) override;
    void downloadFailed(const std::string& url, const platform::update::UpdateError& why) override;
    void readyToInstall(const platform::update::UpdateItem& item,
                        const platform::Ed25519PublicKey& verifiedBy,
                        std::function<void(platform::update::UpdateChoice)> reply) override;
    void installed(const std::filesystem::path& versionDir, bool relaunched) override;
    void showError(const platform::update::UpdateError& error) override;
    void cycleFinished(const std::optional<platform::update::UpdateError>& error) override;

private:
    explicit UpdateController(UpdateControllerDependencies dependencies);

    // Queues the alert; `answered` hears the button chosen once it closes.
    void present(platform::Alert alert, std::function<void(std::size_t button)> answered = {});
    void showNext();
    void showNextSoon();
    // Moves what is shown of the download on to what came, unless it moved within the progress
    // interval: then once that interval is over.
    void progressed();
    void showProgress();
    // Starts the wait for the next arrival over.
    void watchForStall();
    // The download is over (done, failed or cancelled): its window goes.
    void downloadOver();
    // The check the user asked for has its answer (or ended): its window goes.
    void checkAnswered();

    struct Pending {
        platform::Alert alert;
        std::function<void(std::size_t)> answered;
    };

    UpdateControllerDependencies deps_;
    std::shared_ptr<platform::update::UpdaterDelegate> delegate_;
    std::optional<platform::update::UpdateError> cannotUpdate_;
    // From a check the user asked for until its cycle ends.
    bool checking_ = false;
    bool alertOpen_ = false;
    bool drainPosted_ = false;
    std::deque<Pending> pending_;
    std::shared_ptr<platform::ShownAlert> openAlert_;
    // From the start of a check the user asked for until its first answer.
    bool awaitingAnswer_ = false;
    std::shared_ptr<platform::ShownAlert> checkingAlert_;
    // What came of the download, and what of it the window and the status menu show.
    std::optional<UpdateDownload> download_;
    std::optional<UpdateDownload> shownDownload_;
    std::shared_ptr<platform::ShownAlert> progressAlert_;
    std::optional<platform::MonotonicInstant> lastProgressShown_;
    platform::ScheduledWork pendingProgress_;
    // Marks the download stalled once nothing came for stallAfter; set again by every arrival.
    platform::ScheduledWork stallWatch_;
    std::function<void()> onDownloadChange_;
    // The version the user chose to install, named by the relaunch alert.
    std::string installingVersion_;
    // Last, so it ends first: the updater calls into the members above.
    std::unique_ptr<UpdaterPort> updater_;
};

} // namespace vorlane::shell
