// The volume hold probe over a fixture bar whose volume service and ejecter are the check's own
// disk image (VolumeHoldFixture), driven through the bar's drop target as a drag of the volume's
// item onto the trash item enters it.
#include "Probes/System/VolumeHoldProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/FileItems/DocumentDropDriving.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarStateReadings.h"
#include "Probes/Seam/ShellDriving.h"
#include "Probes/System/VolumeHoldFixture.h"
#include "Sources/Trash/TrashSource.h"
#include "Sources/Volumes/VolumeSource.h"
#include "Sources/Volumes/VolumeSourceExtension.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

#ifndef VORLANE_VOLUME_HOLD_SOURCE_ROOT
#define VORLANE_VOLUME_HOLD_SOURCE_ROOT ""
#endif

namespace vorlane::probes {

namespace {
namespace volume_hold {

using namespace std::chrono_literals;

constexpr std::string_view tag = "VOLUME-HOLD-1";
constexpr std::string_view volumeName = "VorlaneProbeVol824";
constexpr std::string_view payloadName = "probe-payload.txt";
constexpr std::string_view payloadText = "vorlane volume probe payload, #824\n";
// The scan compares stems, so this name leaves out both the .cpp and the .h of the probe.
constexpr std::string_view ownFileStem = "VolumeHoldProbe";
// Where the planted fault's source carrying a mount call lies, relative to the source root.
constexpr std::string_view plantedMountingFolder = "tests/Fixtures/Probes/volume-hold-mounting";
constexpr platform::Duration deadline = 15s;
constexpr platform::Duration poll = 250ms;
constexpr platform::Duration persistSettle = 600ms;
constexpr platform::Duration settingSettle = 400ms;

// Lives in the frame of drive, which awaits each helper it hands a reference to, so those
// references stay valid across suspensions. mountPoint is replaced on re-attachment, and any
// identity or path derived from it has to be taken anew.
struct HoldRun {
    ProbeRun probe;
    std::shared_ptr<VolumeHoldFixture> volumes;
    std::shared_ptr<BarController> bar;
    std::filesystem::path evidence;
    std::filesystem::path scratch;
    std::optional<std::filesystem::path> mountPoint;
    // Criteria listed as unmeasured without a line of their own.
    std::vector<std::string> unlisted;
};

std::string identityOf(const std::filesystem::path& mountPoint) {
    return VolumeSource::identity(mountPoint.string()).token;
}

// A file that can't be opened reads as an empty string, the same as an empty file, so callers that
// need to tell them apart compare with text they know is not empty.
std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return file ? text.str() : std::string();
}

bool writeText(const std::filesystem::path& path, std::string_view text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes the buffer, so the stream state returned below also covers a write that
    // fails only at that point.
    file.close();
    return static_cast<bool>(file);
}

bool rendered(const BarController& bar, const std::string& identity) {
    return inspection::itemView(bar, identity).has_value();
}

// Refreshes and looks every 250 ms until 15 s have passed, then once more without a refresh.
platform::Task<bool> awaitItem(HoldRun& run, std::string identity, bool present) {
    // The same wait serves both directions: present true waits for the item to appear, false for
    // it to leave. It returns at the first look that agrees, so the full 15 s are spent only when
    // the expected change doesn't come.
    const auto until = run.probe.executor->now() + deadline;
    while (run.probe.executor->now() < until) {
        co_await refreshProbeBarUnlessDragging(run.bar);
        if (rendered(*run.bar, identity) == present) {
            co_return true;
        }
        co_await probePause(*run.probe.executor, poll);
    }
    // The last pause may have run past the deadline, and a change that came during it is still
    // counted by this look.
    co_return rendered(*run.bar, identity) == present;
}

platform::Task<bool> awaitPathGone(HoldRun& run, std::filesystem::path path) {
    // Watches the disk alone and never refreshes the bar, so its answer is independent of what the
    // bar shows. A detach moves the mount point folder away, which is what makes the path
    // disappear.
    const auto until = run.probe.executor->now() + deadline;
    std::error_code error;
    while (run.probe.executor->now() < until) {
        if (!std::filesystem::exists(path, error)) {
            co_return true;
        }
        co_await probePause(*run.probe.executor, poll);
    }
    co_return !std::filesystem::exists(path, error);
}

// A drag of the volume's item from the bar, entering the drop target over the trash item and
// dropped there; whether the drop was taken.
platform::Task<bool> dropOnTrash(HoldRun& run, std::string identity) {
    // Enter and drop get the same contents and the same point, the centre of the trash item, with
    // one poll interval between them for the bar to act on the entry. The result tells only that
    // the drop was accepted; whether the volume was ejected has to be awaited separately.
    driving::DragContents contents;
    contents.items.push_back(DroppedItemRef{builtin::volumeSource, ItemIdentity{identity}});
    const auto point = DocumentDrop::centreOf(*run.bar, TrashSource::identityToken);
    (void)driving::dragEnter(*run.bar, contents, point);
    co_await probePause(*run.probe.executor, poll);
    const bool taken = driving::drop(*run.bar, contents, point);
    // The drag is ended whether or not the drop was taken, so that the refreshes that follow don't
    // meet a drag still under way.
    driving::dragEnd(*run.bar, point);
    co_return taken;
}

void writeBarImage(HoldRun& run, ProbeReport& report, std::string_view name) {
    const auto picture = inspection::itemContentPicture(*run.bar);
    const auto png = picture ? platform::pngBytes(*picture) : std::nullopt;
    // Pictures are evidence only: one that can't be drawn, encoded or written leaves out its
    // EVIDENCE line and changes no criterion.
    if (!png) {
        return;
    }
    if (const auto written = writeProbeEvidence(run.evidence, std::string(name) + ".png", *png)) {
        report.fact("EVIDENCE " + written->string());
    }
}

std::string identitiesText(const std::vector<std::string>& identities) {
    return quotedTexts(identities);
}

// The bar stopped and the stores restored, the volume detached and the image removed, what is
// left of the fixture's mounts said, then the verdict.
void finish(HoldRun& run, ProbeReport& report) {
    // The order matters. The bar is stopped and released first, since it uses both the stores and
    // the volume service that are taken down next. Every step copes with a run that ended early,
    // where the bar or the volumes may never have been made.
    if (run.bar) {
        probeBarStopper(run.bar)();
        run.bar.reset();
    }
    if (run.probe.output.restoreStores) {
        run.probe.output.restoreStores();
    }
    std::size_t left = 0;
    if (run.volumes) {
        // This has to come before the scratch folder is removed: detaching renames the mount
        // point, and with the folder already gone the rename would fail and the volume would still
        // be counted as attached.
        run.volumes->removeAll();
        left = run.volumes->attached().size();
    }
    std::error_code error;
    std::filesystem::remove_all(run.scratch, error);
    report.fact("PROBE FACT fixture-mounts-left: " + std::to_string(left));
    std::vector<std::string> unmeasured = report.unmeasuredCriteria();
    // The unlisted names only reach the verdict's text, after the criteria the report recorded
    // itself; the pass below doesn't look at them. A mount left over, on the other hand, turns the
    // verdict into FAIL with exit code 1 even if every criterion passed.
    unmeasured.insert(unmeasured.end(), run.unlisted.begin(), run.unlisted.end());
    const bool passed = report.passed() && left == 0;
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(tag) + " " +
                       volumeHoldVerdictText(report.failures(), unmeasured),
                   passed ? 0 : 1);
}

std::vector<std::string> scanFolders() {
    std::vector<std::string> folders(mountScanFolders.begin(), mountScanFolders.end());
    // The planted fault adds one folder to the usual list, so the scan goes through the same code
    // with and without it.
    if (platform::plantedFault("sources-carry-a-mount-call")) {
        folders.emplace_back(plantedMountingFolder);
    }
    return folders;
}

void neverMounts(ProbeReport& report) {
    const std::filesystem::path root(VORLANE_VOLUME_HOLD_SOURCE_ROOT);
    std::error_code error;
    // Without a readable source root there is nothing to judge, and the criterion is reported as
    // unmeasured, neither passed nor failed.
    if (root.empty() || !std::filesystem::is_directory(root, error)) {
        report.unmeasured("br-never-mounts", "the program's source root was not recorded at "
                                             "build time or is not there to read");
        return;
    }
    const auto scan = scanForMountCalls(
        root, scanFolders(),
        std::vector<std::string>(mountCallPatterns.begin(), mountCallPatterns.end()), ownFileStem);
    // A scan that read no file has no occurrences either and would otherwise pass; the count keeps
    // an empty reading from looking like a good one.
    if (scan.filesScanned == 0) {
        report.unmeasured("br-never-mounts",
                          "no source file was found to read under " + root.string());
        return;
    }
    report.fact("PROBE FACT mount-scan: filesScanned=" + std::to_string(scan.filesScanned));
    report.criterion("br-never-mounts", scan.occurrences.empty(),
                     "occurrences outside this probe's own setup: " +
                         quotedTexts(scan.occurrences));
}

platform::Task<void> drive(ProbeRun probe) {
    platform::assertMainThread("VolumeHoldProbe.run");
    ProbeReport report(probe.output);
    HoldRun run;
    run.probe = probe;
    report.fact(std::string("PROBE FACT display-asleep: ") + truthText(allDisplaysAsleep()));
    const auto evidence =
        probeEvidenceFolder(probe.launch, volumeHoldEvidenceVariable, "vorlane-volume-hold");
    // Up to the creation of the fixture nothing has been set up that finish would have to undo, so
    // these two exits end the report directly.
    if (!evidence.folder) {
        report.finishUnmeasured(tag,
                                "no evidence folder for the bar's pictures: " + evidence.refusal);
        co_return;
    }
    run.evidence = *evidence.folder;
    auto scratch = makeProbeScratch("vorlane-volume-hold-image-");
    if (!scratch.folder) {
        report.finishUnmeasured(tag, scratch.failure);
        co_return;
    }
    run.scratch = *scratch.folder;
    run.volumes =
        std::make_shared<VolumeHoldFixture>(run.scratch, std::string(volumeName), *probe.executor);
    // Records the failure and ends the whole run through finish, which also cleans up. The report
    // is closed after that, so each caller has to return right away.
    const auto failSetup = [&](std::string_view detail) {
        report.criterion("setup", false, detail);
        finish(run, report);
    };
    if (!run.volumes->createImage()) {
        failSetup("the fixture image could not be made");
        co_return;
    }
    run.mountPoint = run.volumes->attach();
    if (!run.mountPoint) {
        failSetup("the fixture image could not be attached");
        co_return;
    }
    const auto payload = *run.mountPoint / std::string(payloadName);
    (void)writeText(payload, payloadText);
    // Reading the payload back covers a failed write as well, which is why the result of writeText
    // is not looked at. The later survival check is only meaningful once this text is known to be
    // on the volume.
    if (readText(payload) != payloadText) {
        failSetup("the fixture payload did not read back off the attached image");
        co_return;
    }

    // The fixture bar, its volumes the image's.
    auto stage = ProbeBarStage::program();
    // The original factory is copied into the wrapper before stage.base is replaced; calling
    // stage.base from inside would make it call itself. The same fixture object becomes volume
    // service and ejecter, so an eject acts on the very list the bar shows. A factory that yields
    // nothing is passed on as it is.
    if (auto base = stage.base) {
        stage.base = [base, volumes = run.volumes]() -> std::optional<ProgramBarBase> {
            auto made = base();
            if (made) {
                made->services.volumes = volumes;
                made->services.volumeEjecter = volumes;
            }
            return made;
        };
    }
    run.bar = co_await makeProbeBarController(std::make_shared<DragProbeWindowService>(),
                                              emptyProbeSpace("probe.space"), false, stage);
    if (!run.bar) {
        failSetup("the fixture bar could not be built");
        co_return;
    }

    const std::string identity = identityOf(*run.mountPoint);
    if (!co_await awaitItem(run, identity, true)) {
        // Every later step drags or looks for this item, so the run ends here when it never
        // appeared.
        report.criterion("br-holds-mounted-volume", false,
                         "no bar item appeared for the attached fixture volume within 15s "
                         "(rendered=" +
                             identitiesText(DocumentDrop::renderedIdentities(*run.bar)) + ")");
        finish(run, report);
        co_return;
    }
    report.criterion("br-holds-mounted-volume", true, identity + " rendered");
    writeBarImage(run, report, "br-volume-held-on-the-bar");
    report.skippedAsUnmeasured("br-opens-in-finder",
                               "never opens the volume in Files here; the opening is the volume "
                               "source's own tests'");
    // The scan needs no bar item and runs before the check for the trash item, so it is measured
    // even when that check ends the run.
    neverMounts(report);

    const std::string trash(TrashSource::identityToken);
    if (!rendered(*run.bar, trash)) {
        report.skippedAsUnmeasured("br-drop-on-trash-ejects",
                                   "the fixture bar renders no Trash item");
        run.unlisted = {"br-refused-eject-says-why", "br-item-leaves-when-volume-leaves"};
        finish(run, report);
        co_return;
    }

    // The eject: the item dropped on the trash.
    const bool dropTaken = co_await dropOnTrash(run, identity);
    // The eject goes on after the drop has returned, so its effects are awaited one by one: the
    // item leaving the bar, then the folder leaving the disk. All three readings have to hold,
    // because a drop can be accepted and still eject nothing.
    const bool leftTheBar = co_await awaitItem(run, identity, false);
    const bool reallyUnmounted = co_await awaitPathGone(run, *run.mountPoint);
    report.criterion("br-drop-on-trash-ejects", dropTaken && leftTheBar && reallyUnmounted,
                     "dropTaken=" + truthText(dropTaken) + " leftTheBar=" + truthText(leftTheBar) +
                         " reallyUnmounted=" + truthText(reallyUnmounted));
    // A volume still attached is detached before the image is attached again.
    if (!reallyUnmounted) {
        (void)run.volumes->detach(*run.mountPoint, true);
    }
    // attach answers nothing while a volume is attached, hence the forced detach above. After a
    // normal eject the image moves from "mount-1/VorlaneProbeVol824" through "image" to
    // "mount-2/VorlaneProbeVol824".
    run.mountPoint = run.volumes->attach();
    if (!run.mountPoint) {
        report.criterion("br-drop-never-deletes", false,
                         "could not re-attach the fixture image to verify its contents");
        finish(run, report);
        co_return;
    }
    // The payload was written once, before the eject, and has since been moved only by renames of
    // its folder, so finding the same bytes shows that the drop removed nothing.
    const bool survived = readText(*run.mountPoint / std::string(payloadName)) == payloadText;
    report.criterion("br-drop-never-deletes", survived,
                     "the fixture payload survives the eject byte for byte: " +
                         truthText(survived));
    writeBarImage(run, report, "br-volume-left-the-bar-after-eject");

    // The new mount point gives a new identity; waiting for the first one would look for an item
    // that no longer belongs to an attached volume.
    const std::string identity2 = identityOf(*run.mountPoint);
    if (!co_await awaitItem(run, identity2, true)) {
        report.skippedAsUnmeasured("br-refused-eject-says-why",
                                   "the re-mounted fixture volume did not re-appear on the bar");
        finish(run, report);
        co_return;
    }

    // The refused eject: a file on the volume held open across the drop.
    const std::string held = (*run.mountPoint / std::string(payloadName)).string();
    // Read access is enough, since the fixture's check goes by the path behind the descriptor and
    // not by its mode. With the file open an unforced detach answers "target is busy". O_CLOEXEC
    // keeps the descriptor from being passed on to a program this process starts.
    const int handle = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    (void)co_await dropOnTrash(run, identity2);
    std::optional<std::string> notice;
    const auto until = probe.executor->now() + deadline;
    for (;;) {
        // The notice is read before the deadline is tested, so there is at least one look and also
        // one after the last pause.
        notice = inspection::statusNotices(*run.bar).volumeEjectFailureNotice;
        if (notice || probe.executor->now() >= until) {
            break;
        }
        co_await probePause(*probe.executor, poll);
    }
    // The file is closed only after the wait: the eject may run on a later turn than the drop, and
    // closing earlier could let it succeed. A handle of -1 means the open failed and there is
    // nothing to close.
    if (handle >= 0) {
        ::close(handle);
    }
    const bool stillOnBar = rendered(*run.bar, identity2);
    report.criterion("br-refused-eject-says-why", notice && stillOnBar,
                     "notice=" + notice.value_or("nil") + " stillOnBar=" + truthText(stillOnBar));

    // Nothing of a volume in the stored files.
    driving::requestConfigurationWrite(*run.bar);
    // The refused eject has left the volume attached and its item on the bar, so this write
    // happens at a moment when volume data could end up in the files. The pause gives it time to
    // reach the disk before they are read.
    co_await probePause(*probe.executor, persistSettle);
    const bool inState = readText(BarStateStore::url()).find("volume:") != std::string::npos;
    const bool inConfig = readText(ConfigStore::url()).find("volume:") != std::string::npos;
    report.criterion("config-is-stateless", !inState && !inConfig,
                     "state.json contains it=" + truthText(inState) +
                         ", config.vorlanepreset contains it=" + truthText(inConfig));

    // The source's own setting hides the item and shows it again.
    const std::string key(VolumeSourceExtension::enabledConfigKey);
    // Both directions are tried on the same attached volume, so identity2 stays valid and only the
    // setting changes between the looks. Each write is followed by a refresh and a pause before
    // the bar is read, and the setting ends switched on.
    driving::writeSetting(*run.bar, builtin::volumes, key, "false");
    co_await refreshProbeBarUnlessDragging(run.bar);
    co_await probePause(*probe.executor, settingSettle);
    const bool hiddenWhenOff = !rendered(*run.bar, identity2);
    driving::writeSetting(*run.bar, builtin::volumes, key, "true");
    co_await refreshProbeBarUnlessDragging(run.bar);
    co_await probePause(*probe.executor, settingSettle);
    const bool shownAgain = rendered(*run.bar, identity2);
    report.criterion("configurable", hiddenWhenOff && shownAgain,
                     "hiddenWhenOff=" + truthText(hiddenWhenOff) +
                         " shownAgainWhenOn=" + truthText(shownAgain));
    // The volume is still attached here after the refused eject; finish detaches it by force.
    finish(run, report);
}

} // namespace volume_hold
} // namespace

