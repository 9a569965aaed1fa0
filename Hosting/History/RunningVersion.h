// The running program's version as the settings, the history and every written configuration
// name it: "Version 1.0.0", or "Version 1.0.0 (build)" when the build differs from it.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace vorlane {

class RunningVersion final {
public:
    RunningVersion() = delete;

    // The text of the version this program was built as.
    static std::optional<std::string> current();
    // The text of an information dictionary: none for an empty one, or when its short version
    // ("CFBundleShortVersionString") is missing, not a string or empty; the build
    // ("CFBundleVersion") is added in brackets when it is a non-empty string of its own.
    static std::optional<std::string> format(const nlohmann::json& information);
};

} // namespace vorlane
