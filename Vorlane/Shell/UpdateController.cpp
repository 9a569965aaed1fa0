// The update controller: the updater's user interface through the shell's alerts.
#include "Vorlane/Shell/UpdateController.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/Update/UpdateFetcher.h"

#include <string>
#include <string_view>
#include <utility>

namespace vorlane::shell {
namespace {

using platform::update::UpdateChoice;
using platform::update::UpdateError;
using platform::update::UpdateErrorCode;

// Turns the updater's callbacks into alerts and carries the user's answers back to it. Messages go
// through present, which queues them, and showNext opens them one at a time; the checking window
// and the download window open outside that queue. Download callbacks change download_, which is
// copied to shownDownload_ at a limited pace for the window and the change callback. Callbacks
// handed to alerts and to the executor hold the controller weakly, since they can outlive it.
// cycleFinished clears the check and download state, while alerts still queued or open stay until
// they are answered.
platform::Alert alertOf(platform::AlertStyle style, std::string message, std::string information,
                        std::vector<platform::AlertButton> buttons = {{"OK"}}) {
    platform::Alert alert;
    alert.style = style;
    alert.messageText = std::move(message);
    alert.informativeText = std::move(information);
    alert.buttons = std::move(buttons);
    return alert;
}

// Why this copy does not update itself (the error table's text), and what the user can do
// instead. Informational: the copy works as it should, it only takes its updates from elsewhere.
platform::Alert cannotUpdateAlert(const UpdateError& why) {
    const auto style = platform::AlertStyle::informational;
    const auto text = [&why] {
        return std::string(
            platform::update::updateErrorText(static_cast<UpdateErrorCode>(why.code)));
    };
    if (why.is(UpdateErrorCode::buildFolderCopy)) {
        return alertOf(style, text(),
                       "To get a copy that updates itself, run scripts/install from Vorlane\u2019s "
                       "source folder, then start vorlane from ~/.local/bin. That copy checks "
                       "for updates from the tray icon\u2019s menu or Settings.");
    }
    if (why.is(UpdateErrorCode::packageManagedCopy)) {
        return alertOf(style, text(),
                       "Update Vorlane through your package manager. This copy does not download "
                       "updates itself.");
    }
    if (why.is(UpdateErrorCode::noFeedAddress)) {
        return alertOf(style, text(),
                       "Its update.json names no feed to check for a newer version.");
    }
    // A reason without a case above is shown as a warning, with the updater's own description as
    // the detail.
    return alertOf(platform::AlertStyle::warning, "This copy cannot update itself.",
                   why.description);
}

// What a cause says beyond the text it repeats: "The update was not installed (its digest
// differs)." under that text gives "Its digest differs."; any other cause is shown whole.
std::string detailBeyond(const std::string& cause, std::string text) {
    // In the cause the parenthesis comes before the period, so the text's own period has to go
    // before the two can match: "The update was not installed." becomes the opening "The update
    // was not installed (".
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    const std::string opening = text + " (";
    if (!cause.starts_with(opening)) {
        return cause;
    }
    std::string detail = cause.substr(opening.size());
    for (const std::string_view closing : {").", ")"}) {
        if (detail.ends_with(closing)) {
            detail.erase(detail.size() - closing.size());
            // One closing is removed at most. A detail ending in "(5 MB))." loses ")." and keeps
            // "(5 MB)"; going on to the second closing would take the parenthesis that belongs to
            // the detail.
            break;
        }
    }
    if (detail.empty()) {
        return {};
    }
    // A sentence starts with a capital, unless it starts with an address or a file's name or
    // path ("feed.json.sig", "current/bin"), which is shown as it was written.
    std::string_view firstWord = std::string_view(detail).substr(0, detail.find(' '));
    // Punctuation after the word is dropped before the test for a name, so "expired." counts as a
    // plain word and gets its capital, while "feed.json:" still has its inner dot and stays as
    // written.
    while (!firstWord.empty() &&
           (firstWord.back() == ':' || firstWord.back() == ',' || firstWord.back() == '.')) {
        firstWord.remove_suffix(1);
    }
    const bool startsWithName = firstWord.find_first_of("/.") != std::string_view::npos;
    if (!startsWithName && detail.front() >= 'a' && detail.front() <= 'z') {
        detail.front() = static_cast<char>(detail.front() - 'a' + 'A');
    }
    if (detail.back() != '.' && detail.back() != '!' && detail.back() != '?') {
        detail += '.';
    }
    return detail;
}

// An error's alert: the table's text for a code of ours as the message, and what the error or
// its cause says besides (the file or address concerned, the check that failed).
platform::Alert errorAlert(const UpdateError& error) {
    std::string message;
    // Codes have a meaning only within their domain, so the table is not asked about an error from
    // elsewhere; that error's description becomes the message below.
    if (error.domain == platform::update::updateErrorDomain) {
        message = std::string(
            platform::update::updateErrorText(static_cast<UpdateErrorCode>(error.code)));
    }
    if (message.empty()) {
        message = error.description;
    }
    std::string information;
    // The description supplies the detail when it says more than the message. When it is the
    // message itself, the underlying cause is used instead, and without one the detail stays
    // empty.
    if (error.description != message) {
        information = detailBeyond(error.description, message);
    } else if (error.underlying) {
        information = detailBeyond(error.underlying->description, message);
    }
    return alertOf(platform::AlertStyle::warning, std::move(message), std::move(information));
}

// <root>/current/bin/<program> for a version folder <root>/versions/<version>.
std::filesystem::path currentProgram(const std::filesystem::path& versionDir,
                                     const std::string& programName) {
    // A trailing slash leaves an empty last component, which would make the two steps up end one
    // folder too low. "/opt/v/versions/1.2/" is first cut to "/opt/v/versions/1.2"; two parents up
    // is "/opt/v", which gives "/opt/v/current/bin/<program>".
    auto version = versionDir.lexically_normal();
    if (version.filename().empty()) {
        version = version.parent_path();
    }
    return version.parent_path().parent_path() / "current" / "bin" / programName;
}

// The platform's updater behind the port.
class PlatformUpdater final : public UpdaterPort {
public:
    PlatformUpdater(platform::update::UpdaterEnvironment environment,
                    platform::update::UpdaterDelegate& delegate,
                    platform::update::UpdaterUserInterface& ui)
        : updater_(std::move(environment), delegate, ui) {}

