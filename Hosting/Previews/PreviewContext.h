// What a window preview realizer is given for one tower child, and what it hands back.
#pragma once

#include "Engine/Resolution/SourceItem.h"
#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vorlane {

// A running stream of one window's pictures, made by the live window streamer; here it is only
// passed from whoever started it to whoever takes it over.
class LiveStreamHandle;

// A picture as the towers show it: plain RGBA.
using PreviewPicture = std::shared_ptr<const platform::CapturedImage>;

// Made per tower child and per realization by the tower side; every closure runs on the main
// thread, and a realizer calls only those it needs.
struct PreviewContext {
    SourceItem child;
    // The size the picture is wanted at, in points.
    platform::Size targetSize;
    // Whether the screen capture grant was held when the context was made.
    bool grantGranted = false;
    // The window server's number of the child's window, when it has one.
    std::function<std::optional<std::uint32_t>()> cgWindowID;
    // The child's icon; never null.
    std::function<PreviewPicture()> iconFallback;
    // One captured picture of the window, or null.
    std::function<platform::Task<PreviewPicture>()> captureFrame;
    // A live stream keeping the cell's picture current, or null when none could be started.
    std::function<platform::Task<std::shared_ptr<LiveStreamHandle>>()> startStream;
};

struct PreviewResult {
    // The picture to show now.
    PreviewPicture image;
    // The stream started for the child, if any; the caller takes it over.
    std::shared_ptr<LiveStreamHandle> liveHandle;
    // Whether `image` is the icon rather than a captured picture.
    bool isIconFallback = false;
};

} // namespace vorlane
