// The small page that frames a picked image or video inside the canvas, so the media page can
// size it, repeat it across the box and hold it still. Its one script is admitted by its hash and
// by nothing else, so the page's inline script must be the script byte for byte.
//
// The page's window functions (sizes in CSS pixels):
// - __vorlaneWrapped(kind): "video" shows the video (given the source "?bytes" unless it has
//   one) and hides the image, any other kind the reverse; then the repeat and the playback apply.
// - __vorlaneWrappedRepeat(repeat): whether the picture repeats across the box.
// - __vorlaneWrappedPlayback(percent, isConcealed): the speed (percent / 100 within 0...1) and
//   whether the bar is concealed; held means concealed or a speed of 0.
// - __vorlaneWrappedSize(): {width, height} of what has decoded, zeroes until then.
// A held video is paused (its rate is never set to 0); a held raster is copied onto the paint
// canvas once decoded, which holds an animated raster on its first frame; a repeating video is
// tiled onto the paint canvas, the video itself hidden under it, for each frame the video shows
// while it plays (every animation frame where the engine cannot tell of the video's frames), and
// once while held.
#pragma once

#include <string>
#include <string_view>

namespace vorlane::MediaWrapperDocument {

// The query that asks the asset scheme for the wrapper around a hash.
inline constexpr std::string_view documentQuery = "document";
// The query the wrapper uses for the raw bytes of the same hash (served with byte ranges).
inline constexpr std::string_view bytesQuery = "bytes";
// The planted fault of the policy: it admits every inline script.
inline constexpr std::string_view policyAllowsInlineScriptFault =
    "wrapper-policy-allows-inline-script";

const std::string& script();
// The page, no whitespace between tags, with `script()` as its inline script.
const std::string& html();
// Base64 of the SHA-256 digest of the script's UTF-8 bytes.
std::string scriptHash();
// The wrapper's policy over scriptHash().
std::string policy();
// html() with policy() as a meta element after the charset, for an engine that cannot
// send the policy as a response header.
std::string htmlCarryingPolicy();

} // namespace vorlane::MediaWrapperDocument
