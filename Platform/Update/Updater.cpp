// The updater's cycle, one step after another on the main thread: the copy's own check, the feed
// and its signature (fetched on the fetcher's thread), the replay guard, the offer, the download
// into a private staging folder, the archive's checks and the unpacking of its tree against the
// manifest (on the worker), and the install beside the running version. Each step hands on to the
// next from a fetcher, worker or user callback; every callback holds the cycle weakly, so one that
// comes after the cycle ended (or after the updater went) does nothing.
#include "Platform/Update/Updater.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Ipc/ChildProcess.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/WorkerPool.h"
#include "Platform/Text/NumberText.h"
#include "Platform/Update/InstallRoot.h"
#include "Platform/Update/UpdateFetcher.h"
#include "Platform/Update/UpdatePackage.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlane::platform::update {

UpdaterDelegate::~UpdaterDelegate() = default;
UpdaterUserInterface::~UpdaterUserInterface() = default;

namespace {

// A feed and its signature are small; a server that sends more is not ours.
constexpr std::uint64_t feedByteLimit = 4 * 1024 * 1024;
constexpr std::uint64_t signatureByteLimit = 4 * 1024;

std::string text(const QString& value) {
    return value.toStdString();
}

// An address as the fetcher reads it back, every byte as it was resolved here.
std::string encoded(const QUrl& url) {
    return url.toEncoded().toStdString();
}

// https to any host; plain http only to this machine's loopback address, where the feed server
// of a test or a local mirror runs. Anything else is refused before a byte is sent.
std::optional<UpdateError> checkAddress(const QUrl& url, const std::string& written) {
    if (!url.isValid() || url.host().isEmpty()) {
        return UpdateError::make(UpdateErrorCode::insecureAddress, written);
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https")) {
        return std::nullopt;
    }
    if (scheme == QStringLiteral("http") && url.host() == QStringLiteral("127.0.0.1")) {
        return std::nullopt;
    }
    return UpdateError::make(UpdateErrorCode::insecureAddress, written);
}

// What the user reads: the table's text alone, with the detail (the address, the check that
// failed) kept underneath as the cause, for logs and the alert's informative text.
UpdateError presented(UpdateError error) {
    if (error.domain != updateErrorDomain) {
        return error;
    }
    const auto code = static_cast<UpdateErrorCode>(error.code);
    if (error.description == updateErrorText(code)) {
        return error;
    }
    return UpdateError::make(code, std::make_shared<const UpdateError>(std::move(error)));
}

// The last part of an address's path, the file a user can look for: "vorlane-2.0.0.archive".
std::string fileNameIn(const std::string& address) {
    const QUrl url(QString::fromStdString(address));
    const QString name = url.fileName();
    return name.isEmpty() ? address : text(name);
}

// Why a small request (the feed, its signature) was refused for its size.
OverLimitWords smallFileTooLong(std::string written, std::uint64_t limit, std::string what) {
    return [written = std::move(written), limit, what = std::move(what)](
               std::uint64_t received, std::optional<std::uint64_t> announced) {
        const std::string name = fileNameIn(written);
        const std::string most = "the " + sizeOf(limit) + " " + what + " may take";
        const std::string said = announced
                                     ? "the server announced " + sizeOf(*announced) + " for " +
                                           name + ", more than " + most
                                     : "the server sent more than " + most + " for " + name +
                                           "; the download was stopped at " + sizeOf(received);
        return said + " (from " + written + ")";
    };
}

// Why an archive was refused for its size: the length its feed item declares against what the
// server announced or sent.
OverLimitWords archiveTooLong(std::string written, std::uint64_t declared) {
    return [written = std::move(written), declared](std::uint64_t received,
                                                    std::optional<std::uint64_t> announced) {
        const std::string declares = "the list of updates declares " + sizeOf(declared) + " for " +
                                     fileNameIn(written) + ", but ";
        if (announced) {
            return declares + "the server announced " + sizeOf(*announced);
        }
        return declares + "the server sent more: the download was stopped at " + sizeOf(received);
    };
}

// A downloaded file, mapped for the checks to read without holding it in memory: the pages come
// from the file and go back to it.
class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& path) {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            return;
        }
        struct stat facts {};
        if (::fstat(descriptor, &facts) == 0 && S_ISREG(facts.st_mode)) {
            size_ = static_cast<std::size_t>(facts.st_size);
            opened_ = true;
            if (size_ > 0) {
                void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, descriptor, 0);
                if (mapped == MAP_FAILED) {
                    opened_ = false;
                    size_ = 0;
                } else {
                    data_ = mapped;
                }
            }
        }
        ::close(descriptor);
    }
    ~MappedFile() {
        if (data_ != nullptr) {
            ::munmap(data_, size_);
        }
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool opened() const { return opened_; }
    std::span<const std::uint8_t> bytes() const {
        return {static_cast<const std::uint8_t*>(data_), size_};
    }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
    bool opened_ = false;
};

