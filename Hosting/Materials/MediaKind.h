// The kinds of media the bar can wear as its background, named by the token the host stores in
// the materials settings' "mediaKind": which canvas page draws each kind and which of the media
// settings (fill, speed, the colour pair) mean something for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct MediaKind {
    std::string token;
    // The canvas page that draws this kind.
    std::string document;
    // The medium has a pixel size of its own, so the fill choice applies.
    bool declaresItsOwnSize = false;
    // The medium plays at a rate the speed setting can scale.
    bool gradesItsOwnRate = false;
    // The medium reads the two colours "gradientColorA" and "gradientColorB".
    bool readsTheColorPair = false;
    std::string displayLabel;

    bool operator==(const MediaKind&) const = default;
};

namespace MediaKindToken {

inline constexpr std::string_view video = "video";
inline constexpr std::string_view svg = "svg";
inline constexpr std::string_view image = "image";
inline constexpr std::string_view html = "html";
inline constexpr std::string_view shader = "shader";
// What "mediaKind" holds while no media is chosen.
inline constexpr std::string_view nothingChosen = "";

// Video, vector image, image, HTML document, shader, in that order. Built once, thread-safely.
const std::vector<MediaKind>& all();
// The row of the token; any other token (the empty one too) gets the image row.
const MediaKind& kind(std::string_view token);

// The tokens of the kinds that declare their own size, grade their own rate and read the colour
// pair, in table order.
const std::vector<std::string>& sized();
const std::vector<std::string>& rateGradable();
const std::vector<std::string>& colorPairReading();

} // namespace MediaKindToken

} // namespace vorlane
