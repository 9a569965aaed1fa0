// The running build's stamp from its executable's modification time.
#include "Hosting/History/BuildStamp.h"

#include "Hosting/History/StoredDate.h"

#include <chrono>
#include <system_error>

namespace vorlane {

// Turns an executable's modification time into a stamp: current resolves the running program's
// link, of reads the file's time and format writes the text, with filesystem errors ending in an
// empty result.
std::optional<std::string> BuildStamp::current() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    return of(executable);
}

std::optional<std::string> BuildStamp::of(const std::optional<std::filesystem::path>& executable) {
    if (!executable) {
        return std::nullopt;
    }
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(*executable, error);
    if (error) {
        return std::nullopt;
    }
    // File times count from the file clock's own epoch, so they are converted to system time
    // before being cast to the resolution WallInstant uses.
    const auto time = std::chrono::file_clock::to_sys(modified);
    return format(std::chrono::time_point_cast<platform::WallInstant::duration>(time));
}

std::string BuildStamp::format(platform::WallInstant time) {
    return std::string(prefix) + localMinuteText(StoredDate::fromInstant(time));
}

} // namespace vorlane
