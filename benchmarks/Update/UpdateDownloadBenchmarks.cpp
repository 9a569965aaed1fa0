// What a slow update download costs the bar's main thread: an update of 20 MB served at 1 MB/s by
// the loopback feed server, downloaded, checked, unpacked and installed by the updater on a Qt
// event loop, as the bar runs it. Its counters: the main thread's CPU during the download, as a
// share of one core ("mainThreadCpuPercent"), and the longest the event loop went without turning
// while the cycle ran ("longestTurnGapMs", how long input would wait), from the download's start to
// the install's end; a share of 5 % or more fails it. A program of its own, since the download
// takes twenty seconds.
#include "Platform/Crypto/Ed25519.h"
#include "Platform/Net/LoopbackFeedServer.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/QtExecutor.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/Update/UpdateInstallation.h"
#include "Platform/Update/UpdatePackage.h"
#include "Platform/Update/Updater.h"
#include "tests/PlatformUpdate/Support/ServedUpdate.h"
#include "tests/Support/ScratchFolder.h"
#include "tools/Release/ReleaseTool.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace vorlane::bench {
namespace {

namespace fs = std::filesystem;
namespace update = platform::update;
using namespace std::chrono_literals;

// Megabytes are counted as 1'000'000 bytes below too, so n MB take about n seconds. The printed
// line spells out "1 MB/s" as text and has to change with this value.
constexpr std::uint64_t rate = 1'000'000; // bytes per second

// CPU time of the calling thread alone, so work on other threads does not count. Two readings can
// be subtracted only when both were taken on the same thread.
std::chrono::nanoseconds threadCpu() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The cycle as the user interface hears it, with the main thread's clock read at each step.
class MeasuringUi final : public update::UpdaterUserInterface {
public:
    // The archive's size in bytes, to be set before the check starts: downloadReceived knows the
    // end of the download by it.
    std::uint64_t length = 0;
    // Empty until the step is reached, so these also tell how far the cycle came.
    std::optional<std::chrono::nanoseconds> cpuAtStart, cpuAtEnd;
    std::optional<std::chrono::steady_clock::time_point> wallAtStart, wallAtEnd;
    bool installedNew = false;
    bool finished = false;
    std::string failure;

    void updateFound(const update::UpdateItem&,
                     std::function<void(update::UpdateChoice)> reply) override {
        // Answered within the call, so no waiting for a person enters the measured cycle.
        reply(update::UpdateChoice::install);
    }
    void noUpdateFound(const update::UpdateError& why) override { failure = why.description; }
    void downloadWillStart(const update::UpdateItem&, const std::string&) override {
        cpuAtStart = threadCpu();
        wallAtStart = std::chrono::steady_clock::now();
    }
    void downloadReceived(std::uint64_t bytes) override {
        // The byte count is compared as a running total. Only the first report of the full length
        // is kept, so a repeated one cannot stretch the measured span; if the total never reaches
        // length, cpuAtEnd stays empty and the benchmark reports a failed download.
        if (bytes == length && !cpuAtEnd) {
            cpuAtEnd = threadCpu();
            wallAtEnd = std::chrono::steady_clock::now();
        }
    }
    void readyToInstall(const update::UpdateItem&, const platform::Ed25519PublicKey&,
                        std::function<void(update::UpdateChoice)> reply) override {
        reply(update::UpdateChoice::install);
    }
    void installed(const fs::path&, bool) override { installedNew = true; }
    void showError(const update::UpdateError& error) override {
        failure = error.description;
        if (error.underlying) {
            failure += " " + error.underlying->description;
        }
    }
    // Only sets a flag, which the turn timer polls. An early end is therefore noticed even if it
    // comes before the event loop runs, when a call to quit() would have no effect.
    void cycleFinished(const std::optional<update::UpdateError>&) override { finished = true; }
};

// Overrides nothing, so the updater gets the base class's own behaviour.
class NoDelegate final : public update::UpdaterDelegate {};

void BM_SlowUpdateDownload(benchmark::State& state) {
    // Static because QCoreApplication keeps references to argc and argv for as long as it lives,
    // which is beyond this function.
    static int argc = 1;
    static char name[] = "VorlaneUpdateBenchmarks";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        new QCoreApplication(argc, argv);
    }
    platform::markMainThread();
    platform::QtExecutor executor;
    platform::setMainExecutor(&executor);
    const auto megabytes = static_cast<std::size_t>(state.range(0));
    const auto key = platform::makeEd25519KeyPair();

