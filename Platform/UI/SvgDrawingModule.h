#pragma once
// The entry of the module that draws SVG documents (libVorlaneSvgDrawing.so, Platform/UI/Module):
// the one part that links Qt's SVG library, opened with the first SVG the bar draws, so a start
// that draws none maps it not at all. Plain C types only, shared by the module and its caller.

#include <cstddef>
#include <cstdint>

namespace vorlane::platform {

struct VorlaneSvgDrawing {
    // The document's bytes, or (with sourceIsFile) the UTF-8 path of its file.
    const char* source = nullptr;
    std::size_t sourceSize = 0;
    int sourceIsFile = 0;
    // A symbol fills the whole square; an icon keeps its proportions, centred in it, and is not
    // drawn at all when the file is not a document the library reads.
    int symbol = 0;
    int side = 0;
    // side × side premultiplied ARGB pixels, row after row, written whole.
    std::uint32_t* pixels = nullptr;
};

// Nonzero when the picture was drawn.
using VorlaneDrawSvg = int (*)(const VorlaneSvgDrawing* drawing);
inline constexpr const char* vorlaneDrawSvgName = "vorlaneDrawSvg";

} // namespace vorlane::platform
