// The updater's whole cycle over the loopback feed server: feeds and archives are made with the
// release tool's library from small trees the test writes, served from a folder, and installed
// into a scratch per-user root. Every refused update must leave the running version as it was.
#include "Platform/Update/Updater.h"

#include "Platform/Crypto/Ed25519.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Net/LoopbackFeedServer.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/Scheduling/QtExecutor.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/Update/InstallRoot.h"
#include "Platform/Update/UpdateFetcher.h"
#include "Platform/Update/UpdateInstallation.h"
#include "Platform/Update/UpdatePackage.h"
#include "tests/PlatformUpdate/Support/UpdateTestSupport.h"
#include "tests/Support/ResidentMemory.h"
#include "tests/Support/ScratchFolder.h"
#include "tools/Release/ReleaseTool.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace vorlane::platform::update {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// ---- files and trees

using update_test::giveToScratchRootUser;
using update_test::noiseText;
using update_test::readText;
using update_test::writeFile;

// Every entry of a folder (path, kind, mode, bytes or link target), as one digest; the top-level
// manifest.json can be left out, for comparing an installed tree with the tree it was packed
// from.
std::string folderDigest(const fs::path& folder, bool withManifest = true) {
    std::vector<std::string> lines;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::end(it); ++it) {
        const auto relative = fs::relative(it->path(), folder).generic_string();
        if (!withManifest && relative == "manifest.json") {
            continue;
        }
        const auto status = fs::symlink_status(it->path());
        std::string line =
            relative + " " + std::to_string(static_cast<int>(status.permissions()) & 07777) + " ";
        if (fs::is_symlink(status)) {
            line += "link " + fs::read_symlink(it->path()).string();
        } else if (fs::is_directory(status)) {
            line += "folder";
        } else {
            line += "file " + sha256Hex(readText(it->path()));
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const auto& line : lines) {
        all += line + "\n";
    }
    return sha256Hex(all);
}

const Ed25519KeyPair& releaseKey() {
    static const Ed25519KeyPair key = makeEd25519KeyPair();
    return key;
}

const Ed25519KeyPair& otherKey() {
    static const Ed25519KeyPair key = makeEd25519KeyPair();
    return key;
}

// ---- the two parties

class TestDelegate final : public UpdaterDelegate {
public:
    std::optional<std::string> address;
    std::set<std::string> channels;
    bool relaunch = false;

    std::optional<std::string> feedAddress() override { return address; }
    std::set<std::string> allowedChannels() override { return channels; }
    bool shouldRelaunch() override { return relaunch; }
};

std::string codeText(const std::optional<UpdateError>& error) {
    return error ? std::to_string(error->code) : std::string("none");
}

class RecordingUi final : public UpdaterUserInterface {
public:
    UpdateChoice offerAnswer = UpdateChoice::install;
    UpdateChoice installAnswer = UpdateChoice::install;

    std::vector<std::string> events;
    std::vector<UpdateError> shown;
    std::vector<std::uint64_t> received;
    std::optional<Ed25519PublicKey> verifiedBy;
    std::optional<UpdateError> finishedWith;
    int finishedCount = 0;

    static std::string leaf(const std::string& url) { return url.substr(url.rfind('/') + 1); }

    void userInitiatedCheckStarted() override { events.push_back("checking"); }
    void feedLoaded(const UpdateFeed& feed) override {
        events.push_back("feed " + std::to_string(feed.sequence));
    }
    void updateFound(const UpdateItem& item, std::function<void(UpdateChoice)> reply) override {
        events.push_back("found " + item.version);
        reply(offerAnswer);
        reply(UpdateChoice::decline); // a second answer does nothing
    }
    void noUpdateFound(const UpdateError& why) override {
        events.push_back("none " + std::to_string(why.code));
    }
    void downloadWillStart(const UpdateItem&, const std::string& url) override {
        events.push_back("download " + leaf(url));
    }
    void downloadExpectedLength(std::uint64_t bytes) override {
        events.push_back("length " + std::to_string(bytes));
    }
    void downloadReceived(std::uint64_t bytesSoFar) override { received.push_back(bytesSoFar); }
    void downloadFailed(const std::string& url, const UpdateError& why) override {
        events.push_back("failed " + leaf(url) + " " + std::to_string(why.code));
    }
    void readyToInstall(const UpdateItem& item, const Ed25519PublicKey& key,
                        std::function<void(UpdateChoice)> reply) override {
        events.push_back("ready " + item.version);
        verifiedBy = key;
        reply(installAnswer);
    }
    void installing() override { events.push_back("installing"); }
    void installed(const fs::path& versionDir, bool relaunched) override {
        events.push_back("installed " + versionDir.filename().string() +
                         (relaunched ? " relaunched" : ""));
    }
    void aborted(const UpdateError& why) override {
        events.push_back("aborted " + std::to_string(why.code));
    }
    void showError(const UpdateError& error) override {
        events.push_back("error " + std::to_string(error.code));
        shown.push_back(error);
    }
    void cycleFinished(const std::optional<UpdateError>& error) override {
        events.push_back("end " + codeText(error));
        finishedWith = error;
        ++finishedCount;
    }
};

// ---- table cases: each reads as its name, in gtest's messages and in the test's name

