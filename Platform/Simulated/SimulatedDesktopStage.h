// A scenario for the simulated desktop, read from a JSON file (VORLANE_DESKTOP_STAGE): its
// desktops, the applications running with their windows, and which one is frontmost. Probes
// and tests stage a desktop with it without a line of code of their own.
//
// {"desktops": 2, "currentDesktop": 2, "frontmost": 41,
//  "applications": [{"pid": 41, "bundleID": "app.vorlane.fixture.editor",
//                    "name": "Fixture Editor", "responding": true,
//                    "windows": [{"title": "Untitled", "frame": [100, 100, 800, 600],
//                                 "desktops": [1], "minimized": false}]}]}
//
// Desktops are counted from 1 in the order made; a window's frame is in window-server
// coordinates (origin top left). Everything but the pids is optional; unknown members are
// refused, so a misspelt one cannot pass unnoticed.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlane::platform {

class SimulatedDesktop;

struct SimulatedStageWindow {
    std::string title;
    std::optional<Rect> frame;
    // 1-based desktops; empty puts it on the current one.
    std::vector<std::int64_t> desktops;
    bool minimized = false;

    bool operator==(const SimulatedStageWindow&) const = default;
};

struct SimulatedStageApplication {
    std::int32_t pid = 0;
    std::optional<std::string> bundleID;
    std::optional<std::string> name;
    bool responding = true;
    std::vector<SimulatedStageWindow> windows;

    bool operator==(const SimulatedStageApplication&) const = default;
};

struct SimulatedDesktopStage {
    static constexpr std::int64_t maximumDesktops = 64;
    static constexpr std::size_t maximumFileBytes = 1 << 20;

    std::int64_t desktops = 1;
    std::optional<std::int64_t> currentDesktop;
    std::vector<SimulatedStageApplication> applications;
    std::optional<std::int32_t> frontmost;

    bool operator==(const SimulatedDesktopStage&) const = default;

    // Throws DecodingError (located) for malformed JSON, a wrong type, an unknown member, a
    // desktop count outside 0 to 64, a desktop or frontmost pid that names nothing, a pid that
    // is not positive or repeats, or a frame that is not four finite numbers with a
    // non-negative size.
    static SimulatedDesktopStage read(std::span<const std::uint8_t> bytes);
    // Also throws std::system_error when the file cannot be read (or is over 1 MiB).
    static SimulatedDesktopStage readFile(const std::filesystem::path& file);

    // Stages it on a desktop that has nothing scripted yet.
    void applyTo(SimulatedDesktop& desktop) const;
};

} // namespace vorlane::platform
