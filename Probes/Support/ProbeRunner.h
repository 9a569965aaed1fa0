// A probe's verdict line with its exit status, and the trivial self-check that maps a command
// line to one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorlane {

struct ProbeOutcome {
    std::string line;
    std::int32_t exitCode = 0;

    bool operator==(const ProbeOutcome&) const = default;
};

class ProbeRunner final {
public:
    ProbeRunner() = delete;

    // "OK" and 0 when the first argument is exactly "--probe-selftest"; "FAIL" and 1 otherwise,
    // an empty list included. Only the first argument is looked at.
    static ProbeOutcome run(const std::vector<std::string>& arguments);
};

} // namespace vorlane