template <class Case>
requires requires(const Case& c) {
    std::string_view(c.name);
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

constexpr auto caseName = [](const auto& info) { return std::string(info.param.name); };

// ---- what a release publishes

// Archives the packer never makes, each signed as a release would sign it.
enum class Hostile { none, absolutePath, escapingLink, device };

struct Publish {
    std::int64_t sequence = 1;
    std::optional<std::string> channel;
    bool offerDelta = false;
    std::int64_t deltaFromBuild = 100; // the running build
    bool feedByOtherKey = false;
    bool alterFeedAfterSigning = false;
    bool archiveByOtherKey = false;
    bool tamperArchive = false;
    bool tamperDelta = false;
    std::int64_t declaredLengthChange = 0;
    bool absoluteLocalhostArchive = false; // plain http to a name, not the loopback address
    Hostile hostile = Hostile::none;
    bool oversizedFeed = false; // a feed of megabytes, which no list of updates needs
};

constexpr const char* archivePath = "archives/vorlane-2.0.0.archive";
constexpr const char* deltaPath = "archives/vorlane-2.0.0-from-100.delta";

class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QCoreApplication::instance() == nullptr) {
            application_ = std::make_unique<QCoreApplication>(argc_, argv_);
        }
        installExecutor();
        port_ = server.start();
        user_ = update_test::scratchRootUser();
        makeRunningVersion();
        makeNewTree();
        runningDigest_ = folderDigest(runningDir());
    }

    void TearDown() override { setMainExecutor(nullptr); }

    virtual void installExecutor() {
        qtExecutor_ = std::make_unique<QtExecutor>();
        setMainExecutor(qtExecutor_.get());
    }

    fs::path root() const { return scratch.path() / "root"; }
    fs::path runningDir() const { return root() / "versions" / "1.0.0"; }
    fs::path served() const { return scratch.path() / "served"; }
    fs::path newTree() const { return scratch.path() / "work" / "2.0.0"; }
    std::string feedAddress() const { return server.address() + "feed.json"; }

    UpdateConfiguration configuration(std::string version, std::int64_t build) const {
        return update_test::versionConfiguration(std::move(version), build, feedAddress(),
                                                 releaseKey().publicKey);
    }

    // The scratch root belongs to the user the updater is told it runs as.
    void makeRunningVersion() {
        update_test::installRunningVersion(root(), configuration("1.0.0", 100));
    }

    void makeNewTree() {
        update_test::writeVersionTree(newTree(), configuration("2.0.0", 200),
                                      "library of 2.0.0 " + noiseText(60'000, 9));
        writeFile(newTree() / "share" / "vorlane" / "new.txt", "only in 2.0.0");
    }

    RunningCopy runningCopy() const {
        RunningCopy copy;
        copy.kind = CopyKind::perUserInstall;
        copy.installRoot = root();
        copy.versionDir = runningDir();
        auto read = readUpdateConfiguration(runningDir() / "update.json");
        copy.configuration = std::get<UpdateConfiguration>(read);
        return copy;
    }

    UpdaterEnvironment environment() const {
        UpdaterEnvironment result;
        result.copy = runningCopy();
        result.defaults = defaults;
        result.effectiveUserId = user_;
        result.stallTimeout = stallTimeout;
        result.smallFileDeadline = smallFileDeadline;
        result.longestDownload = longestDownload;
        result.downloadGrace = downloadGrace;
        result.worker = worker;
        return result;
    }

    std::unique_ptr<Updater> makeUpdater() {
        return std::make_unique<Updater>(environment(), delegate, ui);
    }

    // A check the user asked for whose update of 1.5 MB comes at 500 kB/s, in many pieces.
    std::unique_ptr<Updater> checkWithASlowDownload() {
        writeFile(newTree() / "share" / "vorlane" / "large.bin", noiseText(1'500'000, 12));
        publish({});
        server.setThrottle(500'000);
        auto updater = makeUpdater();
        updater->checkForUpdates();
        return updater;
    }

    template <class T, class E> static T take(std::variant<T, E> result) {
        if (auto* error = std::get_if<E>(&result)) {
            ADD_FAILURE() << error->description;
            return T{};
        }
        return std::get<T>(std::move(result));
    }

    // Packs the new tree (and a delta from the running one), serves both and the signed feed.
    UpdateItem publish(const Publish& p) {
        const auto archive = take(packTree(newTree()));
        const auto delta = take(packDelta(runningDir(), newTree()));
        auto archiveBytes = archive.bytes;
        auto deltaBytes = delta.bytes;
        std::string manifestSha256 = archive.manifestSha256;
        if (p.hostile != Hostile::none) {
            const auto [manifest, entries] = hostileArchive(p.hostile);
            archiveBytes = update_test::handArchive(manifest, entries);
            manifestSha256 = sha256Hex(manifest);
        }
        const std::string archiveUrl =
            p.absoluteLocalhostArchive
                ? "http://localhost:" + std::to_string(port_) + "/" + archivePath
                : std::string(archivePath);
        UpdateItem item;
        item.version = "2.0.0";
        item.build = 200;
        item.channel = p.channel;
        item.archive = release::archiveReference(
            (p.archiveByOtherKey ? otherKey() : releaseKey()).privateKey, archiveBytes, archiveUrl);
        item.archive.length = static_cast<std::uint64_t>(
            static_cast<std::int64_t>(item.archive.length) + p.declaredLengthChange);
        item.manifestSha256 = manifestSha256;
        if (p.offerDelta) {
            UpdateDeltaRef ref;
            ref.fromBuild = p.deltaFromBuild;
            ref.archive = release::archiveReference(releaseKey().privateKey, deltaBytes, deltaPath);
            item.deltas.push_back(ref);
        }
        if (p.tamperArchive) {
            archiveBytes[archiveBytes.size() / 2] ^= 0x01;
        }
        if (p.tamperDelta) {
            deltaBytes[deltaBytes.size() / 2] ^= 0x01;
        }
        writeFile(served() / archivePath, std::string(archiveBytes.begin(), archiveBytes.end()));
        writeFile(served() / deltaPath, std::string(deltaBytes.begin(), deltaBytes.end()));
        UpdateFeed feed;
        feed.sequence = p.sequence;
        feed.items = {item};
        publishFeed(feed, p);
        return item;
    }

    fs::path outside() const { return scratch.path() / "outside"; }

    // The manifest (its bytes) and entries of a hostile archive; the manifest lists what it must
    // for the unpacker's own rules to be all that stands in the way.
    std::pair<std::string, std::vector<update_test::HandEntry>> hostileArchive(Hostile kind) const {
        UpdateManifest manifest;
        std::vector<update_test::HandEntry> entries;
        switch (kind) {
        case Hostile::none:
            break;
        case Hostile::absolutePath:
            entries = {{(outside() / "planted").string(), 'F', "x"}};
            break;
        case Hostile::escapingLink:
            manifest.entries = {{"l", ManifestEntryKind::link, 0, 0, {}, "../../.."}};
            entries = {{"l", 'L', {}, "../../.."}};
            break;
        case Hostile::device:
            entries = {{"dev", 'C'}};
            break;
        }
        return {writeManifest(manifest), entries};
    }

    void publishFeed(const UpdateFeed& feed, const Publish& p = {}) {
        update_test::serveFeed(served(), (p.feedByOtherKey ? otherKey() : releaseKey()).privateKey,
                               feed, [&p](std::string& bytes) {
                                   if (p.alterFeedAfterSigning) {
                                       const auto at = bytes.find("2.0.0");
                                       ASSERT_NE(at, std::string::npos);
                                       bytes.replace(at, 5, "9.0.0");
                                   }
                                   if (p.oversizedFeed) {
                                       bytes += std::string(5 * 1024 * 1024, ' ');
                                   }
                               });
    }

    // Turns the event loop until the cycle ended, woken every 10 ms, for 30 s at most.
    void runUntilFinished(int cycles = 1) {
        runUntil([&] { return ui.finishedCount >= cycles; });
        ASSERT_GE(ui.finishedCount, cycles) << "the cycle never ended";
    }

    virtual void turn() {}

    void runUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = 30s) {
        if (done()) {
            return;
        }
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            turn();
            if (done()) {
                loop.quit();
            }
        });
        poll.start(10);
        QTimer::singleShot(bound, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // What every refused update must leave: the running version as it was, `current` naming
    // it, no other version and no staging folder.
    void expectRunningVersionIntact() {
        EXPECT_EQ(folderDigest(runningDir()), runningDigest_);
        const auto current = currentVersionDir(root());
        ASSERT_TRUE(current.has_value());
        EXPECT_TRUE(fs::equivalent(*current, runningDir()));
        EXPECT_EQ(test_support::ScratchFolder::namesIn(root() / "versions"),
                  std::vector<std::string>{"1.0.0"});
        expectNoStaging();
    }

    void expectNoStaging() {
        for (const auto& name : test_support::ScratchFolder::namesIn(root())) {
            EXPECT_FALSE(name.starts_with("staging")) << name << " was left in the root";
        }
    }

    void expectInstalledNewVersion() {
        const auto installed = root() / "versions" / "2.0.0";
        ASSERT_TRUE(fs::is_directory(installed));
        EXPECT_EQ(folderDigest(installed, false), folderDigest(newTree(), false));
        const auto current = currentVersionDir(root());
        ASSERT_TRUE(current.has_value());
        EXPECT_TRUE(fs::equivalent(*current, installed));
        EXPECT_EQ(folderDigest(runningDir()), runningDigest_) << "the running version was written";
        expectNoStaging();
    }

    test_support::ScratchFolder scratch{"vorlane-updater"};
    net::LoopbackFeedServer server{scratch.path() / "served"};
    std::shared_ptr<UserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();
    std::chrono::milliseconds stallTimeout = 15s;
    std::chrono::milliseconds smallFileDeadline = UpdaterEnvironment{}.smallFileDeadline;
    std::chrono::milliseconds longestDownload = UpdaterEnvironment{}.longestDownload;
    std::chrono::milliseconds downloadGrace = UpdaterEnvironment{}.downloadGrace;
    std::shared_ptr<Worker> worker; // none: the updater's own thread
    TestDelegate delegate;
    RecordingUi ui;
    std::uint16_t port_ = 0;
    unsigned user_ = 0;
    std::string runningDigest_;

private:
    static inline int argc_ = 1;
    static inline char name_[] = "PlatformUpdateTests";
    static inline char* argv_[] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> application_;
    std::unique_ptr<QtExecutor> qtExecutor_;
};

// The updater's cycle over a table of cases.
template <class Case>
class UpdaterTable : public UpdaterTest, public ::testing::WithParamInterface<Case> {};

// ---- good installs

TEST_F(UpdaterTest, InstallsTheFullArchiveBesideTheRunningVersionReportingEveryStep) {
    const auto item = publish({});
    server.setThrottle(200'000); // about a third of a second: the bytes come in pieces
    auto updater = makeUpdater();
    ASSERT_FALSE(updater->start().has_value());
    updater->checkForUpdates();
    runUntilFinished();

    const std::string length = std::to_string(item.archive.length);
    EXPECT_EQ(ui.events, (std::vector<std::string>{"checking", "feed 1", "found 2.0.0",
                                                   "download vorlane-2.0.0.archive",
                                                   "length " + length, "ready 2.0.0", "installing",
                                                   "installed 2.0.0", "end none"}));
    ASSERT_GE(ui.received.size(), 2u) << "the download's progress is reported as it comes";
    EXPECT_TRUE(std::is_sorted(ui.received.begin(), ui.received.end()));
    EXPECT_EQ(ui.received.back(), item.archive.length);
    ASSERT_TRUE(ui.verifiedBy.has_value());
    EXPECT_EQ(*ui.verifiedBy, releaseKey().publicKey);
    EXPECT_EQ(ui.finishedCount, 1);
    expectInstalledNewVersion();
    EXPECT_EQ(server.requestCount(archivePath), 1);
    EXPECT_EQ(server.requestCount(deltaPath), 0);
    EXPECT_FALSE(updater->sessionInProgress());
}

// A download of a thousand small pieces (about 1.3 MB at 1 MB/s, from a server that sends a
// millisecond's worth at a time) is told to the user interface a few times a second, not once a
// piece; bytes that keep coming keep a stall time-out shorter than the download from ending it.
TEST_F(UpdaterTest, ProgressIsToldAFewTimesASecondHoweverSmallThePiecesCome) {
    writeFile(newTree() / "share" / "vorlane" / "large.bin", noiseText(1'200'000, 11));
    const auto item = publish({});
    server.setThrottle(1'000'000);
    stallTimeout = 500ms;
    auto updater = makeUpdater();
    updater->checkForUpdates();
    const auto started = std::chrono::steady_clock::now();
    runUntilFinished();
    const auto took = std::chrono::steady_clock::now() - started;

    ASSERT_EQ(ui.finishedWith, std::nullopt) << ui.finishedWith->description;
    expectInstalledNewVersion();
    ASSERT_FALSE(ui.received.empty());
    EXPECT_EQ(ui.received.back(), item.archive.length);
    EXPECT_TRUE(std::is_sorted(ui.received.begin(), ui.received.end()));
    EXPECT_GE(ui.received.size(), 3u) << "the progress is told as it comes";
    // One at the first piece, one each quarter of a second, one at the last.
    EXPECT_LE(ui.received.size(), 2 + static_cast<std::size_t>(took / 250ms))
        << "told " << ui.received.size() << " times in "
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
}

// An updater that goes while its download comes ends the request with it: what the fetcher's
// thread had posted before is never told, and nothing of the cycle comes after.
TEST_F(UpdaterTest, AnUpdaterEndedDuringItsDownloadEndsTheRequest) {
    auto updater = checkWithASlowDownload();
    runUntil([&] { return !ui.received.empty(); });
    ASSERT_FALSE(ui.received.empty()) << "the download never began";
    updater.reset();
    const auto told = ui.received.size();
    const auto events = ui.events;
    int turns = 0;
    runUntil([&] { return ++turns >= 5; });
    EXPECT_EQ(ui.received.size(), told) << "progress was told after the updater went";
    EXPECT_EQ(ui.events, events);
    EXPECT_EQ(ui.finishedCount, 0);
    expectRunningVersionIntact();
}

// The user cancels a download they watch: the cycle ends as their own answer (nothing shown),
// nothing of the request is told after, and no staging folder or downloaded part is left.
TEST_F(UpdaterTest, ACancelledDownloadEndsAtOnceAndLeavesNothingOnDisk) {
    auto updater = checkWithASlowDownload();
    const auto stagingLeft = [&] {
        const auto names = test_support::ScratchFolder::namesIn(root());
        return std::any_of(names.begin(), names.end(),
                           [](const std::string& name) { return name.starts_with("staging"); });
    };
    runUntil([&] { return ui.received.size() >= 2; });
    ASSERT_GE(ui.received.size(), 2u) << "the download never came in pieces";
    ASSERT_TRUE(stagingLeft()) << "the download is saved into a staging folder";
    ASSERT_TRUE(updater->sessionInProgress());
    updater->cancel();
    EXPECT_FALSE(updater->sessionInProgress());
    EXPECT_FALSE(stagingLeft());
    EXPECT_EQ(ui.finishedCount, 1);
    EXPECT_EQ(codeText(ui.finishedWith), "1001");
    EXPECT_TRUE(ui.shown.empty()) << "a cancel is the user's own answer";
    const auto told = ui.received.size();
    int turns = 0;
    runUntil([&] { return ++turns >= 10; });
    EXPECT_EQ(ui.received.size(), told) << "progress was told after the cancel";
    EXPECT_EQ(ui.finishedCount, 1);
    EXPECT_LT(ui.received.back(), 1'500'000u) << "the whole download came before the cancel";
    expectRunningVersionIntact();
    // A cycle no longer under way: nothing.
    updater->cancel();
    EXPECT_EQ(ui.finishedCount, 1);
}

// A main executor that says when work is posted to it: the main thread then waits for the
// updater's next step without turning an event loop of its own.
class WakingExecutor final : public Executor {
public:
    void post(std::function<void()> work) override {
        inner_.post(std::move(work));
        const std::lock_guard lock(mutex_);
        ++posted_;
        wake_.notify_all();
    }
    MonotonicInstant now() const override { return inner_.now(); }
    WallInstant wallNow() const override { return inner_.wallNow(); }

    // Runs what is posted until `done` holds, or `bound` passed with nothing more posted.
    void runUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
        std::unique_lock lock(mutex_);
        while (true) {
            lock.unlock();
            inner_.runUntilIdle();
            if (done()) {
                return;
            }
            lock.lock();
            if (posted_ == 0 && !wake_.wait_for(lock, bound, [&] { return posted_ > 0; })) {
                return;
            }
            posted_ = 0;
        }
    }

protected:
    void enqueue(Duration delay, std::shared_ptr<detail::WorkSlot> slot) override {
        inner_.schedule(delay, [slot = std::move(slot)] { runSlot(*slot); });
    }

private:
    ManualExecutor inner_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int posted_ = 0;
};

// The requests are the fetcher's thread's: a check goes from the feed to the installed update
// while the main thread turns no event loop at all, only running what the updater posts to it,
// and hears a paced progress of the download on the way.
class UpdaterWithoutAnEventLoop : public UpdaterTest {
protected:
    void installExecutor() override { setMainExecutor(&waking); }
    WakingExecutor waking;
};

TEST_F(UpdaterWithoutAnEventLoop, ADownloadCompletesWhileTheMainThreadOnlyRunsWhatIsPosted) {
    writeFile(newTree() / "share" / "vorlane" / "large.bin", noiseText(1'200'000, 13));
    const auto item = publish({});
    server.setThrottle(2'000'000);
    auto updater = makeUpdater();
    updater->checkForUpdates();
    waking.runUntil([&] { return ui.finishedCount >= 1; }, 30s);

    ASSERT_EQ(ui.finishedCount, 1) << "the cycle did not end; it came to: "
                                   << (ui.events.empty() ? "nothing" : ui.events.back());
    EXPECT_EQ(ui.finishedWith, std::nullopt) << ui.finishedWith->description;
    expectInstalledNewVersion();
    ASSERT_GE(ui.received.size(), 2u) << "the download's progress is told as it comes";
    EXPECT_TRUE(std::is_sorted(ui.received.begin(), ui.received.end()));
    EXPECT_EQ(ui.received.back(), item.archive.length);
}

// The server going away half way ends the cycle with one error that says how far the download
// came and why it stopped, and nothing of it is left.
TEST_F(UpdaterTest, ADownloadCutOffByTheServerSaysHowFarItCameAndWhy) {
    const auto updater = checkWithASlowDownload();
    runUntil([&] { return !ui.received.empty() && ui.received.back() >= 300'000; });
    ASSERT_FALSE(ui.received.empty()) << "the download never began";
    server.stop();
    runUntilFinished();

    ASSERT_TRUE(ui.finishedWith.has_value());
    EXPECT_EQ(ui.finishedWith->code, 2008);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].description, "The update could not be downloaded.");
    ASSERT_NE(ui.shown[0].underlying, nullptr);
    const std::string cause = ui.shown[0].underlying->description;
    EXPECT_TRUE(std::regex_match(
        cause,
        std::regex("The update could not be downloaded \\(the download "
                   "stopped after ([0-9]+\\.[0-9] KB|[0-9]\\.[0-9]) of 1\\.[56] MB; the update "
                   "server closed the connection\\)\\.")))
        << cause;
    EXPECT_EQ(cause.find("HTTP"), std::string::npos) << cause;
    expectRunningVersionIntact();
}

// A worker that runs nothing until the test lets it, on a thread of the test's.
class HeldWorker final : public Worker {
public:
    void submit(std::function<void()> job) override { jobs.push_back(std::move(job)); }
    void runOnAnotherThread() {
        auto taken = std::move(jobs);
        jobs.clear();
        std::thread([&taken] {
            for (auto& job : taken) {
                job();
            }
        }).join();
    }
    std::vector<std::function<void()>> jobs;
};

// A check the user asked for, on a worker held by the test: the update comes whole and is handed
// to the worker, which holds its checks and unpacking until the test runs them.
class UpdaterOnAHeldWorker : public UpdaterTest {
protected:
    std::unique_ptr<Updater> checkUntilTheWorkerHoldsTheDownload() {
        worker = held;
        publish({});
        auto updater = makeUpdater();
        updater->checkForUpdates();
        runUntil([&] { return !held->jobs.empty(); });
        return updater;
    }

    std::shared_ptr<HeldWorker> held = std::make_shared<HeldWorker>();
};

// The archive's checks and unpacking are the worker's: until it has run them the cycle waits
// (the main thread turning all the while), and their answer carries the cycle on.
TEST_F(UpdaterOnAHeldWorker, TheDownloadIsCheckedAndUnpackedOnTheWorker) {
    const auto updater = checkUntilTheWorkerHoldsTheDownload();
    ASSERT_EQ(held->jobs.size(), 1u);
    int turns = 0;
    runUntil([&] { return ++turns >= 5; });
    EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "ready 2.0.0"), 0)
        << "the archive was taken before its checks ran";
    EXPECT_FALSE(fs::exists(root() / "versions" / "2.0.0"));
    held->runOnAnotherThread();
    runUntilFinished();
    EXPECT_EQ(ui.finishedWith, std::nullopt);
    expectInstalledNewVersion();
}