// One request under way, as the main thread follows it: the fetcher's thread receives its
// pieces and tells how far it came a few times a second; each telling moves the time of the last
// arrival, which the one stall timer reads when it comes due.
struct Fetch {
    std::string written;
    std::string address; // an archive's, as the user interface heard it
    std::uint64_t limit = 0;
    bool reportsProgress = false;
    FetchHandle handle;
    ScheduledWork stall;
    ScheduledWork deadline; // the request's whole time, a small file's or a download's
    MonotonicInstant started{};
    MonotonicInstant lastArrival{};
    std::uint64_t bytesSoFar = 0;
    std::function<void(FetchResult)> done;
};

// The job the worker does with a download: its checks against the feed, then the unpacking of
// its tree. Everything it reads is its own copy.
struct CheckJob {
    std::filesystem::path download;
    UpdateArchiveRef archive;
    std::vector<Ed25519PublicKey> trustedKeys;
    std::filesystem::path tree;
    std::string manifestSha256;
    std::optional<std::filesystem::path> runningVersionDir; // a delta's base
    FreeSpaceQuery freeSpace;
};

struct CheckOutcome {
    std::optional<Ed25519PublicKey> verifiedBy;
    std::optional<UpdateError> failure;
};

// On the worker. The unpacker refuses with an error rather than throw; anything else thrown
// here (the verification's own failures) ends as a refusal too.
CheckOutcome checkDownload(CheckJob& job) {
    CheckOutcome outcome;
    try {
        const MappedFile file(job.download);
        if (!file.opened()) {
            outcome.failure = UpdateError::make(
                UpdateErrorCode::downloadFailed,
                "the downloaded " + job.download.filename().string() + " could not be read");
            return outcome;
        }
        auto verified = verifyArchive(file.bytes(), job.archive, job.trustedKeys);
        if (auto* error = std::get_if<UpdateError>(&verified)) {
            outcome.failure = std::move(*error);
            return outcome;
        }
        outcome.verifiedBy = std::get<Ed25519PublicKey>(verified);
        outcome.failure = unpackArchive(file.bytes(), job.tree, job.manifestSha256,
                                        job.runningVersionDir, job.freeSpace);
    } catch (const std::exception& error) {
        outcome.failure =
            UpdateError::make(UpdateErrorCode::archiveNotVerified, std::string(error.what()));
    }
    return outcome;
}

// One cycle, from the check to its end.
struct Session {
    bool userInitiated = false;
    bool offerAccepted = false;     // the user answered Install to the offer
    std::optional<UpdateItem> item; // the update found
    VerifiedFeed feed;
    std::string feedAddress;
    std::filesystem::path staging;
    std::filesystem::path treeReady; // the checked tree inside the staging folder
    std::unique_ptr<Fetch> fetch;
    // The worker checks and unpacks the download into the staging folder; the folder is then
    // removed by what hears the worker's answer, never under the worker's feet.
    bool checking = false;
    bool ended = false;
};

} // namespace

struct Updater::Impl {
    UpdaterEnvironment environment;
    UpdaterDelegate& delegate;
    UpdaterUserInterface& ui;
    std::shared_ptr<Worker> worker;
    std::unique_ptr<UpdateFetcher> network;
    ScheduledWork backgroundCheck;
    bool started = false;
    std::shared_ptr<Session> session;
    // The version the next update starts from: the running one until this process installed
    // another, which is then what `current` names and what a relaunch runs, so a second check
    // compares with it (and a delta applies to it) rather than offering the same update again.
    std::filesystem::path baseDir;
    std::optional<UpdateConfiguration> baseConfiguration;

    Impl(UpdaterEnvironment environment_, UpdaterDelegate& delegate_, UpdaterUserInterface& ui_)
        : environment(std::move(environment_)), delegate(delegate_), ui(ui_),
          worker(environment.worker ? environment.worker
                                    : std::make_shared<WorkerPool>(1, "update")),
          baseDir(environment.copy.versionDir), baseConfiguration(environment.copy.configuration) {}

    ~Impl() {
        backgroundCheck.cancel();
        if (session) {
            dropFetch(*session);
            discard(*session);
            session->ended = true;
            session.reset();
        }
    }

