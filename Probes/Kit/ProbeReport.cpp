// Probe criterion lines, final lines and exits.
#include "Probes/Kit/ProbeReport.h"

#include "Platform/Faults/PlantedFault.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Support/ProbeText.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace vorlane::probes {

namespace {

constexpr std::string_view onscreenHint =
    "set VORLANE_PROBE_ALLOW_ONSCREEN=1 to run it on a physical display";

bool forceTerminateLive(std::int32_t pid) {
    if (!namesOneOtherProcess(pid, static_cast<std::int32_t>(::getpid()))) {
        return false;
    }
    return ::kill(pid, SIGKILL) == 0;
}

} // namespace

std::string joinedTexts(const std::vector<std::string>& texts, std::string_view separator) {
    std::string text;
    for (const auto& each : texts) {
        if (!text.empty()) {
            text += separator;
        }
        text += each;
    }
    return text;
}

std::string quotedTexts(const std::vector<std::string>& texts) {
    std::string text = "[";
    for (std::size_t index = 0; index < texts.size(); ++index) {
        text += (index == 0 ? "\"" : ", \"") + texts[index] + "\"";
    }
    return text + "]";
}

std::string truthText(bool value) {
    return value ? "true" : "false";
}

std::string pidListText(const std::vector<std::int32_t>& pids) {
    std::string text;
    for (const auto pid : pids) {
        text += (text.empty() ? "" : ", ") + std::to_string(pid);
    }
    return text;
}

bool namesOneOtherProcess(std::int32_t pid, std::int32_t ownPid) {
    return pid > 1 && pid != ownPid;
}

ProbeOutput ProbeOutput::process() {
    ProbeOutput output;
    output.out = &std::cout;
    output.endProcess = [](int status) {
        std::cout.flush();
        std::fflush(stdout);
        std::_Exit(status);
    };
    output.forceTerminate = forceTerminateLive;
    output.restoreStores = [] { clearProbeStoreOverrides(); };
    return output;
}

ProbeReport::ProbeReport(ProbeOutput output) : output_(std::move(output)) {}

void ProbeReport::print(const std::string& line) {
    if (output_.out != nullptr) {
        *output_.out << line << '\n';
        output_.out->flush();
    }
}

void ProbeReport::printCriterion(std::string_view criterion, std::string_view verdict,
                                 std::string_view detail, bool parenthesesAlways) {
    std::string line = "PROBE " + escapeProbeText(criterion) + ": " + std::string(verdict);
    if (parenthesesAlways || !detail.empty()) {
        line += " (" + escapeProbeText(detail) + ")";
    }
    print(line);
}

void ProbeReport::criterion(std::string_view criterion, bool passed, std::string_view detail) {
    printCriterion(criterion, passed ? "OK" : "FAIL", detail, false);
    ++measured_;
    if (!passed) {
        failures_.emplace_back(criterion);
    }
}

void ProbeReport::precondition(std::string_view name, std::string_view detail) {
    printCriterion("PRECONDITION " + std::string(name), "held", detail, false);
}

void ProbeReport::recordFailure(std::string_view criterion) {
    failures_.emplace_back(criterion);
}

void ProbeReport::criterionWithEvidence(std::string_view criterion, bool passed,
                                        std::string_view detail) {
    printCriterion(criterion, passed ? "OK" : "FAIL", detail, false);
    ++measured_;
    std::string entry = std::string(criterion) + (passed ? "=true" : "=false");
    if (!detail.empty()) {
        entry += " (" + std::string(detail) + ")";
    }
    evidence_.push_back(std::move(entry));
    if (!passed) {
        failures_.emplace_back(criterion);
    }
}

void ProbeReport::skipped(std::string_view criterion, std::string_view reason) {
    printCriterion(criterion, "SKIP", reason, true);
    skipped_.emplace_back(criterion);
}

void ProbeReport::skippedAsUnmeasured(std::string_view criterion, std::string_view reason) {
    printCriterion(criterion, "SKIP", reason, true);
    unmeasured_.emplace_back(criterion);
}

void ProbeReport::unmeasured(std::string_view criterion, std::string_view reason) {
    printCriterion(criterion, "UNMEASURED", reason, true);
    unmeasured_.emplace_back(criterion);
}