// An updater that goes while its worker unpacks leaves the staging folder to the worker's
// answer, which removes it.
TEST_F(UpdaterOnAHeldWorker, AnUpdaterEndedWhileItsWorkerUnpacksLeavesNoStaging) {
    auto updater = checkUntilTheWorkerHoldsTheDownload();
    ASSERT_EQ(held->jobs.size(), 1u);
    updater.reset();
    held->runOnAnotherThread();
    const auto stagingLeft = [&] {
        const auto names = test_support::ScratchFolder::namesIn(root());
        return std::any_of(names.begin(), names.end(),
                           [](const std::string& name) { return name.starts_with("staging"); });
    };
    runUntil([&] { return !stagingLeft(); });
    expectRunningVersionIntact();
}

TEST_F(UpdaterTest, InstallsTheDeltaFromTheRunningBuildWhenOneIsOffered) {
    const Publish p{.offerDelta = true};
    const auto item = publish(p);
    auto updater = makeUpdater();
    ASSERT_FALSE(updater->start().has_value());
    updater->checkForUpdates();
    runUntilFinished();

    EXPECT_EQ(ui.events,
              (std::vector<std::string>{
                  "checking", "feed 1", "found 2.0.0", "download vorlane-2.0.0-from-100.delta",
                  "length " + std::to_string(item.deltas[0].archive.length), "ready 2.0.0",
                  "installing", "installed 2.0.0", "end none"}));
    EXPECT_LT(item.deltas[0].archive.length, item.archive.length);
    expectInstalledNewVersion();
    EXPECT_EQ(server.requestCount(deltaPath), 1);
    EXPECT_EQ(server.requestCount(archivePath), 0);
}

