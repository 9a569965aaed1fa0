// The launch restore race probe.
#include "Probes/Launch/LaunchRestoreRaceProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetImport.h"
#include "Hosting/Settings/SectionOrderStorage.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarLaunchEnvironment.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarLife.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <chrono>
#include <exception>
#include <filesystem>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

// Exports the developer's configuration without its placement schema version, starts a bar over
// that fixture and compares five chrome values read from disk with the imported ones. The file is
// read twice: right after the start returns, and again once the file's write time has changed or
// the deadline has passed. ConfigStore::url() is shared state whose meaning changes on the way,
// first the developer's file and then the private one, so the source has to be read before the bar
// is built.
constexpr platform::Duration saveDeadline = 5s;
constexpr platform::Duration savePoll = 50ms;

// A time that cannot be read becomes an empty optional, and two empty ones compare equal, so a
// file that stays unreadable counts as unchanged.
std::optional<std::filesystem::file_time_type> fileTime(const std::filesystem::path& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) {
        return std::nullopt;
    }
    return time;
}

// Goes back to the disk on each call and through the same import as the source, so both sides of
// the comparison are decoded alike. A file that is missing and one that does not import both give
// none.
std::optional<ChromeGeometry> storedGeometry() {
    const auto bytes = ConfigStore::read(ConfigStore::url());
    if (!bytes) {
        return std::nullopt;
    }
    try {
        return ChromeGeometry::of(
            PresetEnvelopeIO::importPreset(*bytes, BundledPalette()).snapshot.chrome);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

platform::Task<void> driveLaunchRestoreRace(ProbeRun probe) {
    ProbeReport report(probe.output);
    const auto source = ConfigStore::read(ConfigStore::url());
    std::optional<PresetImport> imported;
    if (source) {
        try {
            imported = PresetEnvelopeIO::importPreset(*source, BundledPalette());
        } catch (const std::exception&) {
            imported.reset();
        }
    }
    // Reached both when no file could be read and when its import threw.
    if (!imported) {
        report.endWith("FAIL LAUNCH-RESTORE-RACE the developer's config.vorlanepreset could not "
                       "be read as the fixture source",
                       1);
        co_return;
    }
    // A copy, so that the imported snapshot stays as read and can supply the expected values
    // further down.
    ConfigSnapshot snapshot = imported->snapshot;
    // Only this key goes, which leaves the layout settings in need of the migration while the
    // chrome stays the same as in the source.
    snapshot.layoutManager.settings.values.erase(
        std::string(SectionOrderStorage::placementSchemaVersionKey));
    const PresetMeta meta{"probe1001", "probe", "launch-restore race probe", std::nullopt};
    std::vector<std::uint8_t> fixture;
    try {
        fixture = PresetEnvelopeIO::exportPreset(snapshot, imported->lockfile, meta);
    } catch (const std::exception&) {
        report.endWith("FAIL LAUNCH-RESTORE-RACE the migration-ready fixture failed to export", 1);
        co_return;
    }
    const auto expected = ChromeGeometry::of(imported->snapshot.chrome);

    // The private store: its configuration file is the fixture, nothing else is in it.
    std::shared_ptr<BarController> controller;
    // Set by the callback below, which holds this flag and the fixture by reference. The fixture
    // is written there because, before the build, ConfigStore::url() still names the file the
    // source came from.
    bool written = false;
    controller = buildProbeBarWithEnvironment(
        probeWindowsOf({}), emptyProbeSpace("probe.space.launchrestorerace"), "launchrestorerace",
        &LaunchOverrides::processEnvironment, ProbeBarStage::program(),
        [&fixture, &written] { written = ConfigStore::write(fixture, ConfigStore::url()); });
    if (!controller) {
        report.endWith("FAIL LAUNCH-RESTORE-RACE the stage could not build a fixture bar", 1);
        co_return;
    }
    if (written) {
        report.precondition("fixture-written", "placementSchemaVersion removed");
    }
    // Taken before the start, so a save made during the start itself also counts as a rewrite.
    const auto writtenAt = fileTime(ConfigStore::url());
    driving::startBar(*controller);
    // Nothing is awaited between the start and this reading, so the coroutine does not give the
    // scheduled save a turn first.
    const auto atStart = storedGeometry();
    // The save the start schedules lands as a new file renamed over the fixture: read again once
    // it did (or the deadline passed).
    const auto deadline = probe.executor->now() + saveDeadline;
    // Polls every 50 ms for at most 5 s, so about 100 rounds, and leaves at the first change of
    // the write time.
    while (fileTime(ConfigStore::url()) == writtenAt && probe.executor->now() < deadline) {
        co_await probePause(*probe.executor, savePoll);
    }
    // Running into the deadline does not end the run: the start-saved line is left out and the
    // second reading is taken all the same.
    const bool rewritten = fileTime(ConfigStore::url()) != writtenAt;
    if (rewritten) {
        report.precondition("start-saved", "the configuration file was written again");
    }
    const auto afterSave = storedGeometry();
    tearDownProbeBar(controller);
    // An empty reading never equals the expected value, so an unreadable file fails. The doubles
    // are compared exactly, with no tolerance.
    const bool survived = atStart == expected && afterSave == expected;
    report.endWith(std::string(survived ? "OK " : "FAIL ") + std::string(launchRestoreRaceTag) +
                       " " + restoreRaceDetail(expected, atStart, afterSave),
                   survived ? 0 : 1);
}

} // namespace

ChromeGeometry ChromeGeometry::of(const ChromeConfig& chrome) {
    // Filled by position, so this order must follow the order of the fields; as all five are
    // doubles, the compiler would accept two swapped ones.
    return {chrome.cornerRoundness, chrome.itemSize, chrome.edgeInset, chrome.crossPad,
            chrome.gapModifier};
}

std::string shortestDecimal(double value) {
    return platform::formatDouble(value);
}

std::string geometryText(const ChromeGeometry& geometry) {
    return "cornerRoundness=" + shortestDecimal(geometry.cornerRoundness) +
           " itemSize=" + shortestDecimal(geometry.itemSize) +
           " edgeInset=" + shortestDecimal(geometry.edgeInset) +
           " crossPad=" + shortestDecimal(geometry.crossPad) +
           " gapModifier=" + shortestDecimal(geometry.gapModifier);
}

std::string restoreRaceDetail(const ChromeGeometry& expected,
                              const std::optional<ChromeGeometry>& atStart,
                              const std::optional<ChromeGeometry>& afterSave) {
    // The same test as in driveLaunchRestoreRace; if only one of them changed, the leading OK or
    // FAIL could contradict this sentence.
    const bool survived = atStart == expected && afterSave == expected;
    std::string detail = std::string("the developer's own chrome geometry ") +
                         (survived ? "survived" : "was lost") + " an ordinary launch restore, ";
    // Guards the two dereferences below. It is reached with "was lost" only, because surviving
    // needs both readings.
    if (!atStart || !afterSave) {
        return detail + "the persisted config could not be read back";
    }
    // Both readings are printed, so it can be seen when a value went: an itemSize still right as
    // the start returned but different after the save points at the save.
    return detail + "expected " + geometryText(expected) + ", got " + geometryText(*afterSave) +
           " after the start's save and " + geometryText(*atStart) + " as the start returned";
}

void runLaunchRestoreRaceProbe(const ProbeRun& probe) {
    // The detached task works on its own copy of the probe, held in the coroutine frame.
    platform::spawn(*probe.executor, &driveLaunchRestoreRace, probe).detach();
}

} // namespace vorlane::probes
