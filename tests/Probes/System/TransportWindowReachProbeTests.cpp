// The transport window reach probe's own judgements: which action names are transport actions,
// which entry of the window list is a process's front window, and when two captures show motion.
#include "Probes/System/TransportWindowReachProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

TEST(TransportWindowReachActions, AnyLetterCaseOfATransportWordInsideANameCounts) {
    struct Case {
        std::vector<std::string> names;
        bool transport;
    };
    const std::vector<Case> cases{
        {{}, false},
        {{"AXRaise", "AXPress"}, false},
        {{"AXRaise", "AXShowMenu", "AXCancel"}, false},
        {{"AXRaise", "play-pause"}, true},
        {{"AXPLAY"}, true},
        {{"TogglePause"}, true},
        {{"skipNext"}, true},
        {{"AXPreviousTrack"}, true},
        {{"Resume"}, true},
        {{"transportControls"}, true},
        {{"replay"}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(namesTransportAction(c.names), c.transport) << quotedTexts(c.names);
    }
}

platform::WindowListEntry listed(std::optional<std::int64_t> number,
                                 std::optional<std::int64_t> owner,
                                 std::optional<std::int64_t> layer) {
    platform::WindowListEntry entry;
    entry.number = number;
    entry.ownerPID = owner;
    entry.layer = layer;
    return entry;
}

TEST(TransportWindowReachFrontWindow, TheFirstOwnWindowOnTheOrdinaryLayerFrontToBack) {
    const std::vector<platform::WindowListEntry> list{listed(7, 40, 0), listed(11, 41, 3),
                                                      listed(12, 41, std::nullopt),
                                                      listed(13, 41, 0), listed(14, 41, 0)};
    EXPECT_EQ(frontOwnWindow(list, 41), 13u);
    EXPECT_EQ(frontOwnWindow(list, 40), 7u);
    EXPECT_EQ(frontOwnWindow(list, 42), std::nullopt);
    EXPECT_EQ(frontOwnWindow({}, 41), std::nullopt);
    // A number that names no window is no answer, not the next window.
    EXPECT_EQ(frontOwnWindow({listed(std::nullopt, 41, 0), listed(13, 41, 0)}, 41), std::nullopt);
    EXPECT_EQ(frontOwnWindow({listed(std::int64_t{1} << 33, 41, 0)}, 41), std::nullopt);
}

platform::CapturedImage filledCapture(int width, int height, std::uint8_t value) {
    platform::CapturedImage image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                      value);
    return image;
}

TEST(TransportWindowReachMotion, OnlyComparablePicturesWithDifferentBytesMoved) {
    const auto still = filledCapture(8, 6, 200);
    auto moved = still;
    moved.rgba[37] = 10;
    EXPECT_TRUE(capturesDiffer(still, moved));
    EXPECT_FALSE(capturesDiffer(still, still));
    // Two captures of different sizes cannot be compared: no motion, even though they differ.
    EXPECT_FALSE(capturesDiffer(still, filledCapture(8, 7, 10)));
    EXPECT_FALSE(capturesDiffer(filledCapture(1, 6, 0), filledCapture(1, 6, 255)));
    auto truncated = moved;
    truncated.rgba.pop_back();
    EXPECT_FALSE(capturesDiffer(still, truncated));
}

} // namespace
} // namespace vorlane::probes
