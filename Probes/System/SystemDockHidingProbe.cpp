// The system dock hiding probe over the simulated dock, a scratch defaults suite of its own and
// the program's stores as the router isolated them.
#include "Probes/System/SystemDockHidingProbe.h"

#include "Hosting/Services/SystemDockHiding.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Storage/UserDefaults.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/System/SimulatedSystemDock.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

namespace vorlane::probes {

namespace {
namespace dock_hiding {

constexpr std::string_view tag = "SYSTEM-DOCK-HIDING";
constexpr std::string_view suiteName = "app.vorlane.probe.systemDockHiding";
constexpr std::array<std::string_view, 6> dockTokens{"vorlane.systemDock.hidingEngaged",
                                                     "vorlane.systemDock.recordedHiding",
                                                     "systemDock",
                                                     "com.apple.dock",
                                                     "autohide",
                                                     "hidingEngaged"};

constexpr std::string_view legB = "B-the-area-a-window-can-use-grows-by-what-the-dock-held";
constexpr std::string_view legC = "C-the-dock-is-the-same-running-process";
constexpr std::string_view legD = "D-the-whole-dock-domain-is-identical-after-on-and-off";
constexpr std::string_view legE = "E-the-persons-own-hiding-is-recorded-and-left-on";
constexpr std::string_view legF = "F-the-choice-leaves-the-state-the-persons-route-reaches";
constexpr std::string_view legG = "G-a-relaunch-keeps-the-choice-and-the-recorded-value";
constexpr std::string_view legH = "H-no-written-file-carries-the-choice-or-a-dock-value";
constexpr std::string_view legZ = "Z-the-probe-restores-what-it-found";

struct DockRun {
    std::shared_ptr<SimulatedSystemDock> dock;
    std::shared_ptr<platform::JsonFileUserDefaultsSuites> suites;
    SystemDockHidingReading found = SystemDockHidingReading::absent();
    std::string baseline;
};

SystemDockHiding service(const DockRun& run) {
    return SystemDockHiding(run.suites->suite(suiteName), run.dock);
}

std::string tokenOf(const std::optional<SystemDockHidingReading>& reading) {
    return reading ? std::string(reading->token()) : std::string("nil");
}

std::string rectText(const std::optional<platform::Rect>& rect) {
    if (!rect) {
        return "nil";
    }
    std::ostringstream text;
    text << "(" << rect->origin.x << ", " << rect->origin.y << ", " << rect->size.width << ", "
         << rect->size.height << ")";
    return text.str();
}

std::optional<std::string> fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Puts the found reading back on the dock directly, as the person's own settings would.
void restoreFound(const DockRun& run) {
    run.dock->setHidingEnabled(run.found.isPresent() && run.found.autoHides());
    if (!run.found.isPresent()) {
        run.dock->eraseHidingPreference();
    }
}

std::vector<std::string> hitsIn(std::string_view name, const std::string& text) {
    std::vector<std::string> hits;
    for (const auto token : dockTokens) {
        if (text.find(token) != std::string::npos) {
            hits.push_back(std::string(name) + " carries " + std::string(token));
        }
    }
    return hits;
}

// The simulated dock's process is a number of the simulator's that nothing the choice reaches
// can restart, so its staying the same would measure nothing.
void legCSameProcess(ProbeReport& report, const DockRun& run, std::int32_t pidAtStart) {
    report.unmeasured(legC, "the simulated dock's process is the simulator's number, which "
                            "nothing the choice reaches can restart; dockPID before=" +
                                std::to_string(pidAtStart) +
                                " now=" + std::to_string(run.dock->pid()));
}

void legDIdentical(ProbeReport& report, const DockRun& run) {
    service(run).setEngaged(false);
    const auto after = run.dock->exportDomain();
    if (!after) {
        report.criterion(legD, false, "could not re-export the domain, so the restore is unproven");
        return;
    }
    report.criterion(legD, *after == run.baseline,
                     *after == run.baseline
                         ? "the whole domain is identical after the choice went on and off (" +
                               std::to_string(run.baseline.size()) + "B, byte for byte)"
                         : "the domain differs after the restore. " +
                               dockDomainDifference(run.baseline, *after));
}

void legEPersonsHiding(ProbeReport& report, const DockRun& run) {
    if (!run.dock->setHidingEnabled(true)) {
        report.criterion(legE, false, "could not set up the already-hiding precondition");
        return;
    }
    auto hiding = service(run);
    hiding.setEngaged(true);
    const auto recorded = hiding.recordedReading();
    hiding.setEngaged(false);
    const auto after = run.dock->reading();
    const bool held = tokenOf(recorded) == "on" && after.token() == "on";
    report.criterion(legE, held,
                     "precondition=hiding recorded=" + tokenOf(recorded) +
                         " readingAfterOffAgain=" + std::string(after.token()));
    restoreFound(run);
}

void legGRelaunch(ProbeReport& report, const DockRun& run) {
    auto first = service(run);
    if (!first.setEngaged(true)) {
        report.criterion(legG, false, "could not turn the choice on");
        return;
    }
    const auto recordedFirst = first.recordedReading();
    auto fresh = service(run);
    fresh.reapplyIfEngaged();
    const auto recordedAfter = fresh.recordedReading();
    const bool engaged = fresh.isEngaged();
    report.criterion(legG,
                     recordedFirst && recordedAfter && *recordedFirst == *recordedAfter && engaged,
                     "engagedAfterFreshInstance=" + truthText(engaged) +
                         " recordedFirst=" + tokenOf(recordedFirst) +
                         " recordedAfterReapply=" + tokenOf(recordedAfter));
    fresh.setEngaged(false);
}

// While the choice is on, the configuration goes through the program's own write and both of its
// stored files are searched; the suite's own file, which must carry the choice, shows the search
// finds what is there.
void legHNoWrittenFile(ProbeReport& report, const DockRun& run) {
    auto hiding = service(run);
    if (!hiding.setEngaged(true)) {
        report.criterion(legH, false, "could not turn the choice on before the write");
        return;
    }
    const auto url = ConfigStore::url();
    const auto bytes = ConfigStore::read(url);
    std::optional<std::vector<std::uint8_t>> back;
    if (!bytes) {
        report.criterion(legH, false, "no configuration to write, so nothing could be read back");
    } else if (!ConfigStore::write(*bytes, url)) {
        report.criterion(legH, false,
                         "the configuration write failed, so nothing could be read back");
    } else if (!(back = ConfigStore::read(url))) {
        report.criterion(legH, false, "the written configuration could not be read back");
    } else {
        std::vector<std::string> hits;
        int files = 1;
        const auto configHits =
            hitsIn("config.vorlanepreset", std::string(back->begin(), back->end()));
        hits.insert(hits.end(), configHits.begin(), configHits.end());
        if (const auto state = fileText(BarStateStore::url())) {
            ++files;
            const auto stateHits = hitsIn("state.json", *state);
            hits.insert(hits.end(), stateHits.begin(), stateHits.end());
        }
        const auto suite = fileText(run.suites->folder() / (std::string(suiteName) + ".json"));
        const bool controlFound = suite && !hitsIn("the suite", *suite).empty() &&
                                  suite->find(SystemDockHiding::engagedKey) != std::string::npos;
        report.criterion(legH, hits.empty() && controlFound,
                         "checked " + std::to_string(files) + " file(s) against " +
                             std::to_string(dockTokens.size()) +
                             " tokens while the choice was on, "
                             "hits=" +
                             quotedTexts(hits) +
                             " suiteFileCarriesTheChoice=" + truthText(controlFound));
    }
    hiding.setEngaged(false);
}

void legZRestore(ProbeReport& report, DockRun& run) {
    restoreFound(run);
    run.suites->removeSuite(suiteName);
    const auto after = run.dock->exportDomain();
    const bool restored = after && *after == run.baseline;
    report.criterion(legZ, restored,
                     restored ? "RESTORE VERIFIED, the whole domain is byte for byte what this "
                                "run found (" +
                                    std::to_string(run.baseline.size()) + "B)"
                              : "RESTORE NOT VERIFIED. " +
                                    dockDomainDifference(run.baseline, after.value_or("")));
}

void drive(const ProbeRun& probe) {
    ProbeReport report(probe.output);
    if (probe.launch.variable("VORLANE_DESKTOP") != std::optional<std::string>("simulated")) {
        report.finishUnmeasured(tag, "this desktop has no system dock to hide: nothing was read "
                                     "or written");
        return;
    }
    const auto scratch = makeProbeScratch("vorlane-system-dock-");
    if (!scratch.folder) {
        report.finishUnmeasured(tag, scratch.failure);
        return;
    }
    DockRun run;
    run.dock = std::make_shared<SimulatedSystemDock>(*scratch.folder / "dock-preferences");
    run.suites =
        std::make_shared<platform::JsonFileUserDefaultsSuites>(*scratch.folder / "defaults");
    const auto cleanUp = [&] {
        std::error_code ignored;
        std::filesystem::remove_all(*scratch.folder, ignored);
    };
    const auto baseline = run.dock->install() ? run.dock->exportDomain() : std::nullopt;
    if (!baseline) {
        cleanUp();
        report.endWith("FAIL " + std::string(tag) +
                           " could not export the system dock's preferences, no leg ran and "
                           "nothing was changed",
                       1);
        return;
    }
    run.baseline = *baseline;
    run.found = run.dock->reading();
    const auto pidAtStart = run.dock->pid();
    report.precondition("A-domain-captured",
                        std::to_string(run.baseline.size()) +
                            "B foundReading=" + std::string(run.found.token()) +
                            " dockPID=" + std::to_string(pidAtStart) +
                            " dockRect=" + rectText(run.dock->occupiedRect()));

    // Leg B turns the choice on; leg D turns it off.
    if (!service(run).setEngaged(true)) {
        report.criterion(legB, false, "the choice could not be turned on at all");
    } else {
        report.unmeasured(legB, "the simulated dock gives its strip back by its own script, so "
                                "the area measured would be the simulator's, not a window "
                                "manager's; readingNow=" +
                                    tokenOf(run.dock->reading()));
    }
    legCSameProcess(report, run, pidAtStart);
    legDIdentical(report, run);
    legEPersonsHiding(report, run);
    report.unmeasured(legF, "the person's own route on the simulated dock is the simulator's own "
                            "write, the same one the choice makes, so comparing the two states "
                            "measures nothing");
    legGRelaunch(report, run);
    legHNoWrittenFile(report, run);
    legZRestore(report, run);
    cleanUp();
    if (!report.passed()) {
        report.endWith("FAIL " + std::string(tag) + " failed: " + joinedTexts(report.failures()),
                       1);
        return;
    }
    report.endWith("OK " + std::string(tag) +
                       " every leg this run could drive passed and the dock's domain is "
                       "byte-identical, unmeasured: " +
                       joinedTexts(report.unmeasuredCriteria()),
                   0);
}

} // namespace dock_hiding
} // namespace

std::string dockDomainDifference(const std::string& before, const std::string& after) {
    const auto split = [](const std::string& text) {
        std::vector<std::string> lines{""};
        for (const char c : text) {
            if (c == '\n') {
                lines.emplace_back();
            } else {
                lines.back() += c;
            }
        }
        return lines;
    };
    const auto a = split(before);
    const auto b = split(after);
    std::vector<std::string> entries;
    for (std::size_t index = 0; index < std::max(a.size(), b.size()) && entries.size() < 6;
         ++index) {
        const std::string left = index < a.size() ? a[index] : "<absent>";
        const std::string right = index < b.size() ? b[index] : "<absent>";
        if (left != right) {
            entries.push_back("line " + std::to_string(index) + ": before=" + left +
                              " after=" + right);
        }
    }
    if (entries.empty()) {
        return "lengths " + std::to_string(before.size()) + " vs " + std::to_string(after.size()) +
               ", no line differed";
    }
    return joinedTexts(entries, " | ");
}

void runSystemDockHidingProbe(const ProbeRun& run) {
    dock_hiding::drive(run);
}

} // namespace vorlane::probes
