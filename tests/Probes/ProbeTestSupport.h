// Shared pieces of the probe harness tests: launches built by hand and an output that records
// what a probe printed and the status it ended with.
#pragma once

#include "Probes/Kit/ProbeReport.h"
#include "Vorlane/Shell/ProbeLaunch.h"

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane::probes::test_support {

inline ProbeLaunch launchOf(std::map<std::string, std::string> environment,
                            std::vector<std::string> arguments = {"Vorlane"}) {
    return ProbeLaunch{std::move(environment), std::move(arguments)};
}

// Everything a probe did through its output, in order: "restore", "terminate <pid>", "exit <n>".
struct RecordedOutput {
    std::ostringstream out;
    std::vector<std::string> events;
    std::vector<int> exits;

    ProbeOutput output() {
        ProbeOutput output;
        output.out = &out;
        output.endProcess = [this](int status) {
            events.push_back("exit " + std::to_string(status));
            exits.push_back(status);
        };
        output.forceTerminate = [this](std::int32_t pid) {
            events.push_back("terminate " + std::to_string(pid));
            return true;
        };
        output.restoreStores = [this] { events.push_back("restore"); };
        return output;
    }

    std::vector<std::string> lines() const {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

} // namespace vorlane::probes::test_support
