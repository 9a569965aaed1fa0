// Converting a picked video the web engine cannot play (H.264 in MP4 or QuickTime) into one it
// plays (VP9 in WebM), through the system's FFmpeg libraries in a short-lived process of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace vorlane::platform {

struct VideoConversion {
    enum class Kind { converted, unreadable, cancelled, failed, unavailable };

    Kind kind = Kind::failed;
    // For converted: the WebM file's bytes.
    std::vector<std::uint8_t> bytes;
    // For the others: why, in words, for the log.
    std::string reason;
};

// What a running conversion reports to, and is stopped through; shared between the thread that
// converts and the one that waits.
struct VideoConversionControl {
    // Called on the converting thread with the share done so far (0 to 1).
    std::function<void(double)> progress;
    std::atomic<bool> cancelled{false};
};

class VideoConverter {
public:
    virtual ~VideoConverter() = default;
    // Converts the file open for reading under `source` (a regular file, read from its start),
    // which the converter hands on without holding it: however large the file, the caller's
    // memory does not grow with it. Blocks until the conversion ends; runs on a worker, never
    // on the main thread. The descriptor stays the caller's.
    virtual VideoConversion convertFileToWebM(int source,
                                              VideoConversionControl& control) const = 0;
    // The same for bytes already in memory, through a memory file.
    VideoConversion convertToWebM(std::span<const std::uint8_t> source,
                                  VideoConversionControl& control) const;
};

// The converter over the system's libraries, in the conversion program beside the bar's (or where
// the build made it). When that program is not there or cannot start, a conversion answers
// unavailable.
const VideoConverter& systemVideoConverter();

} // namespace vorlane::platform
