// The update controller: owns the updater, hears every step of its cycles and tells the user
// through the shell's alerts. A copy that cannot update itself (run from its build folder,
// installed by a package manager, without a feed) says why when the user checks, and nothing is
// downloaded. One check runs at a time.
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/UI/Alerts.h"
#include "Platform/Update/Updater.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlane::shell {

// The updater as the controller drives it: the platform's updater in the program, a recording
// double in tests.
class UpdaterPort {
public:
    virtual ~UpdaterPort() = default;
    virtual std::optional<platform::update::UpdateError> start() = 0;
    virtual void checkForUpdates() = 0;
    virtual bool sessionInProgress() const = 0;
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

    // What the updater tells its user interface.
    void updateFound(const platform::update::UpdateItem& item,
                     std::function<void(platform::update::UpdateChoice)> reply) override;
    void noUpdateFound(const platform::update::UpdateError& why) override;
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
    // The version the user chose to install, named by the relaunch alert.
    std::string installingVersion_;
    // Last, so it ends first: the updater calls into the members above.
    std::unique_ptr<UpdaterPort> updater_;
};

} // namespace vorlane::shell