    double cpuPercent = 0;
    double longestGapMs = 0;
    for (auto _ : state) {
        // Packing and serving the update stay out of the reported time.
        state.PauseTiming();
        test_support::ScratchFolder scratch("vorlane-update-bench");
        const auto root = scratch.path() / "root";
        const auto served = scratch.path() / "served";
        fs::create_directories(served);
        platform::net::LoopbackFeedServer server(served);
        server.start();
        // Both versions carry the same feed address and public key. The address comes from the
        // server, which is why the server is set up before either version is written.
        const auto configuration = [&](const std::string& version, std::int64_t build) {
            return update_test::versionConfiguration(version, build, server.address() + "feed.json",
                                                     key.publicKey);
        };
        const auto running = update_test::installRunningVersion(root, configuration("1.0.0", 1));
        const auto tree = scratch.path() / "tree";
        // For an argument of 20 this is 20,000,000 bytes of text, packed as stored, so the
        // throttled download lasts about 20 seconds.
        update_test::writeVersionTree(tree, configuration("2.0.0", 2),
                                      update_test::noiseText(megabytes * 1'000'000, 3));
        auto packed = update::packTree(tree, update::ArchiveStorage::stored);
        if (!std::holds_alternative<update::PackedArchive>(packed)) {
            state.SkipWithError("the tree did not pack");
            return;
        }
        const auto& archive = std::get<update::PackedArchive>(packed);
        update::UpdateItem item;
        item.version = "2.0.0";
        item.build = 2;
        // Signed with the private half of the key pair whose public half is in the configurations.
        item.archive = release::archiveReference(key.privateKey, archive.bytes, "update.archive");
        item.manifestSha256 = archive.manifestSha256;
        update::UpdateFeed feed;
        feed.sequence = 1;
        feed.items = {item};
        update_test::serveFeed(served, key.privateKey, feed);
        update_test::writeFile(served / "update.archive",
                               std::string(archive.bytes.begin(), archive.bytes.end()));
        server.setThrottle(rate);

        update::UpdaterEnvironment environment;
        environment.copy.kind = update::CopyKind::perUserInstall;
        environment.copy.installRoot = root;
        environment.copy.versionDir = running;
        environment.copy.configuration = configuration("1.0.0", 1);
        environment.defaults = std::make_shared<platform::InMemoryUserDefaults>();
        environment.effectiveUserId = update_test::scratchRootUser();
        NoDelegate delegate;
        MeasuringUi ui;
        // Taken from the same reference the feed announces, so it matches the total the download
        // ends on.
        ui.length = item.archive.length;
        auto updater = std::make_unique<update::Updater>(environment, delegate, ui);
        state.ResumeTiming();

        updater->checkForUpdates();
        QEventLoop loop;
        QTimer turns;
        auto lastTurn = std::chrono::steady_clock::now();
        std::chrono::nanoseconds longestGap{0};
        // Measures the time between timer ticks, counted once the download has begun. An idle loop
        // already shows about 10 ms; with ticks at 100, 110 and 195 ms the longest gap is 85 ms.
        QObject::connect(&turns, &QTimer::timeout, &loop, [&] {
            const auto now = std::chrono::steady_clock::now();
            if (ui.wallAtStart) {
                longestGap = std::max<std::chrono::nanoseconds>(longestGap, now - lastTurn);
            }
            lastTurn = now;
            if (ui.finished) {
                loop.quit();
            }
        });
        turns.start(10);
        // Gives up on a cycle that never finishes: 20 MB allow 20 * 3 + 60 = 120 seconds. The
        // checks after the loop then tell which step was missing.
        QTimer::singleShot(std::chrono::seconds(megabytes * 3 + 60), &loop, &QEventLoop::quit);
        loop.exec();
        state.PauseTiming();
        updater.reset();
        // cpuAtEnd and wallAtEnd are set together, so this one check covers both.
        if (!ui.cpuAtEnd) {
            state.SkipWithError(("the download did not end: " + ui.failure).c_str());
            return;
        }
        const auto cpu = std::chrono::duration<double>(*ui.cpuAtEnd - *ui.cpuAtStart).count();
        const auto wall = std::chrono::duration<double>(*ui.wallAtEnd - *ui.wallAtStart).count();
        // For example, 0.4 s of CPU over 20 s of download is 2 %.
        cpuPercent = wall > 0 ? 100.0 * cpu / wall : 0;
        longestGapMs = std::chrono::duration<double, std::milli>(longestGap).count();
        // Said here too, for a run whose cycle never ended.
        std::fprintf(stderr,
                     "%zu MB at 1 MB/s: the main thread ran %.1f %% of a core during the "
                     "download; the longest turn gap was %.0f ms; %s\n",
                     megabytes, cpuPercent, longestGapMs,
                     ui.installedNew ? "installed" : "never installed");
        // Comes after the printed line, so the figures are seen even when the install failed.
        if (!ui.installedNew) {
            state.SkipWithError(("the update was not installed: " + ui.failure).c_str());
            return;
        }
        // The limit itself fails: 1 s of CPU in 20 s is exactly 5 %.
        if (cpuPercent >= 5.0) {
            state.SkipWithError("the main thread ran 5 % of a core or more during the download");
            return;
        }
        // The benchmark loop stops the timer itself when it ends, so each completed pass must
        // leave it running.
        state.ResumeTiming();
    }
    // Holds the last pass's figures, which is the only pass as registered below.
    state.counters["mainThreadCpuPercent"] = cpuPercent;
    state.counters["longestTurnGapMs"] = longestGapMs;
    platform::setMainExecutor(nullptr);
}
// The argument is the update's size in megabytes. One fixed iteration keeps the library from
// repeating the long download to steady its timing.
BENCHMARK(BM_SlowUpdateDownload)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace vorlane::bench

BENCHMARK_MAIN();