    unsigned effectiveUserId() const {
        return environment.effectiveUserId.value_or(static_cast<unsigned>(::geteuid()));
    }
    const UpdateConfiguration* configuration() const {
        return baseConfiguration ? &*baseConfiguration : nullptr;
    }
    std::int64_t runningBuild() const { return configuration() ? configuration()->build : 0; }
    std::span<const Ed25519PublicKey> trustedKeys() const {
        if (!configuration()) {
            return {};
        }
        return configuration()->trustedKeys;
    }
    std::optional<UpdateError> whyNot() const {
        return whyCannotUpdate(environment.copy, effectiveUserId());
    }

    bool automaticChecks() const {
        if (environment.defaults) {
            if (const auto stored = environment.defaults->boolean(Updater::automaticChecksKey)) {
                return *stored;
            }
        }
        return configuration() ? configuration()->automaticChecks : false;
    }

    // ---- the schedule

    void scheduleBackground(Duration delay) {
        backgroundCheck.cancel();
        backgroundCheck = mainExecutor().schedule(delay, [this] { backgroundDue(); });
    }

    // The time since the last check, when one was recorded.
    std::optional<Duration> sinceLastCheck() const {
        if (!environment.defaults) {
            return std::nullopt;
        }
        const auto stored = environment.defaults->int64(Updater::lastCheckKey);
        if (!stored) {
            return std::nullopt;
        }
        const WallInstant last{std::chrono::milliseconds(*stored)};
        return std::chrono::duration_cast<Duration>(mainExecutor().wallNow() - last);
    }

