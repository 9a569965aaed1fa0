// The running build named by the time its executable was last modified, "Built " and the
// minute: shown on the General page, and kept with every retained version it writes.
#pragma once

#include "Platform/Scheduling/Clock.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

class BuildStamp final {
public:
    BuildStamp() = delete;

    static constexpr std::string_view prefix = "Built ";

    // The stamp of the running executable; nothing when the system does not tell where it is or
    // when it was modified.
    static std::optional<std::string> current();
    // The stamp of the executable at the path; nothing without a path or a modification time.
    static std::optional<std::string> of(const std::optional<std::filesystem::path>& executable);
    // "Built " and the time as "yyyy-MM-dd HH:mm" on a 24-hour clock in the current time zone,
    // whatever the user's locale.
    static std::string format(platform::WallInstant time);
};

} // namespace vorlane
