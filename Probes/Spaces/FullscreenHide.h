// Whether what the bar's concealment over a full-screen window rests on holds on this desktop:
// that the desktop list tells an ordinary desktop apart (a full-screen window has no desktop of
// its own here, so the legs that would stage one read unmeasured), and that a panel made fully
// transparent and blind to the mouse leaves the window server's hit test at once while a clear
// strip over the same place still sees the pointer come in, and takes the hit test back once
// restored. It builds no bar: two panels of its own stand where the bar's would. Their pictures
// go to VORLANE_PROBE_FULLSCREEN_HIDE_DIR (an absolute folder), else to a private folder.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view fullscreenHideDirVariable = "VORLANE_PROBE_FULLSCREEN_HIDE_DIR";

// Settles the window hit test's readings, taken 20 ms apart: the first is thrown away, and then
// five equal readings in a row that meet the wanted condition settle it; after 59 readings past
// the seed it stops on the last whatever it reads.
class HitReadingSettler {
public:
    static constexpr int attempts = 59;
    static constexpr int equalInARow = 5;

    explicit HitReadingSettler(std::function<bool(std::uint64_t)> wanted);
    // Takes the next reading; the reading it settled on once it has, else none (read again).
    std::optional<std::uint64_t> feed(std::uint64_t reading);

private:
    std::function<bool(std::uint64_t)> wanted_;
    bool discarded_ = false;
    std::optional<std::uint64_t> last_;
    int stable_ = 0;
    int attemptsTaken_ = 0;
};

void runFullscreenHideProbe(const ProbeRun& run);

} // namespace vorlane::probes
