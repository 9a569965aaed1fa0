// The software updater: fetches the signed feed for the running copy, offers the newest build
// its channels allow, downloads it into a private staging folder, checks every digest and
// signature, and installs it beside the running version. It runs on the main thread; its
// requests run on a thread of their own (which tells the main thread how far one came a few
// times a second), every timer goes through the main executor, and the checks and the unpacking
// of a downloaded archive through a worker, so the main thread answers input while they run.
//
// The delegate answers questions (feed address, channels, relaunch); the user interface hears
// every step of a cycle and gives the user's answers through the replies it is handed. A cycle
// ends exactly once with cycleFinished.
#pragma once

#include "Platform/Crypto/Ed25519.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/Update/UpdateError.h"
#include "Platform/Update/UpdateFeed.h"
#include "Platform/Update/UpdateInstallation.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vorlane::platform::update {

// The user's answer to an offer or to ready-to-install.
enum class UpdateChoice : int { decline = 0, install = 1 };

class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate();
    // The feed to ask; none falls back to the running version's update.json.
    virtual std::optional<std::string> feedAddress() { return std::nullopt; }
    // Channels allowed besides the regular line ("prerelease" when the user wants them).
    virtual std::set<std::string> allowedChannels() { return {}; }
    // Whether the updater should start the new version after installing it.
    virtual bool shouldRelaunch() { return false; }
};

class UpdaterUserInterface {
public:
    virtual ~UpdaterUserInterface();
    virtual void userInitiatedCheckStarted() {}
    virtual void feedLoaded(const UpdateFeed& /*feed*/) {}
    // The reply may be called later (an alert's answer); calling it twice does nothing.
    virtual void updateFound(const UpdateItem& item, std::function<void(UpdateChoice)> reply) = 0;
    // A check the user asked for found nothing newer; `why` is of code 1002.
    virtual void noUpdateFound(const UpdateError& why) = 0;
    virtual void downloadWillStart(const UpdateItem& /*item*/, const std::string& /*url*/) {}
    virtual void downloadExpectedLength(std::uint64_t /*bytes*/) {}
    // A few times a second at most while bytes come, and once with the last of them.
    virtual void downloadReceived(std::uint64_t /*bytesSoFar*/) {}
    virtual void downloadFailed(const std::string& /*url*/, const UpdateError& /*why*/) {}
    virtual void readyToInstall(const UpdateItem& item, const Ed25519PublicKey& verifiedBy,
                                std::function<void(UpdateChoice)> reply) = 0;
    virtual void installing() {}
    // The new version's folder; `relaunched` when the updater started it.
    virtual void installed(const std::filesystem::path& /*versionDir*/, bool /*relaunched*/) {}
    // An update was found but the cycle stopped before installing it (1001: the user declined).
    virtual void aborted(const UpdateError& /*why*/) {}
    // What the user must read: every error of a check they asked for, and of any cycle once they
    // accepted its offer; never their own decline. The description is the table's text alone,
    // the detail (an address, the check that failed) in `underlying`.
    virtual void showError(const UpdateError& error) = 0;
    // Always last, once per cycle; none when the cycle ended without an error.
    virtual void cycleFinished(const std::optional<UpdateError>& /*error*/) {}
};

// What the updater needs besides its two parties; tests point every field at scratch places.
struct UpdaterEnvironment {
    RunningCopy copy;
    std::shared_ptr<UserDefaults> defaults;  // the automatic-checks choice, the last check's
                                             // time, the highest feed sequence accepted
    std::optional<unsigned> effectiveUserId; // none: the process's own (a seam for the root
                                             // refusal)
    // Nothing received for this long ends the list of updates or its signature as "did not
    // answer"; a download the user watches goes on (they are told, and may cancel it) until the
    // longest download, which ends it so when it was silent for this long.
    std::chrono::milliseconds stallTimeout{15000};
    // A request that keeps receiving but will plainly not end in reasonable time ends as "too
    // slow": the list of updates and its signature (a few kilobytes, in moments on any link) once
    // they took this long in all,
    std::chrono::milliseconds smallFileDeadline{60000};
    // and a download once it took this long in all, or once, past its first `downloadGrace`
    // (while a link's speed still settles), the rate it came at so far would take longer than
    // that for the whole: an hour brings 100 MB at 28 kB/s.
    std::chrono::milliseconds longestDownload{3600000};
    std::chrono::milliseconds downloadGrace{20000};
    std::shared_ptr<Worker> worker; // checks and unpacks a download; none: a thread of the
                                    // updater's own
    std::chrono::milliseconds firstBackgroundCheck{60000};
    std::chrono::hours backgroundInterval{24};
    std::size_t keptVersions = 3;
    // What the disk under the install root has free; none: the file system's own answer.
    std::function<std::optional<std::uint64_t>(const std::filesystem::path&)> freeSpace;
};

// How far the download under way came: the bytes written to disk so far and the length the feed
// declared for the archive.
struct DownloadProgress {
    std::string url; // the archive's address
    std::uint64_t received = 0;
    std::uint64_t expected = 0;

    bool operator==(const DownloadProgress&) const = default;
};

// Destroy it outside its own callbacks: a request under way goes with it.
class Updater {
public:
    static constexpr std::string_view automaticChecksKey = "vorlane.update.automaticChecks";
    static constexpr std::string_view lastCheckKey = "vorlane.update.lastCheckTime";
    static constexpr std::string_view highestSequenceKey = "vorlane.update.highestFeedSequence";

    // Creating the updater starts no check.
    Updater(UpdaterEnvironment environment, UpdaterDelegate& delegate, UpdaterUserInterface& ui);
    ~Updater();
    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

    // Checks that this copy can update (whyCannotUpdate) and, when automatic checks are on,
    // schedules the first background check. The error says why it cannot; then every check
    // reports that error and downloads nothing.
    std::optional<UpdateError> start();

    // One check the user asked for: every outcome reaches the user interface.
    void checkForUpdates();
    // A check of the schedule: no update and errors end quietly (cycleFinished only).
    void checkInBackground();
    bool sessionInProgress() const;
    // The user stops the cycle under way (a download they watch): it ends as their own answer
    // does (code 1001, nothing shown), its request ends, and its staging folder goes with
    // whatever came. Nothing without a cycle.
    void cancel();

    // The archive download under way (from downloadWillStart until its bytes are all in, or it
    // ended); none otherwise. What it reads changes as often as downloadReceived is told.
    std::optional<DownloadProgress> downloadProgress() const;
    // The user stops the download under way: its connection closes at once, what came of it is
    // removed from disk, and the cycle ends as declined (1001: aborted and cycleFinished hear it,
    // showError does not). False, and nothing happens, when no download runs.
    bool cancelDownload();

    // The user's choice (stored) over update.json's shipped value.
    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace vorlane::platform::update
