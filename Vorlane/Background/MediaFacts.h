// What the bar makes of a stored media file's bytes: its kind and its natural size, measured the
// same way whether the bar wears the file or a check asks about it. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// The natural pixel size of stored media.
struct MediaDimensions {
    std::int64_t width = 0;
    std::int64_t height = 0;

    bool operator==(const MediaDimensions&) const = default;
};

// What is known of one stored file.
struct StoredMediaFacts {
    std::string kindToken;
    std::optional<MediaDimensions> dimensions;
    // The file's text when it is a shader written in well-formed UTF-8.
    std::optional<std::string> shaderSource;

    bool operator==(const StoredMediaFacts&) const = default;
};

// The kind token of a content type: "video" for any "video/" type, "svg", "html" and "shader"
// for theirs, "image" for every other.
std::string mediaKindTokenOfType(std::string_view contentType);
// The kind token of a file's bytes by their leading bytes; "image" without bytes.
std::string mediaKindToken(const std::optional<std::vector<std::uint8_t>>& bytes);
// The pixel size an image decoder reads (a vector image's own size, rounded to whole pixels),
// else the size a video container in the bytes declares, else nothing. Any thread.
std::optional<MediaDimensions> mediaNaturalSize(std::span<const std::uint8_t> bytes);
// All that is kept of a stored file's bytes. Any thread.
StoredMediaFacts storedMediaFacts(std::span<const std::uint8_t> bytes);

} // namespace vorlane
