/*
 * Runs one real update check against a given feed and judges whether the updater found, verified
 * or refused what the feed offers. The runner validates the launch variables, fingerprints the
 * installed copy and starts the updater, then returns; the verdict comes later through the
 * driver's callbacks or the time limit. The driver accepts a found update so that it is downloaded
 * and verified, but declines the install, and afterwards compares the copy with its starting
 * fingerprint. Callbacks fill one outcome, which is weighed against the expectation, and the first
 * verdict reached is the one reported.
 */
#include "Probes/Update/UpdateFeedProbe.h"

#include "Platform/Crypto/KeyText.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Update/InstallRoot.h"
#include "Probes/Kit/FolderFingerprint.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Update/UpdateProbeCopy.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace vorlane::probes {

namespace {

namespace update = platform::update;

constexpr std::string_view feedUrlVariable = "VORLANE_PROBE_UPDATE_FEED_URL";
constexpr std::string_view feedExpectVariable = "VORLANE_PROBE_UPDATE_FEED_EXPECT";
constexpr std::string_view feedChannelsVariable = "VORLANE_PROBE_UPDATE_FEED_CHANNELS";
constexpr auto feedCheckTimeLimit = std::chrono::seconds(15);

// An empty signature means the check ended without showing whether a signature was good or bad,
// which is kept apart from "invalid".
std::string feedSignatureText(const std::optional<UpdateFeedExpectation>& signature) {
    if (!signature) {
        return "no signature verdict";
    }
    return std::string(updateFeedExpectationText(*signature));
}

// What the running copy's folders hold: the running version's and the one `current` names,
// with where `current` points.
struct FeedCopyState {
    // Two of these, taken before the check and after the declined install, show whether the
    // decline left the copy alone. The running version and the one `current` names may be
    // different folders, so both are fingerprinted.
    FolderFingerprint running;
    std::optional<std::filesystem::path> currentTarget;
    FolderFingerprint current;

    // Compares the target path as well as the contents, so `current` moving to another folder
    // counts as a change even if the two folders hold the same files.
    bool operator==(const FeedCopyState&) const = default;
};

FeedCopyState feedCopyState(const update::RunningCopy& copy) {
    FeedCopyState state;
    state.running = FolderFingerprint::take(copy.versionDir);
    state.currentTarget = update::currentVersionDir(copy.installRoot);
    // Without a target the fingerprint keeps its default value; the runner refuses to start from
    // such a state.
    if (state.currentTarget) {
        state.current = FolderFingerprint::take(*state.currentTarget);
    }
    return state;
}

// Names the first difference only, the target before the contents, since a moved `current` would
// make the comparison of the last two fingerprints one of different folders. Meant for states
// already found unequal.
std::string feedCopyDifference(const FeedCopyState& before, const FeedCopyState& after) {
    if (before.currentTarget != after.currentTarget) {
        return "current named " +
               (before.currentTarget ? before.currentTarget->string() : std::string("<none>")) +
               " and now names " +
               (after.currentTarget ? after.currentTarget->string() : std::string("<none>"));
    }
    if (auto difference = fingerprintDifference(before.running, after.running)) {
        return "the running version folder changed: " + *difference;
    }
    if (auto difference = fingerprintDifference(before.current, after.current)) {
        return "the folder current names changed: " + *difference;
    }
    return "the copy changed";
}

// The updater's delegate and user interface for one check; it ends the process with its verdict.
class FeedProbeDriver final : public update::UpdaterDelegate, public update::UpdaterUserInterface {
public:
    FeedProbeDriver(ProbeOutput output, std::string feedAddress, UpdateFeedExpectation expectation,
                    std::set<std::string> channels, update::RunningCopy copy,
                    FeedCopyState starting)
        : report_(output), output_(std::move(output)), feedAddress_(std::move(feedAddress)),
          expectation_(expectation), channels_(std::move(channels)), copy_(std::move(copy)),
          starting_(std::move(starting)) {}

    std::optional<std::string> feedAddress() override { return feedAddress_; }
    std::set<std::string> allowedChannels() override { return channels_; }
    bool shouldRelaunch() override { return false; }

