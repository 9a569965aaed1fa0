// The refusal text of a gated probe launch.
#include "Probes/Support/ProbeGateValidation.h"

#include "Probes/Support/ProbeText.h"

#include <algorithm>

namespace vorlane {

namespace {

constexpr const char* openingLine =
    "Vorlane refused to launch: a probe gate names no frame any probe runs.";
constexpr const char* closingLine =
    "Launching normally would draw a real bar beside your own, so the process stops here.";
constexpr const char* noFrame = "no value at all (this probe declares no runnable frame)";

std::string acceptedList(const std::vector<std::string>& values) {
    if (values.empty()) {
        return noFrame;
    }
    std::vector<std::string> distinct;
    for (const auto& value : values) {
        if (std::find(distinct.begin(), distinct.end(), value) == distinct.end()) {
            distinct.push_back(value);
        }
    }
    std::string joined;
    for (const auto& value : distinct) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += escapeProbeText(value);
    }
    return joined;
}

} // namespace

std::optional<std::string>
ProbeGateValidation::rejection(const std::vector<ProbeGateDeclaration>& declarations,
                               const std::map<std::string, std::string>& environment) {
    if (environment.empty()) {
        return std::nullopt;
    }
    // Ordered by variable name, as the refusal lists them.
    std::map<std::string, std::vector<std::string>> merged;
    for (const auto& declaration : declarations) {
        auto& values = merged[declaration.variable];
        values.insert(values.end(), declaration.acceptedValues.begin(),
                      declaration.acceptedValues.end());
    }
    std::vector<std::string> lines;
    for (const auto& [variable, values] : merged) {
        const auto found = environment.find(variable);
        if (found == environment.end() ||
            std::find(values.begin(), values.end(), found->second) != values.end()) {
            continue;
        }
        lines.push_back("  " + escapeProbeText(variable) + " received \"" +
                        escapeProbeText(found->second) + "\", accepts: " + acceptedList(values));
    }
    if (lines.empty()) {
        return std::nullopt;
    }
    std::string text = openingLine;
    for (const auto& line : lines) {
        text += "\n" + line;
    }
    text += "\n";
    text += closingLine;
    return text;
}

} // namespace vorlane
