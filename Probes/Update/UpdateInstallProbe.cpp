/*
 * Drives one update cycle on another install root and turns what the updater reports into one
 * verdict. runUpdateInstallProbe reads the launch variables, turns away a host it may not touch,
 * then puts a driver and an updater into static slots and starts a check; the outcome arrives
 * later, through callbacks and main-executor timers. The driver agrees to the offered update,
 * records downloads and refusals, and once an install is under way polls the host's update.json
 * for the expected version. Errors, the poll and the overall time limit all meet in conclude,
 * which acts once and weighs the records and the host's state against the expectation.
 */
#include "Probes/Update/UpdateInstallProbe.h"

#include "Platform/Crypto/KeyText.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Update/InstallRoot.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Update/UpdateProbeCopy.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;
namespace update = platform::update;

constexpr std::string_view installFeedUrlVariable = "VORLANE_PROBE_UPDATE_INSTALL_FEED_URL";
constexpr std::string_view installHostVariable = "VORLANE_PROBE_UPDATE_INSTALL_HOST_BUNDLE";
constexpr std::string_view installExpectVariable = "VORLANE_PROBE_UPDATE_INSTALL_EXPECT";
constexpr std::string_view installVersionVariable = "VORLANE_PROBE_UPDATE_INSTALL_VERSION";
constexpr std::string_view installCheckVariable = "VORLANE_PROBE_UPDATE_INSTALL_CHECK";
// The overall limit runs from the start of the check, the window from the moment an install gets
// under way. A window opened 150 s into the run would last until 330 s, so the 300 s limit ends
// that run first.
constexpr auto installTimeLimit = std::chrono::seconds(300);
constexpr auto installWindow = std::chrono::seconds(180);
constexpr auto installPollInterval = std::chrono::milliseconds(250);

// The version the host's `current` names, read fresh from that folder's update.json.
std::optional<std::string> hostVersion(const fs::path& root) {
    // Empty both when `current` names no folder and when its update.json can't be read as a
    // configuration; callers can't tell the two apart.
    const auto current = update::currentVersionDir(root);
    if (!current) {
        return std::nullopt;
    }
    auto read = update::readUpdateConfiguration(*current / "update.json");
    if (const auto* configuration = std::get_if<update::UpdateConfiguration>(&read)) {
        return configuration->version;
    }
    return std::nullopt;
}

std::string versionOrNone(const std::optional<std::string>& version) {
    return version.value_or("<none>");
}

// The names of the host's version folders, sorted.
std::vector<std::string> hostVersionFolders(const fs::path& root) {
    // Errors go into `error` instead of being thrown: a missing `versions` folder gives an empty
    // list, and a failure midway ends the walk with the names read so far.
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(root / "versions", error), end; !error && it != end;
         it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified, so without the sort two listings of the same folders could
    // compare unequal in conclude.
    std::sort(names.begin(), names.end());
    return names;
}