    void recordCheck() {
        if (!environment.defaults) {
            return;
        }
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
            mainExecutor().wallNow().time_since_epoch());
        environment.defaults->set(Updater::lastCheckKey, static_cast<std::int64_t>(now.count()));
    }

    void backgroundDue() {
        if (!automaticChecks()) {
            return;
        }
        const Duration interval = environment.backgroundInterval;
        if (const auto since = sinceLastCheck();
            since && *since >= Duration::zero() && *since < interval) {
            // A check ran within the interval (before a relaunch, or the user's own).
            scheduleBackground(interval - *since);
            return;
        }
        if (session) {
            scheduleBackground(interval);
            return;
        }
        scheduleBackground(interval);
        begin(false);
    }

    // ---- the cycle

    void begin(bool userInitiated) {
        assertMainThread("Updater.check");
        if (session) {
            // One cycle at a time. The user asking while a background check runs makes it theirs,
            // so what it ends with reaches them.
            if (userInitiated && !session->userInitiated) {
                session->userInitiated = true;
                ui.userInitiatedCheckStarted();
            }
            return;
        }
        session = std::make_shared<Session>();
        session->userInitiated = userInitiated;
        const std::shared_ptr<Session> s = session;
        if (userInitiated) {
            ui.userInitiatedCheckStarted();
            if (s->ended) {
                return;
            }
        }
        if (auto refusal = whyNot()) {
            finish(s, std::move(refusal));
            return;
        }
        recordCheck();
        std::optional<std::string> address = delegate.feedAddress();
        if (!address && configuration()) {
            address = configuration()->feedAddress;
        }
        if (!address || address->empty()) {
            finish(s, UpdateError::make(UpdateErrorCode::noFeedAddress));
            return;
        }
        s->feedAddress = *address;
        const QUrl feedUrl(QString::fromStdString(*address));
        if (auto refused = checkAddress(feedUrl, *address)) {
            finish(s, std::move(refused));
            return;
        }
        FetchRequest request;
        request.url = encoded(feedUrl);
        request.written = *address;
        request.limit = feedByteLimit;
        request.overLimit = UpdateErrorCode::feedMalformed;
        request.overLimitWords = smallFileTooLong(*address, feedByteLimit, "a list of updates");
        request.failed = UpdateErrorCode::feedNotDownloaded;
        start(s, std::move(request), [this, weak = std::weak_ptr(s)](FetchResult feedBytes) {
            if (const auto s = live(weak)) {
                feedFetched(s, std::move(feedBytes));
            }
        });
    }

    static std::shared_ptr<Session> live(const std::weak_ptr<Session>& weak) {
        auto s = weak.lock();
        return s && !s->ended ? s : nullptr;
    }

    void feedFetched(const std::shared_ptr<Session>& s, FetchResult feedBytes) {
        if (auto* error = std::get_if<UpdateError>(&feedBytes)) {
            finish(s, std::move(*error));
            return;
        }
        FetchRequest request;
        QUrl signatureUrl =
            QUrl(QString::fromStdString(s->feedAddress)).adjusted(QUrl::RemoveQuery);
        signatureUrl.setPath(signatureUrl.path() + QStringLiteral(".sig"));
        request.url = encoded(signatureUrl);
        request.written = text(signatureUrl.toString());
        request.limit = signatureByteLimit;
        request.overLimit = UpdateErrorCode::feedNotVerified;
        request.overLimitWords =
            smallFileTooLong(request.written, signatureByteLimit, "a signature");
        start(s, std::move(request),
              [this, weak = std::weak_ptr(s),
               feed = std::get<std::vector<std::uint8_t>>(std::move(feedBytes))](
                  FetchResult signature) mutable {
                  if (const auto s = live(weak)) {
                      signatureFetched(s, std::move(feed), std::move(signature));
                  }
              });
    }

    void signatureFetched(const std::shared_ptr<Session>& s, std::vector<std::uint8_t> feedBytes,
                          FetchResult signature) {
        if (auto* error = std::get_if<UpdateError>(&signature)) {
            // No signature to check: nothing of the feed may be read.
            finish(s, UpdateError::make(UpdateErrorCode::feedNotVerified,
                                        std::make_shared<const UpdateError>(*error)));
            return;
        }
        const auto& signatureBytes = std::get<std::vector<std::uint8_t>>(signature);
        const std::string signatureText(signatureBytes.begin(), signatureBytes.end());
        auto read = readVerifiedFeed(feedBytes, signatureText, trustedKeys());
        if (auto* error = std::get_if<UpdateError>(&read)) {
            finish(s, std::move(*error));
            return;
        }
        s->feed = std::get<VerifiedFeed>(std::move(read));
        const std::int64_t sequence = s->feed.feed.sequence;
        if (environment.defaults) {
            const auto highest = environment.defaults->int64(Updater::highestSequenceKey);
            if (highest && sequence < *highest) {
                finish(s, UpdateError::make(UpdateErrorCode::feedReplayed,
                                            "sequence " + std::to_string(sequence) + " after " +
                                                std::to_string(*highest)));
                return;
            }
            if (!highest || sequence > *highest) {
                environment.defaults->set(Updater::highestSequenceKey, sequence);
            }
        }
        ui.feedLoaded(s->feed.feed);
        if (s->ended) {
            return;
        }
        auto found = selectUpdate(s->feed.feed, runningBuild(), delegate.allowedChannels());
        if (!found) {
            const auto none = UpdateError::make(UpdateErrorCode::noUpdateAvailable);
            if (s->userInitiated) {
                ui.noUpdateFound(none);
            }
            if (!s->ended) {
                finish(s, std::nullopt);
            }
            return;
        }
        s->item = std::move(*found);
        ui.updateFound(*s->item,
                       oneReply(s, [this](const std::shared_ptr<Session>& s, UpdateChoice choice) {
                           offerAnswered(s, choice);
                       }));
    }

    // A reply for the user interface: it acts once, and only while its cycle lasts.
    std::function<void(UpdateChoice)>
    oneReply(const std::shared_ptr<Session>& s,
             std::function<void(const std::shared_ptr<Session>&, UpdateChoice)> act) {
        auto used = std::make_shared<bool>(false);
        return [weak = std::weak_ptr(s), used, act = std::move(act)](UpdateChoice choice) {
            if (*used) {
                return;
            }
            *used = true;
            if (const auto s = live(weak)) {
                act(s, choice);
            }
        };
    }

    void offerAnswered(const std::shared_ptr<Session>& s, UpdateChoice choice) {
        if (choice != UpdateChoice::install) {
            finish(s, UpdateError::make(UpdateErrorCode::declinedByUser));
            return;
        }
        s->offerAccepted = true;
        auto staging = makeStagingFolder(environment.copy.installRoot);
        if (auto* error = std::get_if<UpdateError>(&staging)) {
            finish(s, std::move(*error));
            return;
        }
        s->staging = std::get<std::filesystem::path>(std::move(staging));
        const auto& item = *s->item;
        const auto delta =
            std::find_if(item.deltas.begin(), item.deltas.end(), [&](const UpdateDeltaRef& d) {
                return d.fromBuild == runningBuild() || plantedFault("update-takes-any-delta");
            });
        if (delta != item.deltas.end() && !plantedFault("update-fetches-full-under-delta")) {
            download(s, delta->archive, true);
        } else {
            download(s, item.archive, false);
        }
    }

    void download(const std::shared_ptr<Session>& s, const UpdateArchiveRef& archive,
                  bool isDelta) {
        const QUrl base(QString::fromStdString(s->feedAddress));
        const QUrl url = base.resolved(QUrl(QString::fromStdString(archive.url)));
        const std::string address = text(url.toString());
        ui.downloadWillStart(*s->item, address);
        if (s->ended) {
            return;
        }
        if (auto refused = checkAddress(url, archive.url)) {
            downloadEnded(s, archive, isDelta, address, std::move(*refused));
            return;
        }
        if (auto refused = roomFor(archive, s->staging)) {
            downloadEnded(s, archive, isDelta, address, std::move(*refused));
            return;
        }
        ui.downloadExpectedLength(archive.length);
        if (s->ended) {
            return;
        }
        FetchRequest request;
        request.url = encoded(url);
        request.written = archive.url;
        request.limit = archive.length;
        request.exactLength = true;
        request.overLimit = UpdateErrorCode::downloadTooLong;
        request.overLimitWords = archiveTooLong(archive.url, archive.length);
        request.saveAs = downloadFile(*s, isDelta);
        request.reportsProgress = true;
        start(s, std::move(request),
              [this, weak = std::weak_ptr(s), archive, isDelta, address](FetchResult result) {
                  if (const auto s = live(weak)) {
                      downloadEnded(s, archive, isDelta, address, std::move(result));
                  }
              });
        if (s->fetch) {
            s->fetch->address = address;
        }
    }

    // The length a feed item declares, checked before a byte of it is fetched: no more than an
    // update may take, and room for it and what unpacking it needs on the disk.
    std::optional<UpdateError> roomFor(const UpdateArchiveRef& archive,
                                       const std::filesystem::path& staging) const {
        const std::string declares = "the list of updates declares " + sizeOf(archive.length) +
                                     " for " + fileNameIn(archive.url);
        if (archive.length > archiveByteLimit) {
            return UpdateError::make(UpdateErrorCode::updateTooLarge,
                                     declares + ", more than the " + sizeOf(archiveByteLimit) +
                                         " an update may take");
        }
        const auto free =
            environment.freeSpace ? environment.freeSpace(staging) : freeSpaceUnder(staging);
        if (free &&
            (*free < unpackFreeSpaceMargin || archive.length > *free - unpackFreeSpaceMargin)) {
            return UpdateError::make(
                UpdateErrorCode::updateTooLarge,
                declares + ", which needs that and " + sizeOf(unpackFreeSpaceMargin) +
                    " to spare on the disk, but the disk has " + sizeOf(*free) + " free");
        }
        return std::nullopt;
    }

    void downloadEnded(const std::shared_ptr<Session>& s, const UpdateArchiveRef& archive,
                       bool isDelta, const std::string& address, FetchResult result) {
        if (auto* error = std::get_if<UpdateError>(&result)) {
            ui.downloadFailed(address, *error);
            if (s->ended) {
                return;
            }
            CheckOutcome outcome;
            outcome.failure = std::move(*error);
            downloadChecked(s, isDelta, address, std::move(outcome), true);
            return;
        }
        CheckJob job;
        job.download = downloadFile(*s, isDelta);
        job.freeSpace = environment.freeSpace;
        job.archive = archive;
        const auto keys = trustedKeys();
        job.trustedKeys.assign(keys.begin(), keys.end());
        job.tree = s->staging / (isDelta ? "delta-tree" : "tree");
        job.manifestSha256 = s->item->manifestSha256;
        if (isDelta) {
            job.runningVersionDir = baseDir;
        }
        s->checking = true;
        spawn(mainExecutor(), &Impl::checkOffMain, this, std::weak_ptr(s), worker,
              environment.copy.installRoot, s->staging, std::move(job), isDelta, address)
            .detach();
    }

    // Hands the download to the worker and its answer on to the cycle, if the cycle still
    // lasts; if not, the staging folder the worker wrote into goes now.
    static Task<void> checkOffMain(Impl* self, std::weak_ptr<Session> weak,
                                   std::shared_ptr<Worker> worker, std::filesystem::path root,
                                   std::filesystem::path staging, CheckJob job, bool isDelta,
                                   std::string address) {
        auto check = [job = std::move(job)]() mutable { return checkDownload(job); };
        CheckOutcome outcome = co_await runOffMain(*worker, std::move(check));
        const auto s = weak.lock();
        if (!s || s->ended) {
            discardStaging(root, staging);
            co_return;
        }
        s->checking = false;
        self->downloadChecked(s, isDelta, address, std::move(outcome), false);
    }

    void downloadChecked(const std::shared_ptr<Session>& s, bool isDelta,
                         const std::string& address, CheckOutcome outcome, bool failureReported) {
        const std::filesystem::path tree = s->staging / (isDelta ? "delta-tree" : "tree");
        if (auto failure = std::move(outcome.failure)) {
            if (isDelta && !failureReported) {
                // The delta came but is not one we can use: that counts as its download failing.
                ui.downloadFailed(address, *failure);
                if (s->ended) {
                    return;
                }
            }
            if (isDelta && !plantedFault("update-no-fallback-after-delta")) {
                // Once, with the full archive.
                removeQuietly(downloadFile(*s, true));
                removeQuietly(tree);
                download(s, s->item->archive, false);
                return;
            }
            finish(s, std::move(failure));
            return;
        }
        removeQuietly(downloadFile(*s, isDelta));
        s->treeReady = tree;
        ui.readyToInstall(*s->item, *outcome.verifiedBy,
                          oneReply(s, [this](const std::shared_ptr<Session>& s,
                                             UpdateChoice choice) { installAnswered(s, choice); }));
    }

    static std::filesystem::path downloadFile(const Session& s, bool isDelta) {
        return s.staging / (isDelta ? "download.delta" : "download.archive");
    }

    static void removeQuietly(const std::filesystem::path& path) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    void installAnswered(const std::shared_ptr<Session>& s, UpdateChoice choice) {
        if (choice != UpdateChoice::install) {
            finish(s, UpdateError::make(UpdateErrorCode::declinedByUser));
            return;
        }
        ui.installing();
        if (s->ended) {
            return;
        }
        InstallRequest request;
        request.root = environment.copy.installRoot;
        request.stagedTree = s->treeReady;
        request.version = s->item->version;
        request.runningVersionDir = environment.copy.versionDir;
        request.keptVersions = environment.keptVersions;
        request.effectiveUserId = effectiveUserId();
        auto installed = installStagedTree(request);
        if (auto* error = std::get_if<UpdateError>(&installed)) {
            finish(s, std::move(*error));
            return;
        }
        const auto versionDir = std::get<std::filesystem::path>(std::move(installed));
        discard(*s);
        if (auto adopted = readUpdateConfiguration(versionDir / "update.json");
            std::holds_alternative<UpdateConfiguration>(adopted)) {
            baseDir = versionDir;
            baseConfiguration = std::get<UpdateConfiguration>(std::move(adopted));
        }
        bool relaunched = false;
        if (delegate.shouldRelaunch()) {
            const auto program = versionDir / "bin" / "vorlane";
            relaunched = startChildProcess(program.string(), {}).has_value();
        }
        ui.installed(versionDir, relaunched);
        if (!s->ended) {
            finish(s, std::nullopt);
        }
    }

    // Ends the cycle once: what the user must hear of an error, then cycleFinished last.
    void finish(const std::shared_ptr<Session>& s, std::optional<UpdateError> error) {
        if (s->ended) {
            return;
        }
        s->ended = true;
        dropFetch(*s);
        discard(*s);
        if (session == s) {
            session.reset();
        }
        if (error) {
            debugLog([&] { return "update: the cycle ended: " + error->description; });
            error = presented(std::move(*error));
            if (s->item) {
                ui.aborted(*error);
            }
            const bool declined = error->is(UpdateErrorCode::declinedByUser);
            if (!declined && (s->userInitiated || s->offerAccepted)) {
                ui.showError(*error);
            }
        }
        ui.cycleFinished(error);
    }

    void discard(Session& s) {
        if (s.checking) {
            // The worker still writes into it; what hears its answer removes it.
            s.staging.clear();
            return;
        }
        if (!s.staging.empty()) {
            discardStaging(environment.copy.installRoot, s.staging);
            s.staging.clear();
        }
    }

    // ---- requests

    UpdateFetcher& fetcher() {
        if (!network) {
            network = std::make_unique<UpdateFetcher>();
        }
        return *network;
    }

    void dropFetch(Session& s) {
        if (!s.fetch) {
            return;
        }
        auto fetch = std::move(s.fetch);
        fetch->stall.cancel();
        fetch->deadline.cancel();
        fetch->handle.cancel();
    }

    void start(const std::shared_ptr<Session>& s, FetchRequest request,
               std::function<void(FetchResult)> done) {
        dropFetch(*s);
        s->fetch = std::make_unique<Fetch>();
        Fetch& fetch = *s->fetch;
        fetch.written = request.written;
        fetch.limit = request.limit;
        fetch.reportsProgress = request.reportsProgress;
        fetch.done = std::move(done);
        const std::weak_ptr<Session> weak = s;
        fetch.handle = fetcher().start(
            std::move(request), mainExecutor(),
            [this, weak](std::uint64_t bytesSoFar) {
                if (const auto s = live(weak); s && s->fetch) {
                    receiving(s, bytesSoFar);
                }
            },
            [this, weak](FetchResult result) {
                if (const auto s = live(weak); s && s->fetch) {
                    end(s, std::move(result));
                }
            });
        armStall(s);
        armDeadline(s);
    }

    // The fetcher's thread says the request is receiving: the stall time-out starts again, and
    // a download the user watches tells how far it came.
    void receiving(const std::shared_ptr<Session>& s, std::uint64_t bytesSoFar) {
        Fetch& fetch = *s->fetch;
        fetch.lastArrival = mainExecutor().now();
        if (bytesSoFar <= fetch.bytesSoFar) {
            return;
        }
        fetch.bytesSoFar = bytesSoFar;
        if (fetch.reportsProgress) {
            ui.downloadReceived(bytesSoFar);
        }
        if (s->fetch && s->fetch.get() == &fetch && wouldTakeTooLong(fetch)) {
            end(s, UpdateError::make(UpdateErrorCode::serverTooSlow, tooSlow(fetch)));
        }
    }

    // A download past its grace whose rate so far would take longer than the longest download
    // for the whole of it. A trickle keeps the stall time-out from ever coming due, so this
    // and the deadline are what end it.
    bool wouldTakeTooLong(const Fetch& fetch) const {
        if (!fetch.reportsProgress || fetch.limit == 0 || fetch.bytesSoFar >= fetch.limit) {
            return false;
        }
        const Duration spent = mainExecutor().now() - fetch.started;
        if (spent < environment.downloadGrace) {
            return false;
        }
        const double seconds = std::chrono::duration<double>(spent).count();
        const double whole = seconds * static_cast<double>(fetch.limit) /
                             static_cast<double>(std::max<std::uint64_t>(1, fetch.bytesSoFar));
        return whole > std::chrono::duration<double>(environment.longestDownload).count();
    }

    // The whole time a request may take, from its start: a small file's deadline, or the longest
    // download.
    void armDeadline(const std::shared_ptr<Session>& s) {
        Fetch& fetch = *s->fetch;
        fetch.started = mainExecutor().now();
        const Duration whole =
            fetch.reportsProgress ? environment.longestDownload : environment.smallFileDeadline;
        fetch.deadline = mainExecutor().schedule(whole, [this, weak = std::weak_ptr(s)] {
            const auto s = live(weak);
            if (!s || !s->fetch) {
                return;
            }
            // A download that has been silent for the stall time-out did not answer, however
            // much came before.
            if (s->fetch->reportsProgress &&
                mainExecutor().now() - s->fetch->lastArrival >= environment.stallTimeout) {
                end(s, UpdateError::make(UpdateErrorCode::serverDidNotAnswer, stalled(*s->fetch)));
                return;
            }
            end(s, UpdateError::make(UpdateErrorCode::serverTooSlow, tooSlow(*s->fetch)));
        });
    }

    // Why a request that kept receiving too slowly ended, in words: what came in how long, and
    // for a download what that rate would take for the whole.
    std::string tooSlow(const Fetch& fetch) const {
        const Duration spent = mainExecutor().now() - fetch.started;
        const std::string took = durationWords(spent);
        if (!fetch.reportsProgress) {
            return "only " + std::to_string(fetch.bytesSoFar) +
                   (fetch.bytesSoFar == 1 ? " byte" : " bytes") +
                   " came from the update server in " + took + " (" + fetch.written + ")";
        }
        return "the download had " + portionOf(fetch.bytesSoFar, fetch.limit) + " after " + took +
               ", too slowly to end within " + durationWords(environment.longestDownload);
    }

    static std::string durationWords(Duration length) {
        if (length < std::chrono::seconds(10)) {
            return formatFixed(std::chrono::duration<double>(length).count(), 1) + " seconds";
        }
        const auto seconds = std::max<std::int64_t>(
            1, std::chrono::duration_cast<std::chrono::seconds>(length).count());
        const auto counted = [](std::int64_t count, const char* unit) {
            return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
        };
        if (seconds % 3600 == 0) {
            return counted(seconds / 3600, "hour");
        }
        if (seconds >= 600 && seconds % 60 == 0) {
            return counted(seconds / 60, "minute");
        }
        return counted(seconds, "second");
    }

    // One timer for the request's whole life: when it comes due it ends the request if nothing
    // arrived for the stall time-out, and otherwise waits for what is left of it. A download the
    // user watches is not ended for its silence: they are told of it and choose whether to wait
    // on, up to the longest download.
    void armStall(const std::shared_ptr<Session>& s) {
        Fetch& fetch = *s->fetch;
        fetch.lastArrival = mainExecutor().now();
        if (!fetch.reportsProgress) {
            scheduleStallCheck(s, environment.stallTimeout);
        }
    }

    void scheduleStallCheck(const std::shared_ptr<Session>& s, Duration delay) {
        s->fetch->stall.cancel();
        s->fetch->stall = mainExecutor().schedule(delay, [this, weak = std::weak_ptr(s)] {
            const auto s = live(weak);
            if (!s || !s->fetch) {
                return;
            }
            const Duration quiet = mainExecutor().now() - s->fetch->lastArrival;
            const Duration timeout = environment.stallTimeout;
            if (quiet < timeout) {
                scheduleStallCheck(s, timeout - quiet);
                return;
            }
            end(s, UpdateError::make(UpdateErrorCode::serverDidNotAnswer, stalled(*s->fetch)));
        });
    }

    // Why a request that stopped receiving ended, in words.
    std::string stalled(const Fetch& fetch) const {
        if (fetch.reportsProgress) {
            return "the download stopped after " + portionOf(fetch.bytesSoFar, fetch.limit) +
                   "; nothing came from the update server for " +
                   durationWords(mainExecutor().now() - fetch.lastArrival);
        }
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::milliseconds(environment.stallTimeout))
                                 .count();
        return "nothing came from the update server for " +
               std::to_string(std::max<std::int64_t>(1, seconds)) +
               (seconds == 1 ? " second" : " seconds") + " (" + fetch.written + ")";
    }

    // Hands a request's outcome on, once; the request ends with it.
    void end(const std::shared_ptr<Session>& s, FetchResult result) {
        auto done = std::move(s->fetch->done);
        dropFetch(*s);
        if (done) {
            done(std::move(result));
        }
    }
};