    void updateFound(const update::UpdateItem& item,
                     std::function<void(update::UpdateChoice)> reply) override {
        platform::assertMainThread("FeedProbeDriver.updateFound");
        // Recorded before the reply hands control back to the updater, because both signature
        // expectations need a found version to pass.
        outcome_.foundVersion = item.version;
        report_.fact("FOUND version=" + item.version + " build=" + std::to_string(item.build));
        // Accepting here is what lets the cycle go on to the download and the signature check; the
        // install itself is declined later.
        reply(update::UpdateChoice::install);
    }
    void noUpdateFound(const update::UpdateError& why) override {
        platform::assertMainThread("FeedProbeDriver.noUpdateFound");
        // Only a plain "no update" counts as the feed having been read. Any other reason goes the
        // error way and leaves noUpdateEvent false, so an unreachable feed cannot pass when no
        // update is expected.
        if (!why.is(update::UpdateErrorCode::noUpdateAvailable)) {
            concludeFromError(why, "updater error");
            return;
        }
        outcome_.noUpdateEvent = true;
        conclude(std::nullopt, "no update found: " + why.description);
    }
    void downloadWillStart(const update::UpdateItem&, const std::string&) override {
        // Only noted, not judged: it matters when no update is expected, where a download fails
        // the check even though none was reported.
        outcome_.downloadObserved = true;
    }
    void readyToInstall(const update::UpdateItem&, const platform::Ed25519PublicKey& verifiedBy,
                        std::function<void(update::UpdateChoice)> reply) override {
        platform::assertMainThread("FeedProbeDriver.readyToInstall");
        // Must be set before the reply, since aborted and cycleFinished test it to tell this
        // probe's own decline from a real failure.
        readyDetail_ =
            "ready to install (signature validated by key " + platform::keyText(verifiedBy) + ")";
        reply(update::UpdateChoice::decline);
    }
    void aborted(const update::UpdateError& why) override {
        platform::assertMainThread("FeedProbeDriver.aborted");
        // The probe's own decline of a verified update ends the cycle; its end judges it.
        if (readyDetail_ && why.is(update::UpdateErrorCode::declinedByUser)) {
            return;
        }
        concludeFromError(why, "aborted");
    }
    void showError(const update::UpdateError& error) override {
        platform::assertMainThread("FeedProbeDriver.showError");
        concludeFromError(error, "updater error");
    }
    void cycleFinished(const std::optional<update::UpdateError>& error) override {
        platform::assertMainThread("FeedProbeDriver.cycleFinished");
        // Nothing was ready to install, so an error is the result. Without one there is nothing to
        // add: a verdict was already given or the time limit will give it.
        if (!readyDetail_) {
            if (error) {
                concludeFromError(*error, "updater error");
            }
            return;
        }
        // Taken at the end of the cycle and not at the decline, so that anything written to the
        // copy in between is caught too.
        const auto now = feedCopyState(copy_);
        if (now == starting_) {
            // The signature is reported as valid whatever was expected. If "invalid" was expected,
            // the judge answers "expected signature=invalid, got valid" and the check fails.
            conclude(UpdateFeedExpectation::valid, *readyDetail_);
            return;
        }
        // Skips the judge, because a changed copy is a failure under every expectation.
        finish("FAIL: " + *readyDetail_ + ", but " + feedCopyDifference(starting_, now) +
                   "; the decline did not stop the install",
               1);
    }

    // Has no effect once a verdict is out, so the timer need not be cancelled.
    void timeOut() { finish("FAIL: timed out waiting for the update check to conclude", 1); }

private:
    // Follows the error to its underlying causes, outermost first, since a signature failure may
    // be wrapped in a more general error. The first such link settles the signature as invalid; a
    // chain without one leaves it empty. The detail joins the links visited so far, as in "A#1:
    // outer <- B#2: inner".
    void concludeFromError(const update::UpdateError& error, std::string_view context) {
        std::vector<std::string> links;
        for (const update::UpdateError* link = &error; link != nullptr;
             link = link->underlying.get()) {
            links.push_back(link->domain + "#" + std::to_string(link->code) + ": " +
                            link->description);
            if (link->is(update::UpdateErrorCode::archiveNotVerified) ||
                link->is(update::UpdateErrorCode::feedNotVerified)) {
                conclude(UpdateFeedExpectation::invalid,
                         std::string(context) + ": " + joinedTexts(links, " <- "));
                return;
            }
        }
        conclude(std::nullopt, std::string(context) +
                                   " (not a signature failure): " + joinedTexts(links, " <- "));
    }