TEST_F(UpdaterTest, AfterAnInstallTheSameUpdateIsNotOfferedAgain) {
    publish({.offerDelta = true});
    auto updater = makeUpdater();
    updater->checkForUpdates();
    runUntilFinished();
    ASSERT_EQ(ui.events[ui.events.size() - 2], "installed 2.0.0");

    // The user answered "Later" and asks again before relaunching.
    ui.events.clear();
    updater->checkForUpdates();
    runUntilFinished(2);
    EXPECT_EQ(ui.events, (std::vector<std::string>{"checking", "feed 1", "none 1002", "end none"}));
    EXPECT_EQ(server.requestCount(deltaPath), 1);
    EXPECT_EQ(server.requestCount(archivePath), 0);
    expectInstalledNewVersion();
}

TEST_F(UpdaterTest, StartsTheNewVersionWhenTheDelegateAsksForARelaunch) {
    // The new version's program leaves a mark beside itself when it runs.
    writeFile(newTree() / "bin" / "vorlane",
              "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/../started\"\n", fs::perms(0755));
    publish({});
    delegate.relaunch = true;
    auto updater = makeUpdater();
    updater->checkForUpdates();
    runUntilFinished();
    EXPECT_EQ(ui.events[ui.events.size() - 2], "installed 2.0.0 relaunched");
    const auto mark = root() / "versions" / "2.0.0" / "started";
    runUntil([&] { return fs::exists(mark); });
    EXPECT_TRUE(fs::exists(mark)) << "the new version's program never ran";
    EXPECT_FALSE(fs::exists(runningDir() / "started"));
}

TEST_F(UpdaterTest, ADeltaFromAnotherBuildIsPassedOverForTheFullArchive) {
    publish({.offerDelta = true, .deltaFromBuild = 99});
    auto updater = makeUpdater();
    updater->checkForUpdates();
    runUntilFinished();
    EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "download vorlane-2.0.0.archive"), 1);
    EXPECT_EQ(server.requestCount(deltaPath), 0);
    expectInstalledNewVersion();
}

struct FallbackCase {
    const char* name;
    bool deltaMissing;
    bool deltaTampered;
    int deltaFailure;
};

using UpdaterFallback = UpdaterTable<FallbackCase>;

TEST_P(UpdaterFallback, AFailedDeltaFallsBackToTheFullArchiveOnce) {
    const auto& c = GetParam();
    Publish p{.offerDelta = true};
    p.tamperDelta = c.deltaTampered;
    const auto item = publish(p);
    if (c.deltaMissing) {
        server.answerNotFound({deltaPath});
    }
    auto updater = makeUpdater();
    ASSERT_FALSE(updater->start().has_value());
    updater->checkForUpdates();
    runUntilFinished();

    EXPECT_EQ(ui.events,
              (std::vector<std::string>{
                  "checking", "feed 1", "found 2.0.0", "download vorlane-2.0.0-from-100.delta",
                  "length " + std::to_string(item.deltas[0].archive.length),
                  "failed vorlane-2.0.0-from-100.delta " + std::to_string(c.deltaFailure),
                  "download vorlane-2.0.0.archive", "length " + std::to_string(item.archive.length),
                  "ready 2.0.0", "installing", "installed 2.0.0", "end none"}));
    expectInstalledNewVersion();
    EXPECT_EQ(server.requestCount(deltaPath), 1);
    EXPECT_EQ(server.requestCount(archivePath), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdaterFallback,
                         ::testing::Values(FallbackCase{"missing", true, false, 2008},
                                           FallbackCase{"tampered", false, true, 3001}),
                         caseName);

TEST_F(UpdaterTest, AFailedFullArchiveAfterAFailedDeltaIsNotTriedAgain) {
    Publish p{.offerDelta = true};
    p.tamperArchive = true;
    publish(p);
    server.answerNotFound({deltaPath});
    auto updater = makeUpdater();
    ASSERT_FALSE(updater->start().has_value());
    updater->checkForUpdates();
    runUntilFinished();

    ASSERT_TRUE(ui.finishedWith.has_value());
    EXPECT_EQ(ui.finishedWith->code, 3001);
    EXPECT_EQ(server.requestCount(deltaPath), 1);
    EXPECT_EQ(server.requestCount(archivePath), 1);
    expectRunningVersionIntact();
}

// ---- refused updates

struct RefusalCase {
    const char* name;
    Publish publish;
    std::set<std::string> notFound;
    std::set<std::string> held;
    int code;
    bool found;                  // whether the update was ever offered
    std::int64_t archiveFetches; // requests for the full archive
    const char* text;            // the exact text the user reads, where the issue names it
};

using UpdaterRefusal = UpdaterTable<RefusalCase>;

TEST_P(UpdaterRefusal, RefusesWithAClearErrorAndLeavesTheRunningVersionAsItWas) {
    const auto& c = GetParam();
    if (!c.held.empty()) {
        // Long enough for the answered requests before the held one, on a busy machine too; a
        // held download goes on past its silence until the longest download ends it.
        stallTimeout = 1s;
        longestDownload = 2s;
    }
    publish(c.publish);
    server.answerNotFound(c.notFound);
    server.holdUnanswered(c.held);
    auto updater = makeUpdater();
    ASSERT_FALSE(updater->start().has_value());
    updater->checkForUpdates();
    runUntilFinished();

    ASSERT_TRUE(ui.finishedWith.has_value());
    EXPECT_EQ(ui.finishedWith->code, c.code);
    EXPECT_EQ(ui.finishedWith->domain, "app.vorlane.update");
    EXPECT_EQ(ui.finishedCount, 1);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].code, c.code);
    EXPECT_EQ(ui.shown[0].description,
              c.text ? std::string(c.text)
                     : std::string(updateErrorText(static_cast<UpdateErrorCode>(c.code))));
    const bool found =
        std::find(ui.events.begin(), ui.events.end(), "found 2.0.0") != ui.events.end();
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(server.requestCount(archivePath), c.archiveFetches);
    EXPECT_EQ(server.requestCount(deltaPath), 0);
    EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "ready 2.0.0"), 0);
    EXPECT_EQ(ui.events.back(), "end " + std::to_string(c.code));
    EXPECT_FALSE(fs::exists(outside() / "planted"));
    expectRunningVersionIntact();
}