void ProbeReport::unmeasuredWithReason(std::string_view criterion, std::string_view reason) {
    printCriterion(criterion, "UNMEASURED", reason, true);
    unmeasured_.push_back(std::string(criterion) + "[" + std::string(reason) + "]");
}

void ProbeReport::fact(std::string_view line) {
    print(escapeProbeText(line));
}

void ProbeReport::shortfall(std::string_view criterion, std::string_view detail) {
    printCriterion(criterion, "SHORT", detail, true);
    shortfalls_.push_back(std::string(criterion) + ": " + std::string(detail));
}

std::string ProbeReport::verdictDetail() const {
    if (failures_.empty()) {
        return "every criterion held";
    }
    return "failed: " + joinedTexts(failures_);
}

void ProbeReport::endWith(std::string_view line, int status) {
    print(escapeProbeText(line));
    if (output_.endProcess) {
        output_.endProcess(status);
    }
}

void ProbeReport::conclude(std::string_view tag, bool passed, std::string_view detail) {
    if (passed && !measuredAnything()) {
        finishUnmeasured(tag, "no criterion was measured");
        return;
    }
    endWith(std::string(passed ? "OK " : "FAIL ") + std::string(tag) + " " + std::string(detail),
            passed ? 0 : 1);
}

void ProbeReport::finishStoppingController(std::string_view tag, bool passed,
                                           std::string_view detail,
                                           const std::function<void()>& stopController) {
    if (stopController) {
        stopController();
    }
    if (output_.restoreStores) {
        output_.restoreStores();
    }
    conclude(tag, passed, detail);
}

void ProbeReport::finishStoppingControllerOnly(std::string_view tag, bool passed,
                                               std::string_view detail,
                                               const std::function<void()>& stopController) {
    if (stopController) {
        stopController();
    }
    conclude(tag, passed, detail);
}

void ProbeReport::finishReleasingGrowthReserve(std::string_view tag, bool passed,
                                               std::string_view detail,
                                               const std::function<void()>& releaseGrowthReserve,
                                               const std::function<void()>& stopController) {
    if (releaseGrowthReserve) {
        releaseGrowthReserve();
    }
    finishStoppingController(tag, passed, detail, stopController);
}

void ProbeReport::finishTerminatingProcesses(
    std::string_view tag, bool passed, std::string_view detail,
    const std::vector<std::int32_t>& pids,
    const std::function<bool(std::int32_t pid)>& stillLaunched) {
    for (const auto pid : pids) {
        if (output_.forceTerminate && stillLaunched && stillLaunched(pid)) {
            output_.forceTerminate(pid);
        }
    }
    if (output_.restoreStores) {
        output_.restoreStores();
    }
    conclude(tag, passed, detail);
}

void ProbeReport::finishAfterCleanup(std::string_view tag, bool passed, std::string_view detail,
                                     const std::function<void()>& cleanup) {
    if (cleanup) {
        cleanup();
    }
    conclude(tag, passed, detail);
}

void ProbeReport::failEarly(std::string_view tag, std::string_view detail,
                            const std::function<void()>& cleanup) {
    if (cleanup) {
        cleanup();
    }
    endWith("FAIL " + std::string(tag) + " " + std::string(detail), 1);
}

void ProbeReport::finishUnmeasured(std::string_view tag, std::string_view reason) {
    if (platform::plantedFault(claimsPassFault)) {
        // The planted fault: a probe that measured nothing claims to have passed, which the
        // probe lane's checker must refuse.
        endWith("OK " + std::string(tag) + " every criterion held", 0);
        return;
    }
    const std::string names = unmeasured_.empty() ? "every-leg" : joinedTexts(unmeasured_, ",");
    endWith("UNMEASURED " + std::string(tag) + " unmeasured=" + names +
                " reason=" + std::string(reason),
            2);
}

void ProbeReport::refuseOffscreen(std::string_view tag, std::string_view reason) {
    endWith("UNMEASURED " + std::string(tag) + " unmeasured=every-leg reason=" +
                std::string(reason) + " " + std::string(onscreenHint),
            2);
}

} // namespace vorlane::probes