    // Adds the last two parts to what the callbacks have gathered and has the whole judged, so
    // foundVersion and the other flags must be set before this is called.
    void conclude(std::optional<UpdateFeedExpectation> signature, std::string detail) {
        outcome_.signature = signature;
        outcome_.detail = std::move(detail);
        const auto verdict = judgeUpdateFeed(expectation_, outcome_);
        finish(verdict.line, verdict.status);
    }

    void finish(const std::string& line, int status) {
        // One check can report its end more than once, for example through aborted and then
        // through cycleFinished with an error. The first verdict stands and later ones are
        // dropped.
        if (concluded_) {
            return;
        }
        concluded_ = true;
        report_.endWith(line, status);
    }

    // Declared before output_ because members are initialized in this order: the report must read
    // the constructor's `output` before output_ moves from it.
    ProbeReport report_;
    ProbeOutput output_;
    std::string feedAddress_;
    UpdateFeedExpectation expectation_;
    std::set<std::string> channels_;
    update::RunningCopy copy_;
    FeedCopyState starting_;
    UpdateFeedOutcome outcome_;
    // Both the text of the verdict and the mark that a verified update was reached and declined.
    std::optional<std::string> readyDetail_;
    bool concluded_ = false;
};

// The driver and the updater live until the process ends.
struct FeedProbeSlots {
    // Declared before the updater, which is given references to it, so that the updater is
    // destroyed first.
    std::unique_ptr<FeedProbeDriver> driver;
    std::unique_ptr<update::Updater> updater;
};
FeedProbeSlots& feedProbeSlots() {
    static FeedProbeSlots slots;
    return slots;
}

} // namespace

// Matches the exact lower-case words. Anything else, such as "Valid" or an empty text, gives an
// empty result, which the runner reports as a failure.
std::optional<UpdateFeedExpectation> parseUpdateFeedExpectation(std::string_view text) {
    if (text == "valid") {
        return UpdateFeedExpectation::valid;
    }
    if (text == "invalid") {
        return UpdateFeedExpectation::invalid;
    }
    if (text == "none") {
        return UpdateFeedExpectation::none;
    }
    return std::nullopt;
}

std::string_view updateFeedExpectationText(UpdateFeedExpectation expectation) {
    switch (expectation) {
    case UpdateFeedExpectation::valid:
        return "valid";
    case UpdateFeedExpectation::invalid:
        return "invalid";
    case UpdateFeedExpectation::none:
        break;
    }
    return "none";
}

// Splits at commas, trims spaces and tabs, and drops empty pieces and duplicates. For "a, ,b" the
// pieces are "a", " " and "b", and the result is {"a", "b"}.
std::set<std::string> parseUpdateFeedChannels(std::string_view text) {
    std::set<std::string> channels;
    std::size_t start = 0;
    // The comparison includes the size so that the piece after the last comma is read, even an
    // empty one. Moving past `end` then ends the loop: empty text gives one empty piece, start
    // becomes 1, and no channel is added.
    while (start <= text.size()) {
        auto end = text.find(',', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        auto piece = text.substr(start, end - start);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) {
            piece.remove_prefix(1);
        }
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) {
            piece.remove_suffix(1);
        }
        if (!piece.empty()) {
            channels.emplace(piece);
        }
        start = end + 1;
    }
    return channels;
}

UpdateFeedVerdict judgeUpdateFeed(UpdateFeedExpectation expectation,
                                  const UpdateFeedOutcome& outcome) {
    // When no update is expected the signature plays no part. A found version is tested first,
    // then whether the feed was read at all, so that silence caused by a failure is not taken for
    // "no update".
    if (expectation == UpdateFeedExpectation::none) {
        if (outcome.foundVersion) {
            return {"FAIL: found version " + *outcome.foundVersion + " when expecting no update (" +
                        outcome.detail + ")",
                    1};
        }
        if (!outcome.noUpdateEvent) {
            return {"FAIL: " + outcome.detail + " (the feed was not read)", 1};
        }
        if (outcome.downloadObserved) {
            return {"FAIL: no update was reported, but a download started anyway (" +
                        outcome.detail + ")",
                    1};
        }
        return {"OK: " + outcome.detail + " (no download observed)", 0};
    }
    // Either signature expectation requires a found version, as without one there was no
    // advertised update to verify.
    if (!outcome.foundVersion) {
        return {"FAIL: " + outcome.detail + " (never found the advertised version)", 1};
    }
    // An empty signature differs from both expectations. If "invalid" is expected and the download
    // breaks for another reason, the line says "got no signature verdict" and fails, so an
    // unrelated error does not pass for a refusal.
    if (outcome.signature != expectation) {
        return {"FAIL: expected signature=" + std::string(updateFeedExpectationText(expectation)) +
                    ", got " + feedSignatureText(outcome.signature) + " (" + outcome.detail + ")",
                1};
    }
    return {"OK: " + outcome.detail, 0};
}

