// The gates of probes selected by a named scenario (a frame): which frames each gated variable
// may carry, and the refusal text of a launch whose variable names a frame no probe runs.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// The frames one variable may carry, in the order a refusal lists them. Several declarations of
// one variable count as one list, the earlier declaration's values first.
struct ProbeGateDeclaration {
    std::string variable;
    std::vector<std::string> acceptedValues;

    bool operator==(const ProbeGateDeclaration&) const = default;
};

// Pure: no state, no output.
class ProbeGateValidation final {
public:
    ProbeGateValidation() = delete;

    // Nothing when every declared variable is absent or carries one of its frames (exact,
    // case-sensitive); else the whole refusal text, one line per refused variable in variable
    // order between an opening and a closing line, with no line feed at the end. A refused value
    // is shown with its control characters escaped, so it cannot add lines of its own.
    static std::optional<std::string>
    rejection(const std::vector<ProbeGateDeclaration>& declarations,
              const std::map<std::string, std::string>& environment);
};

} // namespace vorlane
