// Turns debug logging on for the length of a test and keeps the lines it writes.
#pragma once

#include "Platform/Logging/DebugLog.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::test_support {

// Sets VORLANE_DEBUG and replaces the sink; the destructor restores both.
class CapturedDebugLog {
public:
    CapturedDebugLog() {
        if (const char* value = std::getenv("VORLANE_DEBUG")) {
            saved_ = value;
        }
        ::setenv("VORLANE_DEBUG", "1", 1);
        platform::rereadLoggingEnvironment();
        previous_ =
            platform::setDebugLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~CapturedDebugLog() {
        platform::setDebugLogSink(previous_);
        if (saved_) {
            ::setenv("VORLANE_DEBUG", saved_->c_str(), 1);
        } else {
            ::unsetenv("VORLANE_DEBUG");
        }
        platform::rereadLoggingEnvironment();
    }
    CapturedDebugLog(const CapturedDebugLog&) = delete;
    CapturedDebugLog& operator=(const CapturedDebugLog&) = delete;

    std::vector<std::string> lines;

private:
    std::optional<std::string> saved_;
    platform::DebugLogSink previous_;
};

// Whether a line written holds the text.
inline bool hasLine(const CapturedDebugLog& log, std::string_view text) {
    return std::any_of(log.lines.begin(), log.lines.end(), [text](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

} // namespace vorlane::test_support