std::string lastPathComponent(const std::string& url) {
    // Query and fragment are cut first, since either may hold a slash: "files/app.zip?from=a/b"
    // gives "app.zip". With neither present, `end` is npos and substr keeps the whole text.
    auto end = url.find_first_of("?#");
    const std::string path = url.substr(0, end);
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the address the updater reports is the archive the feed names at `reference` (an
// address of its own, or one relative to the feed's).
bool namesArchive(const std::string& url, const std::string& reference) {
    if (url == reference) {
        return true;
    }
    // A reference with a scheme is a full address, so it has to match exactly, which the test
    // above has already ruled out.
    if (reference.find("://") != std::string::npos) {
        return false;
    }
    std::string relative = reference;
    while (relative.starts_with("./")) {
        relative.erase(0, 2);
    }
    // The added slash makes the match start at a path component: "./d/a.delta" becomes "d/a.delta"
    // and matches an address ending in "/d/a.delta", but not one ending in "/old-d/a.delta". An
    // empty reference would otherwise match any address that ends in a slash.
    return !relative.empty() && url.ends_with("/" + relative);
}

// Serves as both the updater's delegate and its user interface, so one object sees the whole
// cycle. Callbacks record state or lead to conclude; success for an expected install comes from
// the poll reading the disk, not from a callback.
class InstallProbeDriver final : public update::UpdaterDelegate,
                                 public update::UpdaterUserInterface {
public:
    // The starting version, folder and list are read here, from the root_ member because the
    // parameter has been moved from. The driver must therefore be built before the updater starts,
    // or the "refused" comparison would have no picture of the untouched host.
    InstallProbeDriver(ProbeOutput output, std::string feedAddress, fs::path root,
                       update::RunningCopy host, UpdateInstallExpectation expectation,
                       std::string expectedVersion)
        : report_(std::move(output)), feedAddress_(std::move(feedAddress)), root_(std::move(root)),
          host_(std::move(host)), expectation_(expectation),
          expectedVersion_(std::move(expectedVersion)), startingVersion_(hostVersion(root_)),
          startingCurrent_(update::currentVersionDir(root_)),
          startingFolders_(hostVersionFolders(root_)) {}

    std::optional<std::string> feedAddress() override { return feedAddress_; }
    bool shouldRelaunch() override { return false; }

    // Keeps the full archive's length per build for updateFound to look up; if two items share a
    // build, the later one's length stays. An item of build 42 with a 9000-byte archive and deltas
    // from 40 and 41 is reported as "42:9000:[40,41]".
    void feedLoaded(const update::UpdateFeed& feed) override {
        platform::assertMainThread("InstallProbeDriver.feedLoaded");
        std::vector<std::string> summaries;
        for (const auto& item : feed.items) {
            fullLengthByBuild_[item.build] = item.archive.length;
            std::vector<std::string> from;
            for (const auto& delta : item.deltas) {
                from.push_back(std::to_string(delta.fromBuild));
            }
            summaries.push_back(std::to_string(item.build) + ":" +
                                std::to_string(item.archive.length) + ":[" +
                                joinedTexts(from, ",") + "]");
        }
        report_.fact("APPCAST items(build:fullBytes:deltaFrom)=" + joinedTexts(summaries, " "));
    }
    void updateFound(const update::UpdateItem& item,
                     std::function<void(update::UpdateChoice)> reply) override {
        platform::assertMainThread("InstallProbeDriver.updateFound");
        foundVersion_ = item.version;
        // When the build wasn't in the loaded feed, fullLength_ stays empty and conclude reports
        // the size as unmeasured instead of comparing against zero.
        if (const auto length = fullLengthByBuild_.find(item.build);
            length != fullLengthByBuild_.end()) {
            fullLength_ = length->second;
        }
        std::vector<std::string> from;
        for (const auto& delta : item.deltas) {
            from.push_back(std::to_string(delta.fromBuild));
        }
        report_.fact("FOUND version=" + item.version + " build=" + std::to_string(item.build) +
                     " fullBytes=" +
                     (fullLength_ ? std::to_string(*fullLength_) : std::string("<unmeasured>")) +
                     " deltaFrom=[" + joinedTexts(from, ",") + "]");
        reply(update::UpdateChoice::install);
    }
    // Finding nothing is a failure under any expectation, "refused" included, because that one
    // needs a download to have been tried.
    void noUpdateFound(const update::UpdateError& why) override {
        conclude(false, "no update found: " + why.description);
    }
    void downloadWillStart(const update::UpdateItem& item, const std::string& url) override {
        platform::assertMainThread("InstallProbeDriver.downloadWillStart");
        // A start without an address is left out of downloads_, so it doesn't count towards the
        // expected shape.
        if (url.empty()) {
            return;
        }
        const auto running = host_.configuration ? host_.configuration->build : 0;
        // A download is a delta only if the item lists one from the host's own build at that
        // address. With the host at build 41, fetching the delta made from 40 is recorded as not a
        // delta.
        const bool isDelta =
            std::any_of(item.deltas.begin(), item.deltas.end(), [&](const auto& d) {
                return d.fromBuild == running && namesArchive(url, d.archive.url);
            });
        downloads_.push_back({url, isDelta, 0});
        report_.fact("DOWNLOAD url=" + lastPathComponent(url) + " isDelta=" + truthText(isDelta));
    }
    void downloadExpectedLength(std::uint64_t bytes) override {
        report_.fact("DOWNLOAD-BYTES expected=" + std::to_string(bytes));
    }
    void downloadReceived(std::uint64_t bytesSoFar) override {
        // The updater reports a running total, so the count is replaced, not added to. It belongs
        // to the latest download started.
        if (!downloads_.empty()) {
            downloads_.back().receivedBytes = bytesSoFar;
        }
    }
    // Records the refusal without concluding: under "fallback" a refused delta is expected, and
    // the full archive's download has to be able to follow. A refusal that ends the cycle is
    // judged from the error callbacks instead.
    void downloadFailed(const std::string&, const update::UpdateError& why) override {
        const std::string refusal = why.domain + "#" + std::to_string(why.code);
        refusals_.push_back(refusal);
        report_.fact("DOWNLOAD-REFUSED " + refusal + ": " + why.description);
    }
    void readyToInstall(const update::UpdateItem&, const platform::Ed25519PublicKey& verifiedBy,
                        std::function<void(update::UpdateChoice)> reply) override {
        platform::assertMainThread("InstallProbeDriver.readyToInstall");
        report_.fact("READY verified by key " + platform::keyText(verifiedBy) + ", installing");
        // Agrees even under "refused", so that an archive which wrongly passes verification goes
        // on to be installed and is caught in installed().
        reply(update::UpdateChoice::install);
        openInstallWindow();
    }
    void installing() override {
        report_.fact("INSTALLING");
        openInstallWindow();
    }
    void installed(const fs::path& versionDir, bool relaunched) override {
        report_.fact("INSTALLED folder=" + versionDir.filename().string() +
                     " relaunched=" + truthText(relaunched));
        // Under "refused" an install settles the run as failed. Otherwise the updater's word isn't
        // enough, and the poll still has to see the expected version on disk.
        if (expectation_ == UpdateInstallExpectation::refused) {
            conclude(false, "the download was accepted and installed as " +
                                versionDir.filename().string());
            return;
        }
        openInstallWindow();
    }
    void aborted(const update::UpdateError& why) override {
        // A decline isn't treated as an outcome; the run stays open for a later callback or the
        // time limit.
        if (why.is(update::UpdateErrorCode::declinedByUser)) {
            return;
        }
        concludeFromError(why, "aborted: ");
    }
    void showError(const update::UpdateError& error) override {
        concludeFromError(error, "updater error: ");
    }
    // An end without an error decides nothing here, since the poll or the time limit has still to
    // judge the host. An error already reported through aborted or showError changes nothing the
    // second time, because conclude keeps the first outcome.
    void cycleFinished(const std::optional<update::UpdateError>& error) override {
        if (error && !error->is(update::UpdateErrorCode::declinedByUser)) {
            concludeFromError(*error, "updater error: ");
        }
    }

    void timeOut() { conclude(false, "timed out waiting for the update to conclude"); }

private:
    void concludeFromError(const update::UpdateError& error, std::string_view context) {
        bool unverified = false;
        // The verification failure may be wrapped in a more general error, so the whole chain of
        // causes is searched, not just the outermost link.
        for (const update::UpdateError* link = &error; link != nullptr;
             link = link->underlying.get()) {
            unverified = unverified || link->is(update::UpdateErrorCode::archiveNotVerified);
        }
        const std::string detail = std::string(context) + updateErrorChainText(error);
        // The same error passes only under "refused"; for the other expectations an unverified
        // archive that ends the cycle is a failure.
        if (expectation_ == UpdateInstallExpectation::refused && unverified) {
            conclude(true, "the download was refused as unverified: " + detail);
            return;
        }
        conclude(false, detail);
    }

    void openInstallWindow() {
        // Called from readyToInstall, installing and installed, whichever comes first; later calls
        // neither start a second poll nor move the deadline. Under "refused" there is no version
        // to wait for, so no window opens.
        if (installUnderWay_ || expectation_ == UpdateInstallExpectation::refused) {
            return;
        }
        installUnderWay_ = true;
        poll(std::chrono::steady_clock::now() + installWindow);
    }

    void poll(std::chrono::steady_clock::time_point deadline) {
        if (concluded_) {
            return;
        }
        const auto version = hostVersion(root_);
        // An unreadable version is an empty optional and never equals the expected text, so a
        // moment when `current` or update.json can't be read just leads to another poll.
        if (version == expectedVersion_) {
            conclude(true, "installed version " + expectedVersion_ + " is on disk");
            return;
        }
        if (std::chrono::steady_clock::now() < deadline) {
            // The callback holds a bare `this`, so the driver has to outlive the pending poll; the
            // static slot keeps it alive after the probe function returns.
            platform::mainExecutor().schedule(installPollInterval,
                                              [this, deadline] { poll(deadline); });
            return;
        }
        conclude(false,
                 "the host still reads " + versionOrNone(version) + " after the install window");
    }

    // The first call wins, so a late timer or a repeated error can't add a second verdict.
    // `passed` is just the caller's view: a wrong download shape, a delta that saved nothing or a
    // changed host still turns it into FAIL, and all the reasons found are joined in that one
    // line.
    void conclude(bool passed, const std::string& detail) {
        if (concluded_) {
            return;
        }
        concluded_ = true;
        std::vector<std::string> names;
        for (const auto& download : downloads_) {
            names.push_back(lastPathComponent(download.url));
        }
        // The downloads entry has to stay first, because the enclosure-shape criterion below
        // quotes facts.front().
        std::vector<std::string> facts{"downloads=[" + joinedTexts(names, ",") + "]"};
        std::vector<std::string> failures;
        if (!foundVersion_) {
            failures.emplace_back("never found an advertised version");
        }
        const bool shaped = installDownloadsMatch(expectation_, downloads_);
        report_.criterion("enclosure-shape", shaped,
                          "expected=" + std::string(updateInstallExpectationText(expectation_)) +
                              " " + facts.front());
        if (!shaped) {
            failures.push_back("expected enclosure shape " +
                               std::string(updateInstallExpectationText(expectation_)));
        }
        if (!passed) {
            failures.push_back(detail);
        }
        if (fullLength_) {
            facts.push_back("fullBytes=" + std::to_string(*fullLength_));
            // The size is judged only when a delta was expected, something was downloaded and the
            // full length is known. With a full archive of 9000 bytes, a delta that received 1200
            // passes, while one that received 9000 fails, since equal isn't fewer.
            if (expectation_ == UpdateInstallExpectation::delta && !downloads_.empty()) {
                const auto transferred = downloads_.front().receivedBytes;
                const bool fewer = transferred < *fullLength_;
                facts.push_back("transferredBytes=" + std::to_string(transferred));
                facts.push_back("fewerBytesThanFull=" + truthText(fewer));
                report_.criterion("delta-transfers-fewer-bytes", fewer,
                                  "fewerBytesThanFull=" + truthText(fewer));
                if (!fewer) {
                    failures.emplace_back(
                        "the delta transferred no fewer bytes than the full download");
                }
            }
        } else {
            facts.emplace_back("unmeasured=fullBytes");
        }
        if (!refusals_.empty()) {
            facts.push_back("refusals=[" + joinedTexts(refusals_, ",") + "]");
        }
        // Read again from disk at the end, so the verdict speaks of the host as it is now and not
        // as an earlier poll saw it.
        const auto now = hostVersion(root_);
        if (expectation_ == UpdateInstallExpectation::refused) {
            // `now` must hold a value, because two empty optionals compare equal and a host
            // unreadable both before and after would count as unchanged.
            const bool sameVersion = now && now == startingVersion_;
            // Checked apart from the version: `current` could have moved to another folder whose
            // update.json gives the same version.
            const bool sameCurrent = update::currentVersionDir(root_) == startingCurrent_;
            const auto folders = hostVersionFolders(root_);
            const bool sameFolders = folders == startingFolders_;
            report_.criterion("host-left-at-its-version", sameVersion && sameCurrent,
                              "version=" + versionOrNone(now) +
                                  " started=" + versionOrNone(startingVersion_));
            report_.criterion("no-new-version-folder", sameFolders,
                              "versions=[" + joinedTexts(folders, ",") + "]");
            if (!sameVersion || !sameCurrent) {
                failures.push_back("the host now reads " + versionOrNone(now));
            }
            if (!sameFolders) {
                failures.emplace_back("a version folder was added or removed");
            }
            facts.push_back("installedVersion=" + versionOrNone(now));
        } else if (installUnderWay_) {
            // Without an install under way the version says nothing about the update, so the
            // branch below marks it unmeasured instead.
            facts.push_back("installedVersion=" + versionOrNone(now));
        } else {
            facts.emplace_back("unmeasured=installedVersion (the install was never reached)");
        }
        if (!failures.empty()) {
            report_.endWith(
                "FAIL: " + joinedTexts(failures, "; ") + " [" + joinedTexts(facts, " ") + "]", 1);
            return;
        }
        report_.endWith("OK: " + detail + " [" + joinedTexts(facts, " ") + "]", 0);
    }

    ProbeReport report_;
    std::string feedAddress_;
    // Must stay declared before the starting* members: members are initialised in declaration
    // order, and those three read root_.
    fs::path root_;
    update::RunningCopy host_;
    UpdateInstallExpectation expectation_;
    std::string expectedVersion_;
    std::optional<std::string> startingVersion_;
    std::optional<fs::path> startingCurrent_;
    std::vector<std::string> startingFolders_;
    std::map<std::int64_t, std::uint64_t> fullLengthByBuild_;
    std::optional<std::string> foundVersion_;
    // The full archive's length for the offered item, empty until updateFound finds its build in
    // the map above.
    std::optional<std::uint64_t> fullLength_;
    // In the order they started; the shape check and the byte comparison rely on the first and
    // last places.
    std::vector<InstallDownload> downloads_;
    std::vector<std::string> refusals_;
    bool installUnderWay_ = false;
    bool concluded_ = false;
};

// Members are destroyed in reverse order, so the updater goes before the driver it was built with.
// Keep the driver declared first.
struct InstallProbeSlots {
    std::unique_ptr<InstallProbeDriver> driver;
    std::unique_ptr<update::Updater> updater;
};
// A function-local static, because the check goes on through callbacks and timers after
// runUpdateInstallProbe has returned.
InstallProbeSlots& installProbeSlots() {
    static InstallProbeSlots slots;
    return slots;
}

// Resolves symlinks in the part of the path that exists, so two spellings of one folder compare
// equal. If that fails, it settles for tidying the text.
fs::path canonicalOrNormal(const fs::path& path) {
    std::error_code error;
    auto canonical = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : canonical;
}

// Whether `inner` is `outer` or lies inside it.
bool liesWithin(const fs::path& inner, const fs::path& outer) {
    // Works on the path text alone, so both paths should be canonical already. "/a/b" against "/a"
    // gives "b" and is inside; equal paths give "." and count as inside; "/c" against "/a" gives
    // "../c" and is outside. An empty result means no relative path exists.
    const auto relative = inner.lexically_relative(outer);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

// Exact, case-sensitive match: "Full" or an empty text gives none, which the probe reports as a
// failure before touching the host.
std::optional<UpdateInstallExpectation> parseUpdateInstallExpectation(std::string_view text) {
    if (text == "delta") {
        return UpdateInstallExpectation::delta;
    }
    if (text == "full") {
        return UpdateInstallExpectation::full;
    }
    if (text == "fallback") {
        return UpdateInstallExpectation::fallback;
    }
    if (text == "refused") {
        return UpdateInstallExpectation::refused;
    }
    return std::nullopt;
}

std::string_view updateInstallExpectationText(UpdateInstallExpectation expectation) {
    switch (expectation) {
    case UpdateInstallExpectation::delta:
        return "delta";
    case UpdateInstallExpectation::full:
        return "full";
    case UpdateInstallExpectation::fallback:
        return "fallback";
    // Leaves the switch for the shared return below, which gives the function a result on every
    // path.
    case UpdateInstallExpectation::refused:
        break;
    }
    return "refused";
}

bool installDownloadsMatch(UpdateInstallExpectation expectation,
                           const std::vector<InstallDownload>& downloads) {
    switch (expectation) {
    case UpdateInstallExpectation::delta:
        return downloads.size() == 1 && downloads.front().isDelta;
    case UpdateInstallExpectation::full:
        return downloads.size() == 1 && !downloads.front().isDelta;
    case UpdateInstallExpectation::fallback:
        // A delta followed by a full archive passes; a lone full archive fails because no delta
        // was tried, and a lone delta fails because nothing replaced it.
        return downloads.size() >= 2 && downloads.front().isDelta && !downloads.back().isDelta;
    case UpdateInstallExpectation::refused:
        break;
    }
    // For a refused install the kind of archive doesn't matter, but at least one download must
    // have started, or nothing was there to refuse.
    return !downloads.empty();
}

std::optional<std::string> installHostRefusal(const fs::path& root,
                                              const std::optional<fs::path>& ownInstallRoot,
                                              const fs::path& defaultRoot) {
    const auto host = canonicalOrNormal(root);
    std::error_code error;
    // The marker must be a regular file; a folder of that name, or an error while looking, counts
    // as no marker. This comes first, so an unmarked root is refused whatever else holds.
    if (!fs::is_regular_file(host / updateProbeHostMarker, error)) {
        return "it carries no " + std::string(updateProbeHostMarker) + " marker";
    }
    if (ownInstallRoot) {
        const auto own = canonicalOrNormal(*ownInstallRoot);
        // Tested both ways, since installing into a folder that contains this process's install
        // could disturb it as much as installing inside it.
        if (liesWithin(host, own) || liesWithin(own, host)) {
            return "it is this process's own install";
        }
    }
    if (!defaultRoot.empty() && host == canonicalOrNormal(defaultRoot)) {
        return "it is the per-user install root";
    }
    return std::nullopt;
}

// Checks its inputs in order and ends at the first bad one, before any driver or updater exists. A
// missing feed address gives status 2, while the other refusals give 1.
void runUpdateInstallProbe(const ProbeRun& run) {
    platform::assertMainThread("runUpdateInstallProbe");
    ProbeReport report(run.output);
    const auto address = run.launch.variable(installFeedUrlVariable);
    if (!address || address->empty()) {
        report.endWith("UNMEASURED: " + std::string(installFeedUrlVariable) +
                           " is required (no feed was given to install from)",
                       2);
        return;
    }
    const auto hostText = run.launch.variable(installHostVariable);
    if (!hostText || hostText->empty()) {
        report.endWith("FAIL: " + std::string(installHostVariable) + " is required", 1);
        return;
    }
    const auto expectText = run.launch.variable(installExpectVariable);
    const auto expectation = expectText ? parseUpdateInstallExpectation(*expectText)
                                        : std::optional<UpdateInstallExpectation>();
    if (!expectation) {
        report.endWith("FAIL: " + std::string(installExpectVariable) +
                           " must be delta, full, fallback, or refused",
                       1);
        return;
    }
    const auto version = run.launch.variable(installVersionVariable);
    if (!version || version->empty()) {
        report.endWith("FAIL: " + std::string(installVersionVariable) + " is required", 1);
        return;
    }
    // Any value but "background", or none at all, means a check as if the user had asked.
    const bool background = run.launch.variable(installCheckVariable) == "background";
    const fs::path root = fs::absolute(fs::path(*hostText)).lexically_normal();
    const auto own = runningUpdateCopy();
    const char* home = std::getenv("HOME");
    // Without a usable HOME the default root is empty, and installHostRefusal then skips that
    // comparison.
    const fs::path defaultRoot = home != nullptr && *home != '\0'
                                     ? fs::path(home) / ".local" / "lib" / "vorlane"
                                     : fs::path();
    // This process's own root is passed only when it runs from a per-user install; for other kinds
    // of copy there is no such root to protect.
    if (const auto refusal = installHostRefusal(root,
                                                own.kind == update::CopyKind::perUserInstall
                                                    ? std::optional(own.installRoot)
                                                    : std::nullopt,
                                                defaultRoot)) {
        report.endWith("FAIL: refusing to install into " + root.string() + ": " + *refusal +
                           ". A host must be a disposable install root the lane marked, never "
                           "this process's own install.",
                       1);
        return;
    }
    // The host is described from the program path inside its own `current`, so the updater acts
    // for that copy and not for the one running this probe. A root without `current` gets a
    // default RunningCopy and ends at the check below.
    const auto current = update::currentVersionDir(root);
    const auto host =
        current ? update::locateRunningCopy(*current / "bin" / "Vorlane") : update::RunningCopy{};
    if (host.kind != update::CopyKind::perUserInstall || !host.configuration) {
        report.endWith("FAIL: " + root.string() + " is not an install root", 1);
        return;
    }
    report.fact("update-install probe: feed=" + *address);
    report.fact("HOST root=" + root.string() + " version=" + versionOrNone(hostVersion(root)));
    report.fact("EXPECT enclosure=" + std::string(updateInstallExpectationText(*expectation)) +
                " version=" + *version + " check=" + (background ? "background" : "user"));
    auto& slots = installProbeSlots();
    // The driver comes first: its constructor records the host's starting state, and the updater
    // needs it as both delegate and user interface.
    slots.driver = std::make_unique<InstallProbeDriver>(run.output, *address, root, host,
                                                        *expectation, *version);
    update::UpdaterEnvironment environment;
    environment.copy = host;
    // Settings live in memory for this run, so the check neither depends on the user's stored
    // update settings nor changes them.
    environment.defaults = std::make_shared<platform::InMemoryUserDefaults>();
    slots.updater = std::make_unique<update::Updater>(environment, *slots.driver, *slots.driver);
    if (const auto refused = slots.updater->start()) {
        report.endWith("FAIL: Updater::start refused: " + updateErrorChainText(*refused), 1);
        return;
    }
    if (background) {
        slots.updater->checkInBackground();
    } else {
        slots.updater->checkForUpdates();
    }
    // Looks the driver up when it fires instead of capturing it. If the run has already concluded,
    // timeOut has no effect.
    platform::mainExecutor().schedule(installTimeLimit, [] {
        if (installProbeSlots().driver) {
            installProbeSlots().driver->timeOut();
        }
    });
}

} // namespace vorlane::probes