MountCallScan scanForMountCalls(const std::filesystem::path& root,
                                const std::vector<std::string>& folders,
                                const std::vector<std::string>& patterns,
                                std::string_view ownFileStem) {
    MountCallScan scan;
    for (const auto& folder : folders) {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        // The error-code forms keep the walk from throwing: a folder that is missing or can't be
        // opened yields no files, and an error on the way ends the walk of that folder with the
        // files found so far.
        for (auto entry = std::filesystem::recursive_directory_iterator(root / folder, error);
             !error && entry != std::filesystem::recursive_directory_iterator();
             entry.increment(error)) {
            const auto& path = entry->path();
            const auto extension = path.extension();
            if ((extension == ".cpp" || extension == ".h") && path.stem() != ownFileStem &&
                entry->is_regular_file(error)) {
                files.push_back(path);
            }
        }
        // Directory order is unspecified; sorting makes the occurrences come out in the same order
        // on each run over the same files.
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            std::ifstream file(path, std::ios::binary);
            if (!file) {
                continue;
            }
            std::ostringstream text;
            text << file.rdbuf();
            const std::string body = text.str();
            // Counted only after the file was opened, so unreadable files don't make the scan look
            // larger than it was.
            ++scan.filesScanned;
            for (const auto& pattern : patterns) {
                // A plain text search, so a pattern inside a comment or a string counts too. Each
                // pattern is listed at most once per file: a file A.cpp with the first pattern
                // three times and the second once gives two entries, each "A.cpp:" and the
                // pattern.
                if (body.find(pattern) != std::string::npos) {
                    scan.occurrences.push_back(path.filename().string() + ":" + pattern);
                }
            }
        }
    }
    return scan;
}

std::string volumeHoldVerdictText(const std::vector<std::string>& failed,
                                  const std::vector<std::string>& unmeasured) {
    // Both lists are written even when empty: failures "a" and "b" with nothing unmeasured give
    // "failed=[a,b] unmeasured=[]".
    return "failed=[" + joinedTexts(failed, ",") + "] unmeasured=[" + joinedTexts(unmeasured, ",") +
           "]";
}

void runVolumeHoldProbe(const ProbeRun& run) {
    // Returns without waiting for the probe, whose verdict comes later through the report. drive
    // takes the run by value, so the coroutine keeps its own copy, but the executor that copy
    // points to has to outlive it.
    platform::spawn(*run.executor, &volume_hold::drive, run).detach();
}

} // namespace vorlane::probes