Updater::Updater(UpdaterEnvironment environment, UpdaterDelegate& delegate,
                 UpdaterUserInterface& ui)
    : impl_(std::make_unique<Impl>(std::move(environment), delegate, ui)) {}

Updater::~Updater() = default;

std::optional<UpdateError> Updater::start() {
    assertMainThread("Updater.start");
    auto refusal = impl_->whyNot();
    if (refusal) {
        return refusal;
    }
    impl_->started = true;
    if (impl_->automaticChecks()) {
        impl_->scheduleBackground(impl_->environment.firstBackgroundCheck);
    }
    return std::nullopt;
}

void Updater::checkForUpdates() {
    impl_->begin(true);
}

void Updater::checkInBackground() {
    impl_->begin(false);
}

bool Updater::sessionInProgress() const {
    return impl_->session != nullptr;
}

std::optional<DownloadProgress> Updater::downloadProgress() const {
    const auto& s = impl_->session;
    if (!s || !s->fetch || !s->fetch->reportsProgress) {
        return std::nullopt;
    }
    return DownloadProgress{
        .url = s->fetch->address, .received = s->fetch->bytesSoFar, .expected = s->fetch->limit};
}

bool Updater::cancelDownload() {
    assertMainThread("Updater.cancelDownload");
    const std::shared_ptr<Session> s = impl_->session;
    if (!s || !s->fetch || !s->fetch->reportsProgress) {
        return false;
    }
    impl_->finish(s,
                  UpdateError::make(UpdateErrorCode::declinedByUser, "the download was cancelled"));
    return true;
}

void Updater::cancel() {
    assertMainThread("Updater.cancel");
    if (const auto s = impl_->session) {
        impl_->finish(s, UpdateError::make(UpdateErrorCode::declinedByUser));
    }
}

bool Updater::automaticallyChecksForUpdates() const {
    return impl_->automaticChecks();
}

void Updater::setAutomaticallyChecksForUpdates(bool on) {
    assertMainThread("Updater.setAutomaticallyChecksForUpdates");
    if (impl_->environment.defaults) {
        impl_->environment.defaults->set(automaticChecksKey, on);
    }
    if (!impl_->started) {
        return;
    }
    if (on) {
        if (!impl_->backgroundCheck.isPending()) {
            impl_->scheduleBackground(impl_->environment.firstBackgroundCheck);
        }
    } else {
        impl_->backgroundCheck.cancel();
    }
}

} // namespace vorlane::platform::update