constexpr const char* notSigned =
    "The update was not installed: it does not match what the update server signed.";

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterRefusal,
    ::testing::Values(
        RefusalCase{"tamperedArchive", {.tamperArchive = true}, {}, {}, 3001, true, 1, notSigned},
        RefusalCase{
            "archiveByOtherKey", {.archiveByOtherKey = true}, {}, {}, 3001, true, 1, notSigned},
        RefusalCase{"feedByOtherKey", {.feedByOtherKey = true}, {}, {}, 3002, false, 0, nullptr},
        RefusalCase{"feedAlteredAfterSigning",
                    {.alterFeedAfterSigning = true},
                    {},
                    {},
                    3002,
                    false,
                    0,
                    nullptr},
        RefusalCase{"signatureMissing", {}, {"feed.json.sig"}, {}, 3002, false, 0, nullptr},
        RefusalCase{
            "feedHeld", {}, {}, {"feed.json"}, 2007, false, 0, "The update server did not answer."},
        RefusalCase{"archiveHeld",
                    {},
                    {},
                    {archivePath},
                    2007,
                    true,
                    1,
                    "The update server did not answer."},
        RefusalCase{
            "moreBytesThanDeclared", {.declaredLengthChange = -10}, {}, {}, 2009, true, 1, nullptr},
        RefusalCase{
            "fewerBytesThanDeclared", {.declaredLengthChange = 10}, {}, {}, 2008, true, 1, nullptr},
        RefusalCase{"archiveMissing", {}, {archivePath}, {}, 2008, true, 1, nullptr},
        RefusalCase{"archiveOverPlainHttpToAName",
                    {.absoluteLocalhostArchive = true},
                    {},
                    {},
                    2006,
                    true,
                    0,
                    nullptr},
        RefusalCase{"absolutePathInArchive",
                    {.hostile = Hostile::absolutePath},
                    {},
                    {},
                    2013,
                    true,
                    1,
                    nullptr},
        RefusalCase{"escapingLinkInArchive",
                    {.hostile = Hostile::escapingLink},
                    {},
                    {},
                    2013,
                    true,
                    1,
                    nullptr},
        RefusalCase{"oversizedFeed", {.oversizedFeed = true}, {}, {}, 2010, false, 0, nullptr},
        RefusalCase{
            "deviceInArchive", {.hostile = Hostile::device}, {}, {}, 2013, true, 1, nullptr}),
    caseName);

// ---- what a refused download costs

// The most the sockets between the server and the updater hold beyond what the updater read:
// the server's send buffer (the kernel doubles what is asked for) and the largest the receive
// buffer of the updater's socket may grow to.
constexpr int smallSendBuffer = 64 * 1024;

std::uint64_t socketSlack() {
    std::ifstream receiveBuffers("/proc/sys/net/ipv4/tcp_rmem");
    std::uint64_t least = 0;
    std::uint64_t initial = 0;
    std::uint64_t most = 0;
    receiveBuffers >> least >> initial >> most;
    return 2 * static_cast<std::uint64_t>(smallSendBuffer) + std::max<std::uint64_t>(most, 1 << 20);
}

constexpr std::uint64_t threeGigabytes = 3'221'225'472;
constexpr std::uint64_t hundredGigabytes = 100'000'000'000;
constexpr std::uint64_t feedLimit = 4 * 1024 * 1024;

// A server that lies about or overruns what it sends.
struct CutCase {
    const char* name;
    const char* path;
    net::MadeUpBody body;
    int code;
    // The most the updater may let through: the declared archive's length (none: the feed's
    // limit), or only what a refused error page costs.
    enum class Bound { archive, feed, errorPage } bound;
    const char* detail; // the cause the user reads, as a pattern
};

using UpdaterCut = UpdaterTable<CutCase>;

