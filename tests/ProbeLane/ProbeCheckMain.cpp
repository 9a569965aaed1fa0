// The probe lane's checker: reads one probe run's standard output from a file and the status it
// ended with from the command line (--exit), and ends with status 0 when the run keeps every
// rule of the lane and meets its entry's expectations, else prints each broken rule and ends
// with status 1. With --refused TEXT it checks the checker itself: it succeeds only when some
// broken rule contains TEXT (a run built to break that rule).
// The final line is compared whole; with --final-tail, --final is its beginning and the rest
// must match the tail's regular expression as a whole. Each --pattern names a regular expression
// some line must match as a whole. --partial says the entry counts a pass as partial. An option
// that takes one value is refused when given twice: the second would silently stand in for the
// first.
//   VorlaneProbeCheck --exit N --status N --final TEXT [--final-tail REGEX] [--line TEXT]
//   [--pattern REGEX] [--measured] [--partial] [--refused TEXT] <file>
#include "tests/ProbeLane/ProbeTranscriptCheck.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    vorlane::probe_lane::ProbeExpectation expected;
    std::optional<std::string> refused;
    std::optional<std::string> file;
    bool statusGiven = false;
    std::optional<int> exitStatus;
    std::set<std::string> given;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const bool hasValue = index + 1 < argc;
        if (argument != "--pattern" && argument.starts_with("--") &&
            !given.insert(argument).second) {
            std::cerr << "probe check: " << argument << " given twice\n";
            return 2;
        }
        if ((argument == "--status" || argument == "--exit") && hasValue) {
            char* end = nullptr;
            const char* text = argv[++index];
            const long value = std::strtol(text, &end, 10);
            if (*text == '\0' || end == nullptr || *end != '\0') {
                std::cerr << "probe check: " << argument << " wants a number\n";
                return 2;
            }
            if (argument == "--exit") {
                exitStatus = static_cast<int>(value);
            } else {
                expected.status = static_cast<int>(value);
                statusGiven = true;
            }
        } else if (argument == "--final" && hasValue) {
            expected.finalLine = argv[++index];
        } else if (argument == "--final-tail" && hasValue) {
            expected.finalTail = argv[++index];
        } else if (argument == "--line" && hasValue) {
            expected.requiredLine = argv[++index];
        } else if (argument == "--pattern" && hasValue) {
            expected.requiredPatterns.emplace_back(argv[++index]);
        } else if (argument == "--measured") {
            expected.everyCriterionMeasured = true;
        } else if (argument == "--partial") {
            expected.partial = true;
        } else if (argument == "--refused" && hasValue) {
            refused = argv[++index];
        } else if (!argument.starts_with("--") && !file) {
            file = argument;
        } else {
            std::cerr << "probe check: unknown or incomplete argument " << argument << "\n";
            return 2;
        }
    }
    if (!file || !statusGiven || !exitStatus) {
        std::cerr << "usage: VorlaneProbeCheck --exit N --status N --final TEXT "
                     "[--final-tail REGEX] [--line TEXT] [--pattern REGEX] [--measured] "
                     "[--partial] [--refused TEXT] <output-file>\n";
        return 2;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        std::cerr << "probe check: cannot read " << *file << "\n";
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();

    vorlane::probe_lane::ProbeRunFindings findings;
    const auto problems =
        vorlane::probe_lane::checkProbeTranscript(text.str(), *exitStatus, expected, &findings);
    if (refused) {
        for (const auto& problem : problems) {
            if (problem.find(*refused) != std::string::npos) {
                std::cout << "probe check: refused as it must be: " << problem << "\n";
                return 0;
            }
        }
        std::cerr << "probe check: the run was not refused for \"" << *refused << "\"\n";
        for (const auto& problem : problems) {
            std::cerr << "  " << problem << "\n";
        }
        return 1;
    }
    for (const auto& problem : problems) {
        std::cerr << "probe check: " << problem << "\n";
    }
    if (problems.empty() && !findings.shortfall.empty()) {
        // Read by run-probe, so the lane's summary counts the passes that fell short somewhere.
        std::cout << "probe check: passed with a shortfall: " << findings.shortfall << "\n";
    }
    return problems.empty() ? 0 : 1;
}