    std::optional<UpdateError> start() override { return updater_.start(); }
    void checkForUpdates() override { updater_.checkForUpdates(); }
    bool sessionInProgress() const override { return updater_.sessionInProgress(); }
    void cancel() override { updater_.cancel(); }
    bool automaticallyChecksForUpdates() const override {
        return updater_.automaticallyChecksForUpdates();
    }
    void setAutomaticallyChecksForUpdates(bool on) override {
        updater_.setAutomaticallyChecksForUpdates(on);
    }

private:
    platform::update::Updater updater_;
};

} // namespace

UpdaterMaker platformUpdaterMaker(std::filesystem::path executable,
                                  std::shared_ptr<platform::UserDefaults> defaults) {
    // The running copy is located when the controller asks for its updater, not when the maker is
    // built. The captured values are copied out on each call, so the maker can be called again.
    return [executable = std::move(executable), defaults = std::move(defaults)](
               platform::update::UpdaterDelegate& delegate,
               platform::update::UpdaterUserInterface& ui) -> std::unique_ptr<UpdaterPort> {
        platform::update::UpdaterEnvironment environment;
        environment.copy = platform::update::locateRunningCopy(executable);
        environment.defaults = defaults;
        return std::make_unique<PlatformUpdater>(std::move(environment), delegate, ui);
    };
}

std::shared_ptr<UpdateController>
UpdateController::create(UpdateControllerDependencies dependencies,
                         std::shared_ptr<platform::update::UpdaterDelegate> delegate) {
    // The shared owner has to exist before the updater is made and started: callbacks take
    // weak_from_this, which would be empty inside the constructor.
    std::shared_ptr<UpdateController> controller(new UpdateController(std::move(dependencies)));
    // Stored before the updater is made, because the maker receives a plain reference to the
    // delegate and the controller is what keeps it alive.
    controller->delegate_ = std::move(delegate);
    if (controller->deps_.makeUpdater && controller->delegate_) {
        controller->updater_ = controller->deps_.makeUpdater(*controller->delegate_, *controller);
    }
    if (controller->updater_) {
        controller->cannotUpdate_ = controller->updater_->start();
    }
    if (controller->cannotUpdate_) {
        platform::debugLog([&] {
            return "updates: this copy does not update itself: " +
                   controller->cannotUpdate_->description;
        });
    }
    return controller;
}

UpdateController::UpdateController(UpdateControllerDependencies dependencies)
    : deps_(std::move(dependencies)) {}

UpdateController::~UpdateController() {
    // Nothing answers them any more.
    pendingProgress_.cancel();
    // The list holds its own copies of the pointers, so each alert stays alive during its close.
    // Weak references to the controller have expired by now, so an alert's callback no longer
    // reaches its members.
    for (const auto& shown : {openAlert_, progressAlert_, checkingAlert_}) {
        if (shown) {
            shown->close();
        }
    }
}

bool UpdateController::checkInProgress() const {
    // The end of the updater's cycle is not the end of the check for the user. After "You're up to
    // date", cycleFinished clears checking_, but the message may still be queued or open, and a
    // new check has to wait until it is answered. The updater's own session also covers cycles
    // that were not started from here.
    return checking_ || alertOpen_ || !pending_.empty() ||
           (updater_ && updater_->sessionInProgress());
}

void UpdateController::checkForUpdates() {
    if (checkInProgress()) {
        // The answer to the check asked for is what stands already (an earlier message, the
        // offer, the download's window): it comes forward, so the user sees it.
        for (const auto& shown : {openAlert_, progressAlert_, checkingAlert_}) {
            // Just the first open window in the list's order comes forward: a message before the
            // download's window, and that before the checking window.
            if (shown && shown->isOpen()) {
                shown->bringForward();
                break;
            }
        }
        return;
    }
    // A version chosen in an earlier check must not name the next install. While this is empty,
    // installed falls back to the name of the version folder.
    installingVersion_.clear();
    if (cannotUpdate_) {
        // The updater would only repeat this; it is never asked, so nothing is downloaded.
        present(cannotUpdateAlert(*cannotUpdate_));
        return;
    }
    if (!updater_) {
        return;
    }
    // Set before the call, because the updater may finish the cycle inside it. Set afterwards, the
    // flag would undo what cycleFinished cleared and block later checks.
    checking_ = true;
    updater_->checkForUpdates();
}

bool UpdateController::automaticallyChecksForUpdates() const {
    return updater_ && updater_->automaticallyChecksForUpdates();
}

void UpdateController::setAutomaticallyChecksForUpdates(bool on) {
    if (updater_) {
        updater_->setAutomaticallyChecksForUpdates(on);
    }
}

void UpdateController::userInitiatedCheckStarted() {
    // The feed may take a while to answer (up to the stall time-out when it never does): the
    // user sees at once that their check runs, and may stop it.
    awaitingAnswer_ = true;
    if (!deps_.alerts || !deps_.executor) {
        return;
    }
    std::weak_ptr<UpdateController> weak = weak_from_this();
    // The window waits for a later turn of the executor. If the answer has come by then,
    // awaitingAnswer_ is false and no window opens for a check that is already over.
    deps_.executor->post([weak] {
        const auto self = weak.lock();
        if (!self || !self->awaitingAnswer_ || self->checkingAlert_) {
            return;
        }
        auto shown = self->deps_.alerts->show(
            alertOf(platform::AlertStyle::informational, std::string(checkingTitle),
                    "Vorlane is asking the update server for a newer version.",
                    {{"Hide"}, {"Cancel"}}),
            [weak](platform::AlertResponse r) {
                const auto self = weak.lock();
                if (!self) {
                    return;
                }
                // Dropped before the updater is cancelled, so that checkAnswered, when the cancel
                // leads to it, does not close a window the user has just answered.
                self->checkingAlert_.reset();
                // Hide leaves the check running; its answer shows when it comes.
                if (r.button == 1 && self->awaitingAnswer_ && self->updater_) {
                    platform::debugLog("updates: the user cancelled the check");
                    self->awaitingAnswer_ = false;
                    self->updater_->cancel();
                }
            });
        // The presenter may answer inside show, in which case the callback has already run.
        // Storing the alert then would keep a closed one, and the test for checkingAlert_ above
        // would hold back the next checking window.
        if (self->awaitingAnswer_ && shown->isOpen()) {
            self->checkingAlert_ = std::move(shown);
        }
    });
}

void UpdateController::checkAnswered() {
    // Cleared before the window closes: if closing runs the alert's callback with the Cancel
    // button, the callback finds no check waiting and leaves the updater's cycle alone.
    awaitingAnswer_ = false;
    // The move empties the member first, so a second call, such as the one from cycleFinished
    // after noUpdateFound, finds nothing to close.
    if (const auto shown = std::move(checkingAlert_)) {
        shown->close();
    }
}

void UpdateController::updateFound(const platform::update::UpdateItem& item,
                                   std::function<void(UpdateChoice)> reply) {
    checkAnswered();
    // Copied because the answer comes later, when the item behind the reference may be gone.
    const std::string version = item.version;
    std::weak_ptr<UpdateController> weak = weak_from_this();
    present(alertOf(platform::AlertStyle::informational, "Vorlane " + version + " is available",
                    "Install it now? It is checked against what the update server signed, then "
                    "installed beside the version you run now, which stays as it is until you "
                    "relaunch.",
                    {{"Install"}, {"Not Now"}}),
            [weak, version, reply = std::move(reply)](std::size_t button) {
                // Button 0 is Install; any other answer declines. The version is noted before the
                // reply, which may already lead on to installed. The reply itself does not depend
                // on the controller still being there, so the updater gets its answer either way.
                const bool install = button == 0;
                if (const auto self = weak.lock(); self && install) {
                    self->installingVersion_ = version;
                }
                reply(install ? UpdateChoice::install : UpdateChoice::decline);
            });
}

void UpdateController::noUpdateFound(const UpdateError& /*why*/) {
    checkAnswered();
    present(alertOf(platform::AlertStyle::informational, "You\u2019re up to date",
                    "There is no newer version of Vorlane to install."));
}

std::string UpdateController::progressText(const UpdateDownload& download) {
    std::string text = platform::update::portionOf(download.received, download.expected);
    if (download.stalled) {
        // The seconds come from the same constant as the timer, so the two agree: "6.1 of 17.0 MB,
        // nothing received in the last 15 seconds".
        text += ", nothing received in the last " + std::to_string(stallAfter.count()) + " seconds";
    }
    return text;
}

std::string UpdateController::downloadLine(const UpdateDownload& download) {
    return "Downloading Vorlane " + download.version + ": " + progressText(download);
}

namespace {

platform::Alert progressAlertOf(const UpdateDownload& download) {
    // The order of the buttons matters: the callback in downloadWillStart takes button 1 as the
    // cancel and any other as Hide.
    return alertOf(platform::AlertStyle::informational, "Downloading Vorlane " + download.version,
                   UpdateController::progressText(download),
                   {{"Hide"}, {std::string(UpdateController::cancelDownloadTitle)}});
}

} // namespace

void UpdateController::downloadWillStart(const platform::update::UpdateItem& item,
                                         const std::string& /*url*/) {
    // A delta that could not be used is followed by the full archive: one window for both.
    const bool again = download_.has_value();
    download_ = UpdateDownload{item.version, 0, item.archive.length};
    // Forgetting what was shown makes showProgress see a difference, so the new start appears at
    // once.
    shownDownload_.reset();
    lastProgressShown_.reset();
    watchForStall();
    showProgress();
    // A second start keeps the first window, whose text showProgress has just updated. If the user
    // hid that window, it stays hidden and the full archive does not bring it back.
    if (again || !deps_.alerts) {
        return;
    }
    std::weak_ptr<UpdateController> weak = weak_from_this();
    auto shown = deps_.alerts->show(progressAlertOf(*download_), [weak](platform::AlertResponse r) {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        // Dropped before cancelDownload, so that downloadOver does not close the window that is
        // being answered.
        self->progressAlert_.reset();
        // Hide leaves the download running; the status menu still shows it.
        if (r.button == 1) {
            self->cancelDownload();
        }
    });
    // A cancel answered inside show has already run downloadOver and emptied download_; the alert
    // is then not kept.
    if (download_ && shown->isOpen()) {
        progressAlert_ = std::move(shown);
    }
}

void UpdateController::downloadExpectedLength(std::uint64_t bytes) {
    // Reports that arrive after the download was cancelled find no download and are ignored. Until
    // this one comes, the length given by the update item is used.
    if (download_) {
        download_->expected = bytes;
        progressed();
    }
}

void UpdateController::downloadReceived(std::uint64_t bytesSoFar) {
    if (download_) {
        // Only a changed count shows that bytes arrived. A repeated count neither clears the stall
        // nor starts the wait again.
        if (bytesSoFar != download_->received) {
            download_->stalled = false;
            watchForStall();
        }
        download_->received = bytesSoFar;
        progressed();
    }
}

void UpdateController::watchForStall() {
    if (!deps_.executor) {
        return;
    }
    stallWatch_.cancel();
    std::weak_ptr<UpdateController> weak = weak_from_this();
    // The work runs once per wait: 15 seconds after the last new byte it marks the stall, and the
    // next new byte clears the mark and sets a new watch.
    stallWatch_ = deps_.executor->schedule(stallAfter, [weak] {
        const auto self = weak.lock();
        if (!self || !self->download_) {
            return;
        }
        self->download_->stalled = true;
        self->progressed();
    });
}

void UpdateController::downloadFailed(const std::string& /*url*/, const UpdateError& /*why*/) {
    // A delta's failure is followed by the full archive's download, which starts again.
}

void UpdateController::progressed() {
    // One scheduled display is enough for all arrivals before it, since it reads download_ when it
    // runs and so shows the latest count.
    if (!download_ || pendingProgress_.isPending()) {
        return;
    }
    if (!deps_.executor || !lastProgressShown_) {
        showProgress();
        return;
    }
    // With the last display at 0 ms, an arrival at 100 ms schedules one for 150 ms later. Another
    // arrival at 180 ms changes only download_, and the display at 250 ms shows that newer count.
    // An arrival at 250 ms or later, with nothing scheduled, is shown directly.
    const auto since = deps_.executor->now() - *lastProgressShown_;
    if (since >= progressInterval) {
        showProgress();
        return;
    }
    std::weak_ptr<UpdateController> weak = weak_from_this();
    pendingProgress_ = deps_.executor->schedule(progressInterval - since, [weak] {
        if (const auto self = weak.lock()) {
            self->showProgress();
        }
    });
}

void UpdateController::showProgress() {
    // Showing the current state now makes a scheduled display needless.
    pendingProgress_.cancel();
    if (!download_ || shownDownload_ == download_) {
        return;
    }
    // Set before the callback below, because download() reads this member and the listener would
    // otherwise see the previous state.
    shownDownload_ = download_;
    if (deps_.executor) {
        lastProgressShown_ = deps_.executor->now();
    }
    if (progressAlert_) {
        progressAlert_->setInformativeText(progressText(*download_));
    }
    if (onDownloadChange_) {
        onDownloadChange_();
    }
}

void UpdateController::downloadOver() {
    pendingProgress_.cancel();
    stallWatch_.cancel();
    // cycleFinished comes here for cycles without a download too; the listener is told only if
    // there was something shown that now goes.
    const bool wasShown = shownDownload_.has_value();
    download_.reset();
    shownDownload_.reset();
    lastProgressShown_.reset();
    // download_ is already empty here, so if closing answers with Cancel, cancelDownload returns
    // at once and the updater is not told to stop.
    if (const auto shown = std::move(progressAlert_)) {
        shown->close();
    }
    if (wasShown && onDownloadChange_) {
        onDownloadChange_();
    }
}

void UpdateController::cancelDownload() {
    if (!download_) {
        return;
    }
    platform::debugLog("updates: the user cancelled the download");
    // The state is cleared before the updater is cancelled: reports it makes during the cancel
    // find no download, and the downloadOver at the cycle's end has nothing left to announce.
    downloadOver();
    if (updater_) {
        updater_->cancel();
    }
}

void UpdateController::readyToInstall(const platform::update::UpdateItem& /*item*/,
                                      const platform::Ed25519PublicKey& /*verifiedBy*/,
                                      std::function<void(UpdateChoice)> reply) {
    // The user said Install when the update was offered; what arrives here has passed every
    // digest and signature.
    downloadOver();
    reply(UpdateChoice::install);
}

void UpdateController::installed(const std::filesystem::path& versionDir, bool relaunched) {
    // When the new version has been started already, there is nothing to ask.
    if (relaunched) {
        return;
    }
    // Worked out now and carried by the callback, since versionDir is only a reference and the
    // user may answer much later.
    const auto program = currentProgram(versionDir, deps_.programName);
    const std::string version =
        installingVersion_.empty() ? versionDir.filename().string() : installingVersion_;
    std::weak_ptr<UpdateController> weak = weak_from_this();
    present(alertOf(platform::AlertStyle::informational, "Vorlane " + version + " is installed",
                    "Relaunch Vorlane to start it now. Later keeps this version running; the "
                    "next start runs the new one.",
                    {{"Relaunch"}, {"Later"}}),
            [weak, program](std::size_t button) {
                const auto self = weak.lock();
                if (!self || button != 0 || !self->deps_.relaunch) {
                    return;
                }
                platform::debugLog([&] { return "updates: relaunching " + program.string(); });
                self->deps_.relaunch(program);
            });
}

void UpdateController::showError(const UpdateError& error) {
    // The checking window closes even for an error that is then kept quiet.
    checkAnswered();
    // Declining is the user's own answer, not a failure to report back to them.
    if (error.is(UpdateErrorCode::declinedByUser)) {
        return;
    }
    platform::debugLog(
        [&] { return "updates: error " + std::to_string(error.code) + ": " + error.description; });
    present(errorAlert(error));
}

void UpdateController::cycleFinished(const std::optional<UpdateError>& /*error*/) {
    // The error is not shown here; messages come from showError and noUpdateFound. The two calls
    // below do nothing when no window or download is left.
    checking_ = false;
    checkAnswered();
    downloadOver();
}

void UpdateController::present(platform::Alert alert,
                               std::function<void(std::size_t button)> answered) {
    // Without a presenter nothing is queued, so checkInProgress does not stay true over a message
    // no one can answer.
    if (!deps_.alerts) {
        return;
    }
    pending_.push_back(Pending{std::move(alert), std::move(answered)});
    showNextSoon();
}

void UpdateController::showNext() {
    // Kept alive while a presenter that only answers runs: the program may end the controller
    // meanwhile.
    const auto self = shared_from_this();
    if (alertOpen_ || pending_.empty()) {
        return;
    }
    Pending next = std::move(pending_.front());
    pending_.pop_front();
    platform::debugLog([&] {
        return "updates: alert \"" + next.alert.messageText + "\" \"" + next.alert.informativeText +
               "\"";
    });
    // Set before show, because the presenter may answer inside it and the callback clears the
    // flag. Set afterwards, it would stay true and hold up the queue.
    alertOpen_ = true;
    // Each answer counts once, for the alert it belongs to.
    auto answeredOnce = std::make_shared<bool>(false);
    std::weak_ptr<UpdateController> weak = weak_from_this();
    auto shown =
        deps_.alerts->show(next.alert, [weak, answeredOnce, answered = std::move(next.answered)](
                                           platform::AlertResponse response) {
            if (*answeredOnce) {
                return;
            }
            *answeredOnce = true;
            // The place is freed before the answer is passed on, so an alert that the answer leads
            // to can be queued and shown in its turn.
            if (const auto self = weak.lock()) {
                self->alertOpen_ = false;
                self->openAlert_.reset();
            }
            if (answered) {
                answered(response.button);
            }
            // Locked anew, because the answer may have ended the controller, as a relaunch can.
            if (const auto self = weak.lock()) {
                self->showNextSoon();
            }
        });
    // After an answer given inside show the alert is finished, and keeping it would put a closed
    // window in openAlert_.
    if (!*answeredOnce) {
        openAlert_ = std::move(shown);
    }
}

void UpdateController::showNextSoon() {
    // At most one turn is posted at a time. Two messages presented in a row share it: the first
    // opens then, and the second follows once the first is answered.
    if (pending_.empty() || alertOpen_ || drainPosted_) {
        return;
    }
    if (!deps_.executor) {
        showNext();
        return;
    }
    drainPosted_ = true;
    std::weak_ptr<UpdateController> weak = weak_from_this();
    deps_.executor->post([weak] {
        if (const auto self = weak.lock()) {
            // Cleared before showNext, so that an answer given inside it can post the turn for the
            // next message; otherwise showNextSoon would return early and the queue would stand
            // still.
            self->drainPosted_ = false;
            self->showNext();
        }
    });
}

} // namespace vorlane::shell