TEST_P(UpdaterCut, ARefusedDownloadEndsItsConnectionAtOnceHavingReadAtMostOnePieceMore) {
    const auto& c = GetParam();
    const auto item = publish({});
    server.setSendBuffer(smallSendBuffer);
    server.makeUp(c.path, c.body);
    auto updater = makeUpdater();
    updater->checkForUpdates();
    runUntilFinished();

    ASSERT_TRUE(ui.finishedWith.has_value());
    EXPECT_EQ(ui.finishedWith->code, c.code);
    ASSERT_EQ(ui.shown.size(), 1u);
    ASSERT_NE(ui.shown[0].underlying, nullptr);
    const std::string cause = ui.shown[0].underlying->description;
    std::smatch read;
    EXPECT_TRUE(std::regex_match(cause, read, std::regex(c.detail))) << cause;
    // Refused: the connection closes now, not when the server is done sending.
    EXPECT_TRUE(server.waitForClosed(c.path, 1s)) << "the connection stayed open";
    const std::uint64_t limit = c.bound == CutCase::Bound::archive ? item.archive.length
                                : c.bound == CutCase::Bound::feed  ? feedLimit
                                                                   : 0;
    for (const auto& connection : server.connections()) {
        if (connection.path == c.path) {
            EXPECT_TRUE(connection.cutShort);
            EXPECT_LE(connection.bodyBytesSent, limit + fetchPieceBytes + socketSlack());
        }
    }
    if (read.size() > 1) {
        // The updater's own count: at most its limit and one piece.
        const double stoppedAt =
            std::stod(read[1].str()) * (read[2].str() == "KB" ? 1'000.0 : 1'000'000.0);
        EXPECT_LE(stoppedAt, static_cast<double>(limit + fetchPieceBytes) + 50'000.0);
        EXPECT_GT(stoppedAt, static_cast<double>(limit) - 50'000.0);
    }
    expectRunningVersionIntact();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterCut,
    ::testing::Values(
        CutCase{"feedAnnouncing100GB",
                "feed.json",
                {200, hundredGigabytes, hundredGigabytes},
                2010,
                CutCase::Bound::feed,
                R"(The update server's list of updates could not be read \(the server announced )"
                R"(100000\.0 MB for feed\.json, more than the 4\.2 MB a list of updates may )"
                R"(take \(from http://127\.0\.0\.1:\d+/feed\.json\)\)\.)"},
        CutCase{"feedSendingMoreUnannounced",
                "feed.json",
                {200, threeGigabytes, std::nullopt},
                2010,
                CutCase::Bound::feed,
                R"(The update server's list of updates could not be read \(the server sent more )"
                R"(than the 4\.2 MB a list of updates may take for feed\.json; the download was )"
                R"(stopped at (\d+\.\d) (MB) \(from http://127\.0\.0\.1:\d+/feed\.json\)\)\.)"},
        CutCase{"archiveAnnouncing3GB",
                archivePath,
                {200, threeGigabytes, threeGigabytes},
                2009,
                CutCase::Bound::archive,
                R"(The update was not downloaded: the server holds a larger file than the list )"
                R"(of updates declares \(the list of updates declares \d+\.\d KB for )"
                R"(vorlane-2\.0\.0\.archive, but the server announced 3221\.2 MB\)\.)"},
        CutCase{"archiveSendingMoreUnannounced",
                archivePath,
                {200, threeGigabytes, std::nullopt},
                2009,
                CutCase::Bound::archive,
                R"(The update was not downloaded: the server holds a larger file than the list )"
                R"(of updates declares \(the list of updates declares \d+\.\d KB for )"
                R"(vorlane-2\.0\.0\.archive, but the server sent more: the download was stopped )"
                R"(at (\d+\.\d) (KB|MB)\)\.)"},
        CutCase{"errorPageForTheFeed",
                "feed.json",
                {500, threeGigabytes, threeGigabytes},
                2018,
                CutCase::Bound::errorPage,
                R"(The list of updates could not be downloaded \(the update server answered 500 )"
                R"(Error for http://127\.0\.0\.1:\d+/feed\.json\)\.)"},
        CutCase{"errorPageOf3GB",
                archivePath,
                {500, threeGigabytes, threeGigabytes},
                2008,
                CutCase::Bound::errorPage,
                R"(The update could not be downloaded \(the update server answered 500 Error for )"
                R"(archives/vorlane-2\.0\.0\.archive\)\.)"}),
    caseName);

// The user cancels a download under way: its connection closes, nothing of it stays on disk, and
// the cycle ends as declined, with no error to read.
TEST_F(UpdaterTest, ACancelledDownloadClosesItsConnectionAndLeavesNothingOnDisk) {
    auto updater = checkWithASlowDownload();
    EXPECT_EQ(updater->downloadProgress(), std::nullopt) << "no download yet";
    runUntil([&] {
        const auto progress = updater->downloadProgress();
        return progress && progress->received > 0;
    });
    const auto progress = updater->downloadProgress();
    ASSERT_TRUE(progress.has_value());
    EXPECT_TRUE(progress->url.ends_with(archivePath)) << progress->url;
    EXPECT_EQ(progress->expected, fs::file_size(served() / archivePath));
    EXPECT_LT(progress->received, progress->expected);
    EXPECT_EQ(progress->received, ui.received.back()) << "what the user interface was told last";

    EXPECT_TRUE(updater->cancelDownload());
    EXPECT_EQ(ui.finishedCount, 1) << "the cycle ends at once";
    ASSERT_TRUE(ui.finishedWith.has_value());
    EXPECT_EQ(ui.finishedWith->code, 1001);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(updater->downloadProgress(), std::nullopt);
    EXPECT_FALSE(updater->cancelDownload()) << "nothing left to cancel";
    EXPECT_TRUE(server.waitForClosed(archivePath, 1s)) << "the connection stayed open";
    expectRunningVersionIntact();
}

// A download the updater stops once it was silent until the longest download closes its
// connection too.
TEST_F(UpdaterTest, AStalledDownloadClosesItsConnection) {
    stallTimeout = 1s;
    longestDownload = 2s;
    publish({});
    server.holdUnanswered({archivePath});
    auto updater = makeUpdater();
    updater->checkForUpdates();
    runUntilFinished();
    ASSERT_TRUE(ui.finishedWith.has_value());
    EXPECT_EQ(ui.finishedWith->code, 2007);
    EXPECT_TRUE(server.waitForClosed(archivePath, 1s)) << "the connection stayed open";
    EXPECT_EQ(server.heldConnectionCount(), 0);
    expectRunningVersionIntact();
}

// A server that keeps sending, too slowly for its answer ever to end in reasonable time, never
// lets the stall time-out come due: the list of updates ends at its deadline, and a download once
// the rate it came at so far would take longer than the longest download, each with the reason
// the user reads, its connection closed and the running version as it was.
struct TrickleCase {
    const char* name;
    std::uint64_t bytesPerSecond;
    std::chrono::milliseconds smallFileDeadline;
    std::chrono::milliseconds longestDownload;
    std::chrono::milliseconds downloadGrace;
    const char* path;    // the request that ends
    bool found;          // whether the update was offered before
    const char* because; // how the detail the user reads begins
};

using UpdaterTrickle = UpdaterTable<TrickleCase>;

TEST_P(UpdaterTrickle, ASendingServerTooSlowToFinishEndsTheRequestWithAReason) {
    const auto& c = GetParam();
    publish({});
    server.setThrottle(c.bytesPerSecond);
    smallFileDeadline = c.smallFileDeadline;
    longestDownload = c.longestDownload;
    downloadGrace = c.downloadGrace;
    auto updater = makeUpdater();
    updater->checkForUpdates();
    runUntilFinished();

    ASSERT_TRUE(ui.finishedWith.has_value());
    EXPECT_EQ(ui.finishedWith->code, 2017) << ui.finishedWith->description;
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].description, "The update server sends too slowly to finish.");
    ASSERT_NE(ui.shown[0].underlying, nullptr);
    const std::string& told = ui.shown[0].underlying->description;
    EXPECT_TRUE(told.find(c.because) != std::string::npos) << told;
    const bool found =
        std::find(ui.events.begin(), ui.events.end(), "found 2.0.0") != ui.events.end();
    EXPECT_EQ(found, c.found);
    EXPECT_TRUE(server.waitForClosed(c.path, 1s)) << "the connection stayed open";
    expectRunningVersionIntact();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterTrickle,
    ::testing::Values(
        // The signed feed is about a kilobyte: at 40 bytes a second it would take half a minute.
        TrickleCase{"feed", 40, 400ms, 1h, 20s, "feed.json", false,
                    " bytes came from the update server in "},
        // The archive is tens of kilobytes: at 10 kB/s it would take seconds, past the longest
        // download of one second; the grace lets a first piece come.
        TrickleCase{"download", 10'000, 60s, 1s, 200ms, archivePath, true,
                    ", too slowly to end within 1.0 seconds"}),
    [](const auto& info) { return std::string(info.param.name); });

// A feed item whose declared length no update may have, or no disk has room for, is refused
// before a byte of it is asked for, saying how large it is and what it may be.
struct DeclaredCase {
    const char* name;
    std::uint64_t declared;
    std::optional<std::uint64_t> free;
    const char* detail;
};

using UpdaterDeclared = UpdaterTable<DeclaredCase>;

TEST_P(UpdaterDeclared, AnArchiveDeclaredTooLargeIsRefusedBeforeAnyFetch) {
    const auto& c = GetParam();
    auto item = publish({});
    item.archive.length = c.declared;
    UpdateFeed feed;
    feed.sequence = 1;
    feed.items = {item};
    publishFeed(feed);
    auto updater = std::make_unique<Updater>(
        [&] {
            auto environment = this->environment();
            const auto free = c.free;
            environment.freeSpace = [free](const fs::path&) { return free; };
            return environment;
        }(),
        delegate, ui);
    updater->checkForUpdates();
    runUntilFinished();
    ASSERT_TRUE(ui.finishedWith.has_value());
    EXPECT_EQ(ui.finishedWith->code, 2016);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].description, "The update was not downloaded: it is too large.");
    ASSERT_NE(ui.shown[0].underlying, nullptr);
    EXPECT_EQ(ui.shown[0].underlying->description, c.detail);
    EXPECT_EQ(server.requestCount(archivePath), 0);
    expectRunningVersionIntact();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterDeclared,
    ::testing::Values(
        DeclaredCase{"hundredGigabytes", hundredGigabytes, std::nullopt,
                     "The update was not downloaded: it is too large (the list of updates "
                     "declares 100000.0 MB for vorlane-2.0.0.archive, more than the 8589.9 MB an "
                     "update may take)."},
        DeclaredCase{"twoTebibytes", std::uint64_t{2} << 40, std::uint64_t{4} << 40,
                     "The update was not downloaded: it is too large (the list of updates "
                     "declares 2199023.3 MB for vorlane-2.0.0.archive, more than the 8589.9 MB an "
                     "update may take)."},
        DeclaredCase{"moreThanTheDiskHas", 500'000'000, 400'000'000,
                     "The update was not downloaded: it is too large (the list of updates "
                     "declares 500.0 MB for vorlane-2.0.0.archive, which needs that and 67.1 MB "
                     "to spare on the disk, but the disk has 400.0 MB free)."},
        DeclaredCase{"noRoomToSpare", 500'000'000, 520'000'000,
                     "The update was not downloaded: it is too large (the list of updates "
                     "declares 500.0 MB for vorlane-2.0.0.archive, which needs that and 67.1 MB "
                     "to spare on the disk, but the disk has 520.0 MB free)."}),
    caseName);

// A large archive goes to disk as it comes: the process holds no more of it than a few pieces,
// however long it is.
TEST_F(UpdaterTest, ALargeDownloadIsNotHeldInMemory) {
    constexpr std::uint64_t length = 200'000'000;
    auto item = publish({});
    item.archive.length = length;
    UpdateFeed feed;
    feed.sequence = 1;
    feed.items = {item};
    publishFeed(feed);
    server.makeUp(archivePath, {200, length, length});
    auto updater = makeUpdater();
    updater->checkForUpdates();
    // From the first bytes on (the network module and its threads are up by then) to the last.
    runUntil([&] { return !ui.received.empty() || ui.finishedCount > 0; });
    ASSERT_FALSE(ui.received.empty()) << "the download never began";
    const std::uint64_t before = test_support::residentBytesHeld();
    std::uint64_t most = before;
    runUntil([&] {
        most = std::max(most, test_support::residentBytesHeld());
        return ui.received.back() == length || ui.finishedCount > 0;
    });
    EXPECT_EQ(ui.received.back(), length) << "the download did not come whole";
    EXPECT_LT(most - before, std::uint64_t{16} << 20)
        << "the download grew the process by " << (most - before) / 1'000'000 << " MB";
    runUntilFinished();
    EXPECT_EQ(ui.finishedWith->code, 3001) << "made-up bytes are no signed archive";
    expectRunningVersionIntact();
}

