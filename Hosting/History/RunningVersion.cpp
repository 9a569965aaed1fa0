// The running version's text.
#include "Hosting/History/RunningVersion.h"

#include <nlohmann/json.hpp>

#ifndef VORLANE_VERSION_TEXT
#error "the build compiles the program's version in as VORLANE_VERSION_TEXT"
#endif

namespace vorlane {
namespace {

// current() stores the version under this key and format() looks it up by the same one, so the two
// stay in step.
constexpr const char* shortVersionKey = "CFBundleShortVersionString";
constexpr const char* buildKey = "CFBundleVersion";

} // namespace

std::optional<std::string> RunningVersion::current() {
    // The double braces make a JSON object with one pair; single braces would make an array, which
    // format() answers with nothing. No build is passed, so this text has no brackets.
    return format(nlohmann::json{{shortVersionKey, VORLANE_VERSION_TEXT}});
}

std::optional<std::string> RunningVersion::format(const nlohmann::json& information) {
    if (!information.is_object() || information.empty()) {
        return std::nullopt;
    }
    const auto shortVersion = information.find(shortVersionKey);
    // The order matters: the iterator is compared with end() before it is used, and get_ref throws
    // on a value that is not a string.
    if (shortVersion == information.end() || !shortVersion->is_string() ||
        shortVersion->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    const auto& version = shortVersion->get_ref<const std::string&>();
    const auto build = information.find(buildKey);
    if (build != information.end() && build->is_string()) {
        const auto& text = build->get_ref<const std::string&>();
        // With version "1.0.0", build "42" gives "Version 1.0.0 (42)", while build "1.0.0" adds
        // nothing.
        if (!text.empty() && text != version) {
            return "Version " + version + " (" + text + ")";
        }
    }
    return "Version " + version;
}

} // namespace vorlane
