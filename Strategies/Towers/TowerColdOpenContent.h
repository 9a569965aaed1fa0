// What a tower cell shows while its window's capture has not arrived: the picture when there is
// one, the application icon once a short grace has passed, and until then the cell's frame and
// caption alone.
#pragma once

#include <cstdint>

namespace vorlane {

enum class TowerCellContent { snapshot, chromeOnly, icon };

class TowerColdOpenContent final {
public:
    TowerColdOpenContent() = delete;

    static constexpr std::int64_t graceMilliseconds = 250;

    // snapshot when a cached snapshot exists or the capture arrived; else icon once the grace
    // has elapsed; else chromeOnly.
    static TowerCellContent content(bool hasCachedSnapshot, bool captureArrived, bool graceElapsed);
    // The grace left after `elapsedMilliseconds` (the non-negative time since the cell opened),
    // never below 0.
    static std::int64_t remainingGraceMilliseconds(std::int64_t elapsedMilliseconds);
};

} // namespace vorlane