TEST_F(UpdaterTest, RefusesAFeedAddressOfPlainHttpToAnotherHostAndFetchesNothing) {
    publish({});
    for (const std::string& address : {"http://localhost:" + std::to_string(port_) + "/feed.json",
                                       "ftp://127.0.0.1:" + std::to_string(port_) + "/feed.json",
                                       std::string("not an address")}) {
        SCOPED_TRACE(address);
        ui = RecordingUi();
        delegate.address = address;
        auto updater = makeUpdater();
        updater->checkForUpdates();
        runUntilFinished();
        ASSERT_TRUE(ui.finishedWith.has_value());
        EXPECT_EQ(ui.finishedWith->code, 2006);
        EXPECT_EQ(ui.events, (std::vector<std::string>{"checking", "error 2006", "end 2006"}));
    }
    EXPECT_EQ(server.totalRequestCount(), 0);
    expectRunningVersionIntact();
}

TEST_F(UpdaterTest, RefusesAFeedOlderThanOneAcceptedBefore) {
    ui.offerAnswer = UpdateChoice::decline;
    publish({.sequence = 7});
    auto updater = makeUpdater();
    ASSERT_FALSE(updater->start().has_value());
    updater->checkForUpdates();
    runUntilFinished(1);
    EXPECT_EQ(defaults->int64(Updater::highestSequenceKey), 7);

    // The same feed again is no replay; an older one, even signed, is.
    updater->checkForUpdates();
    runUntilFinished(2);
    EXPECT_EQ(ui.finishedWith->code, 1001);

    publish({.sequence = 6});
    auto later = makeUpdater(); // the highest sequence lives in the defaults, not the updater
    later->checkForUpdates();
    runUntilFinished(3);
    ASSERT_TRUE(ui.finishedWith.has_value());
    EXPECT_EQ(ui.finishedWith->code, 2011);
    EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "found 2.0.0"), 2);
    EXPECT_EQ(server.requestCount(archivePath), 0);
    EXPECT_EQ(defaults->int64(Updater::highestSequenceKey), 7);
    expectRunningVersionIntact();
}

struct ChannelCase {
    const char* name;
    std::optional<std::string> itemChannel;
    std::set<std::string> allowed;
    bool offered;
};

using UpdaterChannels = UpdaterTable<ChannelCase>;

TEST_P(UpdaterChannels, OffersOnlyItemsOfTheRegularLineOrAnAllowedChannel) {
    const auto& c = GetParam();
    ui.offerAnswer = UpdateChoice::decline;
    delegate.channels = c.allowed;
    publish({.channel = c.itemChannel});
    auto updater = makeUpdater();
    updater->checkForUpdates();
    runUntilFinished();
    if (c.offered) {
        EXPECT_EQ(ui.events, (std::vector<std::string>{"checking", "feed 1", "found 2.0.0",
                                                       "aborted 1001", "end 1001"}));
    } else {
        EXPECT_EQ(ui.events,
                  (std::vector<std::string>{"checking", "feed 1", "none 1002", "end none"}));
    }
    EXPECT_EQ(server.requestCount(archivePath), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterChannels,
    ::testing::Values(ChannelCase{"regularLine", std::nullopt, {}, true},
                      ChannelCase{"preReleaseHidden", "prerelease", {}, false},
                      ChannelCase{"preReleaseAllowed", "prerelease", {"prerelease"}, true},
                      ChannelCase{"otherChannelHidden", "nightly", {"prerelease"}, false}),
    caseName);

TEST_F(UpdaterTest, NothingNewerMeansUpToDateAndNothingDownloaded) {
    UpdateFeed feed;
    feed.sequence = 3;
    UpdateItem older;
    older.version = "0.9.0";
    older.build = 90;
    older.archive = release::archiveReference(releaseKey().privateKey,
                                              std::vector<std::uint8_t>{1, 2, 3}, archivePath);
    older.manifestSha256 = sha256Hex(std::string_view("no manifest"));
    feed.items = {older};
    publishFeed(feed);
    auto updater = makeUpdater();
    updater->checkForUpdates();
    runUntilFinished();
    EXPECT_EQ(ui.events, (std::vector<std::string>{"checking", "feed 3", "none 1002", "end none"}));
    EXPECT_EQ(server.totalRequestCount(), 2) << "the feed and its signature";
    expectRunningVersionIntact();
}

struct DeclineCase {
    const char* name;
    bool atOffer;
    std::int64_t archiveFetches;
};

using UpdaterDecline = UpdaterTable<DeclineCase>;

TEST_P(UpdaterDecline, ADeclinedUpdateEndsAsDeclinedAndLeavesNoStaging) {
    const auto& c = GetParam();
    (c.atOffer ? ui.offerAnswer : ui.installAnswer) = UpdateChoice::decline;
    publish({});
    auto updater = makeUpdater();
    updater->checkForUpdates();
    runUntilFinished();
    ASSERT_TRUE(ui.finishedWith.has_value());
    EXPECT_EQ(ui.finishedWith->code, 1001);
    EXPECT_TRUE(ui.shown.empty()) << "the user's own answer is no error to show";
    EXPECT_EQ(ui.events[ui.events.size() - 2], "aborted 1001");
    EXPECT_EQ(server.requestCount(archivePath), c.archiveFetches);
    expectRunningVersionIntact();
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdaterDecline,
                         ::testing::Values(DeclineCase{"atTheOffer", true, 0},
                                           DeclineCase{"whenReadyToInstall", false, 1}),
                         caseName);

enum class RootChange { none, ownedByRoot, unversioned };

struct CopyCase {
    const char* name;
    CopyKind kind;
    bool asRoot;
    RootChange root;
    int code;
};

using UpdaterCopies = UpdaterTable<CopyCase>;

TEST_P(UpdaterCopies, ACopyThatCannotUpdateSaysWhyAndFetchesNothing) {
    const auto& c = GetParam();
    publish({});
    auto environment = this->environment();
    environment.copy.kind = c.kind;
    if (c.asRoot) {
        environment.effectiveUserId = 0;
    }
    if (c.root == RootChange::ownedByRoot) {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "only root can give the install root to root";
        }
        ASSERT_EQ(::lchown(root().c_str(), 0, 0), 0);
    }
    if (c.root == RootChange::unversioned) {
        // A folder of the user's own, with a version's files but no versions folder.
        environment.copy.installRoot = scratch.path() / "unversioned";
        fs::create_directories(environment.copy.installRoot / "bin");
        giveToScratchRootUser(environment.copy.installRoot);
    }
    Updater updater(environment, delegate, ui);
    const auto refusal = updater.start();
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->code, c.code);
    updater.checkForUpdates();
    runUntilFinished();
    EXPECT_EQ(ui.events, (std::vector<std::string>{"checking", "error " + std::to_string(c.code),
                                                   "end " + std::to_string(c.code)}));
    updater.checkInBackground();
    runUntilFinished(2);
    EXPECT_EQ(ui.events.back(), "end " + std::to_string(c.code)) << "quietly in the background";
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(server.totalRequestCount(), 0);
    expectRunningVersionIntact();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterCopies,
    ::testing::Values(
        CopyCase{"buildFolder", CopyKind::buildFolder, false, RootChange::none, 2002},
        CopyCase{"packageManaged", CopyKind::packageManaged, false, RootChange::none, 2003},
        CopyCase{"rootUser", CopyKind::perUserInstall, true, RootChange::none, 2005},
        CopyCase{"rootOwnedRoot", CopyKind::perUserInstall, false, RootChange::ownedByRoot, 2004},
        CopyCase{"unversionedRoot", CopyKind::perUserInstall, false, RootChange::unversioned,
                 2004}),
    caseName);

TEST_F(UpdaterTest, ABackgroundCheckOffersWhatItFindsButKeepsQuietOtherwise) {
    publish({.feedByOtherKey = true});
    auto updater = makeUpdater();
    updater->checkInBackground();
    runUntilFinished();
    EXPECT_EQ(ui.events, (std::vector<std::string>{"end 3002"}));

    publish({});
    ui.offerAnswer = UpdateChoice::decline;
    updater->checkInBackground();
    runUntilFinished(2);
    EXPECT_EQ(ui.events, (std::vector<std::string>{"end 3002", "feed 1", "found 2.0.0",
                                                   "aborted 1001", "end 1001"}));
}