void runUpdateFeedProbe(const ProbeRun& run) {
    platform::assertMainThread("runUpdateFeedProbe");
    ProbeReport report(run.output);
    const auto copy = runningUpdateCopy();
    // Tested before the launch variables are read, so a build folder is refused whatever they
    // hold.
    if (copy.kind == update::CopyKind::buildFolder) {
        const auto program = runningProgramFile();
        report.endWith(
            "FAIL: refusing to run from " +
                (program ? program->string() : std::string("<unknown>")) + ", its build folder (" +
                std::string(update::updateErrorText(update::UpdateErrorCode::buildFolderCopy)) +
                "). Install a throwaway copy with scripts/install --root DIR --build-dir BUILD "
                "and launch DIR/current/bin/Vorlane instead.",
            1);
        return;
    }
    const auto address = run.launch.variable(feedUrlVariable);
    // A missing feed means there is nothing to measure, hence status 2, while a missing or
    // misspelt expectation below is a failure with status 1.
    if (!address || address->empty()) {
        report.endWith("UNMEASURED: " + std::string(feedUrlVariable) +
                           " is required (no feed was given to check)",
                       2);
        return;
    }
    const auto expectText = run.launch.variable(feedExpectVariable);
    const auto expectation = expectText ? parseUpdateFeedExpectation(*expectText)
                                        : std::optional<UpdateFeedExpectation>();
    if (!expectation) {
        report.endWith("FAIL: " + std::string(feedExpectVariable) +
                           " must be \"valid\", \"invalid\", or \"none\"",
                       1);
        return;
    }
    const auto channels =
        parseUpdateFeedChannels(run.launch.variable(feedChannelsVariable).value_or(""));
    // Taken before the updater exists, so it is a true starting point. Both folders must be
    // present, because two absent ones would compare equal later and prove nothing about the
    // decline.
    const auto starting = feedCopyState(copy);
    if (copy.kind != update::CopyKind::perUserInstall || !starting.running.present ||
        !starting.currentTarget || !starting.current.present) {
        report.endWith("FAIL: the running copy's version folder and the one current names could "
                       "not be read at the start (" +
                           copyKindText(copy.kind) + ", " + copy.versionDir.string() + ")",
                       1);
        return;
    }
    report.fact("update-feed probe: checking " + *address + ", channels=" +
                quotedTexts(std::vector<std::string>(channels.begin(), channels.end())) +
                ", expecting " +
                (*expectation == UpdateFeedExpectation::none
                     ? std::string("no update")
                     : "signature=" + std::string(updateFeedExpectationText(*expectation))));
    auto& slots = feedProbeSlots();
    slots.driver = std::make_unique<FeedProbeDriver>(run.output, *address, *expectation, channels,
                                                     copy, starting);
    update::UpdaterEnvironment environment;
    environment.copy = copy;
    environment.defaults = standardUpdateDefaults();
    // The driver is passed twice, as the delegate and as the user interface, so one object sees
    // the whole cycle.
    slots.updater = std::make_unique<update::Updater>(environment, *slots.driver, *slots.driver);
    if (const auto refused = slots.updater->start()) {
        report.endWith("FAIL: Updater::start refused: " + updateErrorChainText(*refused), 1);
        return;
    }
    slots.updater->checkForUpdates();
    // Scheduled and not waited for, because the callbacks need the main thread that this function
    // is about to give back. The driver is reached through the slots, which outlive this call, and
    // nothing local is captured.
    platform::mainExecutor().schedule(feedCheckTimeLimit, [] {
        if (feedProbeSlots().driver) {
            feedProbeSlots().driver->timeOut();
        }
    });
}

} // namespace vorlane::probes
