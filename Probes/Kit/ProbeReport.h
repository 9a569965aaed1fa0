// How every probe reports: one line per criterion while it runs, one final verdict line, and the
// process's exit status (0 passed, 1 failed, 2 refused or nothing measured). The lists of failed,
// skipped and unmeasured criteria live in the report, so the final verdict can tell a probe that
// measured nothing from one that passed.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// Where a probe's lines go and how its process ends. The program's own output ends the process
// at once (the final line is the last line written, and no late work of the probe or the bar
// runs after its verdict); tests record the status instead, so there the finishing calls return.
struct ProbeOutput {
    std::ostream* out = nullptr;
    std::function<void(int status)> endProcess;
    // Force-terminates one process that a probe started; whether it was running. The program's
    // own refuses every identifier that would signal more than one process, or this one. The
    // finish calls it only for a process that still runs as the probe launched it.
    std::function<bool(std::int32_t pid)> forceTerminate;
    // Sets the store redirections of a fixture bar back to what they were before it
    // (clearProbeStoreOverrides).
    std::function<void()> restoreStores;

    // Standard output, ending the process with _Exit after flushing it; the live process ender;
    // the program's store redirections.
    static ProbeOutput process();
};

// Whether a force-termination may target `pid`: one process other than `ownPid`. 0 and negative
// identifiers name process groups or every process, and 1 is the system's first process.
bool namesOneOtherProcess(std::int32_t pid, std::int32_t ownPid);

// The texts in their order, `separator` between each two (criterion names: ", ").
std::string joinedTexts(const std::vector<std::string>& texts, std::string_view separator = ", ");
// The texts as a list in a detail: "[", each in double quotes, ", " between, "]".
std::string quotedTexts(const std::vector<std::string>& texts);
// "true" or "false", as details and evidence spell a reading.
std::string truthText(bool value);
// The process identifiers in their order, ", " between each two.
std::string pidListText(const std::vector<std::int32_t>& pids);

// The planted fault of the reporting itself: the UNMEASURED finish prints a pass instead.
inline constexpr std::string_view claimsPassFault = "probe-report-claims-pass";

class ProbeReport {
public:
    explicit ProbeReport(ProbeOutput output);

    // "PROBE <criterion>: OK" or ": FAIL", then " (<detail>)" when the detail is not empty; a
    // failed criterion joins the failures (twice when reported twice).
    void criterion(std::string_view criterion, bool passed, std::string_view detail = {});
    // "PROBE PRECONDITION <name>: held", then " (<detail>)" when the detail is not empty: what a
    // probe needed before it could measure (a helper spawned, a row found, a file decoded), which
    // is not a criterion and never counts as one measured. When it does not hold the probe ends
    // or reports as it would without it; there is no failed form.
    void precondition(std::string_view name, std::string_view detail = {});
    // A failure without a line of its own, for a whole group of criteria that cannot be
    // measured; it fails the probe like a reported one.
    void recordFailure(std::string_view criterion);
    // The same line, and the evidence entry "<criterion>=true|false" with " (<detail>)".
    void criterionWithEvidence(std::string_view criterion, bool passed,
                               std::string_view detail = {});
    // "PROBE <criterion>: SKIP (<reason>)", the parentheses even for an empty reason; the name
    // joins the skipped list, or the unmeasured one for probes that keep skips there.
    void skipped(std::string_view criterion, std::string_view reason);
    void skippedAsUnmeasured(std::string_view criterion, std::string_view reason);
    // "PROBE <criterion>: UNMEASURED (<reason>)"; the name joins the unmeasured list, bare or
    // (the second form) as "<criterion>[<reason>]".
    void unmeasured(std::string_view criterion, std::string_view reason);
    void unmeasuredWithReason(std::string_view criterion, std::string_view reason);

    // A line of its own ("PROBE FACT ...", progress), escaped like every detail.
    void fact(std::string_view line);
    // "PROBE <criterion>: SHORT (<detail>)", the parentheses even for an empty detail: a
    // criterion that fell short without failing the probe. "<criterion>: <detail>" joins the
    // shortfalls; neither the failures nor the status change.
    void shortfall(std::string_view criterion, std::string_view detail);

    const std::vector<std::string>& failures() const { return failures_; }
    const std::vector<std::string>& skippedCriteria() const { return skipped_; }
    const std::vector<std::string>& unmeasuredCriteria() const { return unmeasured_; }
    const std::vector<std::string>& evidence() const { return evidence_; }
    const std::vector<std::string>& shortfalls() const { return shortfalls_; }
    // Whether any criterion was reported OK or FAIL.
    bool measuredAnything() const { return measured_ > 0; }
    // No failure so far (skipped and unmeasured criteria never fail a probe).
    bool passed() const { return failures_.empty(); }
    // "every criterion held", or "failed: " and the failures joined by ", ".
    std::string verdictDetail() const;

    // The finish operations: the clean-up of each, in order, then the final line and the end of
    // the process. A fixture bar is always stopped before its stores are restored, so no late
    // save can land outside the scratch root. A probe that would pass but measured nothing ends
    // with its UNMEASURED line and status 2 instead of OK.
    void finishStoppingController(std::string_view tag, bool passed, std::string_view detail,
                                  const std::function<void()>& stopController);
    void finishStoppingControllerOnly(std::string_view tag, bool passed, std::string_view detail,
                                      const std::function<void()>& stopController);
    void finishReleasingGrowthReserve(std::string_view tag, bool passed, std::string_view detail,
                                      const std::function<void()>& releaseGrowthReserve,
                                      const std::function<void()>& stopController);
    // Force-terminates each process of the list that `stillLaunched` answers still runs as the
    // probe launched it (a process identifier the system handed on to another program after the
    // probe's instance ended is left alone), then restores the stores.
    void finishTerminatingProcesses(std::string_view tag, bool passed, std::string_view detail,
                                    const std::vector<std::int32_t>& pids,
                                    const std::function<bool(std::int32_t pid)>& stillLaunched);
    void finishAfterCleanup(std::string_view tag, bool passed, std::string_view detail,
                            const std::function<void()>& cleanup);
    // A probe that cannot stage its fixtures: its clean-up, then "FAIL <tag> <detail>", status 1.
    void failEarly(std::string_view tag, std::string_view detail,
                   const std::function<void()>& cleanup = {});
    // "UNMEASURED <tag> unmeasured=<the unmeasured criteria joined by ",", or every-leg>
    // reason=<reason>", status 2.
    void finishUnmeasured(std::string_view tag, std::string_view reason);
    // The refusal of a probe whose every reading needs the real screen, when the on-screen
    // allowance is off: the UNMEASURED line with the hint to allow it, status 2.
    void refuseOffscreen(std::string_view tag, std::string_view reason);
    // A final line of the probe's own form (its spaced name and "PROBE: OK", for instance),
    // with its status.
    void endWith(std::string_view line, int status);

private:
    void print(const std::string& line);
    void printCriterion(std::string_view criterion, std::string_view verdict,
                        std::string_view detail, bool parenthesesAlways);
    void conclude(std::string_view tag, bool passed, std::string_view detail);

    ProbeOutput output_;
    std::vector<std::string> failures_;
    std::vector<std::string> skipped_;
    std::vector<std::string> unmeasured_;
    std::vector<std::string> evidence_;
    std::vector<std::string> shortfalls_;
    int measured_ = 0;
};

} // namespace vorlane::probes