TEST_F(UpdaterTest, AskingDuringABackgroundCheckMakesItTheUsersOwn) {
    stallTimeout = 1s;
    publish({});
    server.holdUnanswered({"feed.json"});
    auto updater = makeUpdater();
    updater->checkInBackground();
    runUntil([&] { return server.requestCount("feed.json") >= 1; });
    updater->checkForUpdates();
    runUntilFinished();
    EXPECT_EQ(ui.events, (std::vector<std::string>{"checking", "error 2007", "end 2007"}));
    EXPECT_EQ(server.requestCount("feed.json"), 1) << "one check, not two";
}

// ---- the automatic-checks flag and its schedule

struct FlagCase {
    const char* name;
    bool shipped;
    std::optional<bool> stored;
    bool expected;
};

using UpdaterFlag = UpdaterTable<FlagCase>;

TEST_P(UpdaterFlag, TheUsersStoredChoiceOverridesTheShippedValue) {
    const auto& c = GetParam();
    auto environment = this->environment();
    environment.copy.configuration->automaticChecks = c.shipped;
    if (c.stored) {
        defaults->set(Updater::automaticChecksKey, *c.stored);
    }
    Updater updater(environment, delegate, ui);
    EXPECT_EQ(updater.automaticallyChecksForUpdates(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdaterFlag,
                         ::testing::Values(FlagCase{"shippedOff", false, std::nullopt, false},
                                           FlagCase{"shippedOn", true, std::nullopt, true},
                                           FlagCase{"storedOnOverOff", false, true, true},
                                           FlagCase{"storedOffOverOn", true, false, false}),
                         caseName);

TEST_F(UpdaterTest, TheChoiceIsStoredAndSurvivesANewUpdater) {
    const auto folder = scratch.path() / "defaults";
    {
        auto stored = std::make_shared<JsonFileUserDefaults>(folder, "app.vorlane");
        defaults = stored;
        auto updater = makeUpdater();
        EXPECT_FALSE(updater->automaticallyChecksForUpdates());
        updater->setAutomaticallyChecksForUpdates(true);
        EXPECT_TRUE(updater->automaticallyChecksForUpdates());
    }
    defaults = std::make_shared<JsonFileUserDefaults>(folder, "app.vorlane");
    EXPECT_TRUE(makeUpdater()->automaticallyChecksForUpdates());
    EXPECT_EQ(defaults->boolean(Updater::automaticChecksKey), true);
}

// The schedule on virtual time: the main executor is a manual one, which the test turns; the
// requests run on the fetcher's thread all the same.
class UpdaterSchedule : public UpdaterTest {
protected:
    void installExecutor() override { setMainExecutor(&manual); }
    void turn() override { manual.runUntilIdle(); }

    // Moves virtual time on, then lets a check it started end.
    void advance(Duration by) {
        const auto before = ui.finishedCount;
        manual.advanceBy(by);
        if (updater_ && updater_->sessionInProgress()) {
            runUntilFinished(before + 1);
        }
    }

    ManualExecutor manual;
    std::unique_ptr<Updater> updater_;
};

TEST_F(UpdaterSchedule, CreatingOrStartingWithChecksOffSchedulesNothing) {
    publish({});
    auto environment = this->environment();
    environment.copy.configuration->automaticChecks = true;
    updater_ = std::make_unique<Updater>(environment, delegate, ui);
    EXPECT_FALSE(manual.nextDueTime().has_value()) << "creating the updater starts no check";
    manual.advanceBy(48h);
    EXPECT_FALSE(updater_->sessionInProgress());
    updater_.reset();

    defaults->set(Updater::automaticChecksKey, false);
    updater_ = std::make_unique<Updater>(environment, delegate, ui);
    ASSERT_FALSE(updater_->start().has_value());
    EXPECT_FALSE(manual.nextDueTime().has_value());
    manual.advanceBy(48h);
    EXPECT_FALSE(updater_->sessionInProgress());
    EXPECT_EQ(server.totalRequestCount(), 0);
    EXPECT_TRUE(ui.events.empty());
}

TEST_F(UpdaterSchedule, ChecksAMinuteAfterStartThenOnceADay) {
    ui.offerAnswer = UpdateChoice::decline;
    publish({});
    defaults->set(Updater::automaticChecksKey, true);
    updater_ = makeUpdater();
    ASSERT_FALSE(updater_->start().has_value());
    EXPECT_EQ(manual.nextDueTime(), ManualExecutor::kStart + 60s);

    advance(59s);
    EXPECT_EQ(server.requestCount("feed.json"), 0);
    advance(1s);
    EXPECT_EQ(server.requestCount("feed.json"), 1);
    EXPECT_EQ(ui.events,
              (std::vector<std::string>{"feed 1", "found 2.0.0", "aborted 1001", "end 1001"}))
        << "a background check: no check-started notice";

    advance(24h - 1s);
    EXPECT_EQ(server.requestCount("feed.json"), 1);
    advance(1s);
    EXPECT_EQ(server.requestCount("feed.json"), 2);

    // Turned off, nothing more comes.
    updater_->setAutomaticallyChecksForUpdates(false);
    advance(72h);
    EXPECT_EQ(server.requestCount("feed.json"), 2);
}

TEST_F(UpdaterSchedule, ANewUpdaterWaitsADayFromTheLastCheckBeforeItsRelaunch) {
    ui.offerAnswer = UpdateChoice::decline;
    publish({});
    defaults->set(Updater::automaticChecksKey, true);
    updater_ = makeUpdater();
    updater_->checkForUpdates(); // the user's own check counts as the day's
    runUntilFinished();
    EXPECT_EQ(server.requestCount("feed.json"), 1);
    updater_.reset();

    manual.advanceBy(2h);
    updater_ = makeUpdater();
    ASSERT_FALSE(updater_->start().has_value());
    advance(60s);
    EXPECT_EQ(server.requestCount("feed.json"), 1) << "checked two hours ago";
    advance(22h - 60s - 1s);
    EXPECT_EQ(server.requestCount("feed.json"), 1);
    advance(1s);
    EXPECT_EQ(server.requestCount("feed.json"), 2);
}

// A download that stops receiving goes on past the stall time-out, its connection open, for the
// user to wait on or cancel (they are told of the silence); the longest download ends it as the
// server not answering, saying how long nothing came.
TEST_F(UpdaterSchedule, AStalledDownloadGoesOnUntilTheLongestDownload) {
    longestDownload = 10min;
    publish({});
    server.holdUnanswered({archivePath});
    updater_ = makeUpdater();
    ASSERT_FALSE(updater_->start().has_value());
    updater_->checkForUpdates();
    runUntil([&] { return server.heldConnectionCount() >= 1; });
    ASSERT_TRUE(updater_->downloadProgress().has_value());

    manual.advanceBy(stallTimeout + 5min);
    turn();
    EXPECT_TRUE(updater_->sessionInProgress()) << "the silent download was ended";
    EXPECT_TRUE(updater_->downloadProgress().has_value());
    EXPECT_EQ(server.heldConnectionCount(), 1) << "the silent download's connection closed";
    EXPECT_EQ(ui.finishedCount, 0);

    manual.advanceBy(5min);
    runUntilFinished();
    ASSERT_TRUE(ui.finishedWith.has_value());
    EXPECT_EQ(ui.finishedWith->code, 2007);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].description, "The update server did not answer.");
    ASSERT_NE(ui.shown[0].underlying, nullptr);
    EXPECT_NE(ui.shown[0].underlying->description.find(
                  "nothing came from the update server for 10 minutes"),
              std::string::npos)
        << ui.shown[0].underlying->description;
    EXPECT_TRUE(server.waitForClosed(archivePath, 1s)) << "the connection stayed open";
    expectRunningVersionIntact();
}

TEST_F(UpdaterSchedule, ABackgroundCheckTimesOutOnTheExecutorsClock) {
    publish({});
    server.holdUnanswered({"feed.json"});
    defaults->set(Updater::automaticChecksKey, true);
    updater_ = makeUpdater();
    ASSERT_FALSE(updater_->start().has_value());
    manual.advanceBy(60s);
    runUntil([&] { return server.requestCount("feed.json") >= 1; });
    ASSERT_EQ(server.requestCount("feed.json"), 1);
    EXPECT_TRUE(updater_->sessionInProgress());
    manual.advanceBy(14s);
    EXPECT_TRUE(updater_->sessionInProgress()) << "the stall time-out is 15 s";
    manual.advanceBy(1s);
    runUntilFinished();
    EXPECT_EQ(ui.events, (std::vector<std::string>{"end 2007"}));
    EXPECT_FALSE(updater_->sessionInProgress());
}

} // namespace
} // namespace vorlane::platform::update
