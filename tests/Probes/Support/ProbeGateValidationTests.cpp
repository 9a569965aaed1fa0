// The gate refusal: which launches it refuses, and its text line by line.
#include "Probes/Support/ProbeGateValidation.h"
#include "Probes/Support/ProbeRunner.h"
#include "Probes/Support/ProbeText.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

constexpr const char* opening =
    "Vorlane refused to launch: a probe gate names no frame any probe runs.";
constexpr const char* closing =
    "Launching normally would draw a real bar beside your own, so the process stops here.";

std::string refusal(const std::vector<std::string>& lines) {
    std::string text = opening;
    for (const auto& line : lines) {
        text += "\n" + line;
    }
    return text + "\n" + closing;
}

const std::vector<ProbeGateDeclaration> gates = {
    {"VORLANE_PROBE_DRAG", {"REORDER-1", "JOIN-1"}},
    {"VORLANE_PROBE_APPROACH", {"CREATE-SIDE-1"}},
    {"VORLANE_PROBE_DRAG", {"CREATE-ABORT", "JOIN-1"}},
    {"VORLANE_PROBE_EMPTY", {}},
    {"VORLANE_PROBE_BLANK_OK", {""}},
};

TEST(ProbeGateValidation, LaunchesEveryFrameAllowsPass) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
    };
    for (const auto& c : std::vector<Case>{
             {"empty environment", {}},
             {"no declared variable", {{"HOME", "/home/u"}, {"VORLANE_PROBE_OTHER", "x"}}},
             {"first list", {{"VORLANE_PROBE_DRAG", "JOIN-1"}}},
             {"second list of the same variable", {{"VORLANE_PROBE_DRAG", "CREATE-ABORT"}}},
             {"empty string where it is accepted", {{"VORLANE_PROBE_BLANK_OK", ""}}},
             {"two accepted",
              {{"VORLANE_PROBE_DRAG", "REORDER-1"}, {"VORLANE_PROBE_APPROACH", "CREATE-SIDE-1"}}},
         }) {
        EXPECT_EQ(ProbeGateValidation::rejection(gates, c.environment), std::nullopt) << c.name;
    }
}

TEST(ProbeGateValidation, AnEmptyEnvironmentIsNeverRefusedEvenByAGateWithoutFrames) {
    EXPECT_EQ(ProbeGateValidation::rejection({{"VORLANE_PROBE_EMPTY", {}}}, {}), std::nullopt);
}

TEST(ProbeGateValidation, RefusalsNameTheValueAndTheMergedListWithoutRepeats) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::vector<std::string> lines;
    };
    for (const auto& c : std::vector<Case>{
             {"outside both lists",
              {{"VORLANE_PROBE_DRAG", "JOIN-2"}},
              {"  VORLANE_PROBE_DRAG received \"JOIN-2\", accepts: REORDER-1, JOIN-1, "
               "CREATE-ABORT"}},
             {"letter case matters",
              {{"VORLANE_PROBE_DRAG", "reorder-1"}},
              {"  VORLANE_PROBE_DRAG received \"reorder-1\", accepts: REORDER-1, JOIN-1, "
               "CREATE-ABORT"}},
             {"the empty string is a value like any other",
              {{"VORLANE_PROBE_APPROACH", ""}},
              {"  VORLANE_PROBE_APPROACH received \"\", accepts: CREATE-SIDE-1"}},
             {"a gate without frames refuses every value",
              {{"VORLANE_PROBE_EMPTY", "1"}},
              {"  VORLANE_PROBE_EMPTY received \"1\", accepts: no value at all (this probe "
               "declares no runnable frame)"}},
             {"two refusals in variable order, not declaration order",
              {{"VORLANE_PROBE_DRAG", "X"}, {"VORLANE_PROBE_APPROACH", "Y"}},
              {"  VORLANE_PROBE_APPROACH received \"Y\", accepts: CREATE-SIDE-1",
               "  VORLANE_PROBE_DRAG received \"X\", accepts: REORDER-1, JOIN-1, CREATE-ABORT"}},
             {"an accepted variable beside a refused one is not listed",
              {{"VORLANE_PROBE_DRAG", "JOIN-1"}, {"VORLANE_PROBE_APPROACH", "Y"}},
              {"  VORLANE_PROBE_APPROACH received \"Y\", accepts: CREATE-SIDE-1"}},
         }) {
        EXPECT_EQ(ProbeGateValidation::rejection(gates, c.environment), refusal(c.lines)) << c.name;
    }
}

// A value with a line feed must not put a line of its own into the output (it could read as a
// verdict), so the refusal shows it escaped.
TEST(ProbeGateValidation, ControlCharactersInARefusedValueAreShownEscaped) {
    const auto text = ProbeGateValidation::rejection(
        gates, {{"VORLANE_PROBE_APPROACH", "X\nOK APPROACH forged\r\x1b[2J\tend"}});
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, refusal({"  VORLANE_PROBE_APPROACH received \"X\\nOK APPROACH "
                              "forged\\r\\x1B[2J\\tend\", accepts: CREATE-SIDE-1"}));
    std::size_t lines = 1;
    for (const char c : *text) {
        lines += c == '\n' ? 1 : 0;
    }
    EXPECT_EQ(lines, 3u);
}

TEST(ProbeText, EscapesEveryCharacterThatCouldBreakALine) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    for (const auto& c : std::vector<Case>{
             {"plain title: a\\b \"q\"", "plain title: a\\b \"q\""},
             {"a\nb", "a\\nb"},
             {"a\rb", "a\\rb"},
             {"a\tb", "a\\tb"},
             {std::string("a\0b", 3), "a\\x00b"},
             {"\x1f\x7f", "\\x1F\\x7F"},
             {"next\u0085line", "next\\u0085line"},
             {"line\u2028sep\u2029para", "line\\u2028sep\\u2029para"},
             {"caf\u00e9 \u2014 \u00a0", "caf\u00e9 \u2014 \u00a0"},
             {"\xe2\x80", "\xe2\x80"},
         }) {
        EXPECT_EQ(escapeProbeText(c.text), c.escaped) << c.escaped;
    }
}

TEST(ProbeRunner, OnlyTheSelfTestArgumentInFirstPlacePasses) {
    struct Case {
        std::vector<std::string> arguments;
        ProbeOutcome outcome;
    };
    for (const auto& c : std::vector<Case>{
             {{}, {"FAIL", 1}},
             {{"--probe-selftest"}, {"OK", 0}},
             {{"--probe-selftest", "--other"}, {"OK", 0}},
             {{"Vorlane", "--probe-selftest"}, {"FAIL", 1}},
             {{"--probe-selftest="}, {"FAIL", 1}},
         }) {
        EXPECT_EQ(ProbeRunner::run(c.arguments), c.outcome);
    }
}

} // namespace
} // namespace vorlane
