#include "tests/ProbeLane/ProbeTranscriptCheck.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vorlane::probe_lane {
namespace {

std::vector<std::string> linesOf(std::string_view output) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        const auto end = output.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(output.substr(start));
            break;
        }
        lines.emplace_back(output.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

enum class FinalVerdict { none, passed, failed, unmeasured };

FinalVerdict finalVerdictOf(std::string_view line) {
    if (line.starts_with("OK ")) {
        return FinalVerdict::passed;
    }
    if (line.starts_with("FAIL ")) {
        return FinalVerdict::failed;
    }
    if (line.starts_with("UNMEASURED ")) {
        return FinalVerdict::unmeasured;
    }
    // The menu verification pass's own verdict.
    if (line == "VERIFY OK") {
        return FinalVerdict::passed;
    }
    if (line == "VERIFY FAIL") {
        return FinalVerdict::failed;
    }
    // The store grant diagnostics' verdict.
    if (line.starts_with("VERDICT: GRANTED (")) {
        return FinalVerdict::passed;
    }
    if (line.starts_with("VERDICT: DENIED (")) {
        return FinalVerdict::failed;
    }
    if (line.starts_with("VERDICT: UNMEASURED (")) {
        return FinalVerdict::unmeasured;
    }
    // A probe's own form: its spaced upper-case name, then "PROBE: OK" or "PROBE: FAIL".
    if (!line.starts_with("PROBE ")) {
        const auto at = line.find(" PROBE: ");
        if (at != std::string_view::npos && at > 0) {
            const auto verdict = line.substr(at + 8);
            if (verdict.starts_with("OK")) {
                return FinalVerdict::passed;
            }
            if (verdict.starts_with("FAIL")) {
                return FinalVerdict::failed;
            }
        }
    }
    return FinalVerdict::none;
}

int statusOf(FinalVerdict verdict) {
    switch (verdict) {
    case FinalVerdict::passed:
        return 0;
    case FinalVerdict::failed:
        return 1;
    case FinalVerdict::unmeasured:
    case FinalVerdict::none:
        break;
    }
    return 2;
}

struct CriterionLine {
    bool wellFormed = false;
    std::string verdict;
};

// "PROBE <criterion>: <verdict>", then nothing or " (<detail>)".
CriterionLine criterionOf(std::string_view line) {
    auto rest = line.substr(6);
    const auto colon = rest.find(": ");
    if (colon == std::string_view::npos || colon == 0) {
        return {};
    }
    rest = rest.substr(colon + 2);
    const auto space = rest.find(' ');
    const auto word = upper(rest.substr(0, space));
    // YES and NO state what a run could stage (information, never a criterion).
    static constexpr std::array<std::string_view, 7> verdicts{"OK",    "FAIL", "SKIP", "UNMEASURED",
                                                              "SHORT", "YES",  "NO"};
    if (std::find(verdicts.begin(), verdicts.end(), word) == verdicts.end()) {
        return {};
    }
    if (space != std::string_view::npos) {
        const auto detail = rest.substr(space);
        if (!detail.starts_with(" (") || !detail.ends_with(")")) {
            return {};
        }
    }
    return {true, word};
}

// "PROBE <TAG> FAILURES: <names>": the names of the criteria a probe already reported FAIL,
// repeated before its FAIL line; it measures nothing of its own.
bool isFailureSummary(std::string_view line) {
    const auto rest = line.substr(6);
    const auto at = rest.find(" FAILURES: ");
    return at != std::string_view::npos && at > 0 &&
           rest.substr(0, at).find(' ') == std::string_view::npos;
}

bool holdsControlCharacter(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7f;
    });
}

} // namespace

std::vector<std::string> checkProbeTranscript(std::string_view output, int status,
                                              const ProbeExpectation& expected) {
    std::vector<std::string> problems;
    const auto lines = linesOf(output);
    if (lines.empty()) {
        problems.emplace_back("the probe wrote nothing");
        return problems;
    }
    if (!output.ends_with('\n')) {
        problems.emplace_back("the last line does not end with a line feed");
    }

    std::size_t finals = 0;
    bool measured = false;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const auto& line = lines[index];
        const auto number = std::to_string(index + 1);
        if (holdsControlCharacter(line)) {
            problems.push_back("line " + number + " holds a control character");
        }
        if (finalVerdictOf(line) != FinalVerdict::none) {
            ++finals;
            if (index + 1 != lines.size()) {
                problems.push_back("line " + number +
                                   " is a final line but is not the last: " + line);
            }
            continue;
        }
        if (!line.starts_with("PROBE ") || line.starts_with("PROBE FACT ")) {
            // The verification pass reports each check as "<check>: true" or ": false".
            // A store grant diagnostic measured when it read the store's bytes.
            if (lines.back().starts_with("VERDICT: ") && line.starts_with("bytes=")) {
                measured = true;
            }
            if (lines.back().starts_with("VERIFY ") &&
                (line.find(": true") != std::string::npos ||
                 line.find(": false") != std::string::npos)) {
                measured = true;
            }
            continue;
        }
        if (isFailureSummary(line)) {
            continue;
        }
        const auto criterion = criterionOf(line);
        if (!criterion.wellFormed) {
            problems.push_back("line " + number + " has no verdict word: " + line);
        } else if (criterion.verdict == "OK" || criterion.verdict == "FAIL") {
            measured = true;
        }
    }

    const auto& last = lines.back();
    const auto verdict = finalVerdictOf(last);
    if (verdict == FinalVerdict::none) {
        problems.push_back("the last line is not a final line: " + last);
    } else if (statusOf(verdict) != status) {
        problems.push_back("the final line says one verdict and the status (" +
                           std::to_string(status) + ") another: " + last);
    }
    if (finals > 1) {
        problems.push_back(std::to_string(finals) + " final lines were written");
    }
    if (verdict == FinalVerdict::passed && !measured) {
        problems.emplace_back("the probe passed with nothing measured: no criterion was "
                              "reported OK or FAIL");
    }
    if (status != expected.status) {
        problems.push_back("the status was " + std::to_string(status) + ", not " +
                           std::to_string(expected.status));
    }
    if (!last.starts_with(expected.finalLine)) {
        problems.push_back("the final line does not begin \"" + expected.finalLine + "\": " + last);
    }
    if (expected.requiredLine &&
        std::find(lines.begin(), lines.end(), *expected.requiredLine) == lines.end()) {
        problems.push_back("no line reads \"" + *expected.requiredLine + "\"");
    }
    return problems;
}

} // namespace vorlane::probe_lane
