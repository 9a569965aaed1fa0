// What the bar accepts as its own media and every sentence it says about the picked media: the
// accepted types and their concrete expansion for the open panel, the spoken list of file-name
// endings, the one-line summary under the media row, and the alerts of a refused pick.
#pragma once

#include "Platform/Types/ContentTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

namespace BarMediaFormats {

inline constexpr std::string_view fragmentShaderIdentifier =
    platform::ContentTypeIdentifiers::fragmentShader;

// Images, web pages, the types of "mp4", "m4v", "mov" and "webm" (each looked up as an extension
// of data; one the table does not know is left out), then fragment shaders. accepted() is this
// over the built-in table, built once.
std::vector<platform::ContentType> acceptedTypes(const platform::ContentTypeTable& table);
const std::vector<platform::ContentType>& accepted();

// Each type with a preferred extension as it is; one without, as the types the asset store
// recognises (in their order, looked up as MIME types of data) that conform to it. Each result
// once, in first-seen order.
std::vector<platform::ContentType>
resolvedTypes(const std::vector<platform::ContentType>& types,
              const platform::ContentTypeTable& table = platform::ContentTypeTable::builtIn());
// "files ending in " and the preferred extensions of the resolved types, each once, joined as
// "a", "a or b", "a, b or c"; empty when there are none.
std::string
spokenList(const std::vector<platform::ContentType>& types,
           const platform::ContentTypeTable& table = platform::ContentTypeTable::builtIn());

// Over accepted().
std::vector<platform::ContentType> openTypes();
std::string spokenList();
std::string acceptedSentence();

} // namespace BarMediaFormats

// The state of the picked media, as the media row shows it.
struct BarMediaSummary {
    enum class Kind { drawing, nothingChosen, drawingDocument, unreadable };
    // Why unreadable media cannot be drawn: the file itself, or graphics that give the canvas no
    // shaders (the file may be a perfectly good shader).
    enum class Cause { file, shadersUnavailable };
    // What a drawn document is: a page, or a shader the bar draws as one.
    enum class Document { page, shader };

    Kind kind = Kind::nothingChosen;
    // For drawing only.
    std::int64_t pixelWidth = 0;
    std::int64_t pixelHeight = 0;
    // For unreadable only.
    Cause cause = Cause::file;
    // For drawingDocument only.
    Document document = Document::page;

    static BarMediaSummary drawing(std::int64_t pixelWidth, std::int64_t pixelHeight);
    static BarMediaSummary nothingChosen();
    static BarMediaSummary drawingDocument();
    // A shader drawn at the bar's size, which the line names as a shader, not as a page.
    static BarMediaSummary drawingShader();
    static BarMediaSummary unreadable();
    // Unreadable because this computer's graphics cannot draw shaders.
    static BarMediaSummary shadersUnavailable();

    std::string text() const;

    bool operator==(const BarMediaSummary&) const = default;
};

namespace BarMediaText {

// The name of the settings step that adopting picked media records.
inline constexpr std::string_view adoptStepName = "the media you chose";
inline constexpr std::int64_t pixelBudgetMegapixels = 12;
// A raster image of more pixels than this is refused.
inline constexpr std::int64_t pixelBudget = 12000000;

// Width times height over the budget, for any pair of sizes: the product is never formed where
// it would pass 64 bits, and a size of 0 or less has no pixels.
bool exceedsPixelBudget(std::int64_t pixelWidth, std::int64_t pixelHeight);

// The planted fault of the panel's message: it also names an alias of an accepted format.
inline constexpr std::string_view panelMessageAliasFault = "bar-media-panel-message-names-alias";
std::string panelMessage();
inline constexpr std::string_view unreadableNotice =
    "Your own media could not be read, so the bar is drawing its plain background. Choose it again "
    "under Settings > Background.";
inline constexpr std::string_view shadersUnavailableSummary =
    "Your shader cannot be drawn here: this computer's graphics cannot draw shaders.";
inline constexpr std::string_view shadersUnavailableNotice =
    "Your shader cannot be drawn here: this computer's graphics cannot draw shaders, so the bar "
    "is drawing its plain background. Choose other media under Settings > Background.";
inline constexpr std::string_view refusalTitle = "Vorlane could not draw that file";
std::string refusalDetail();
inline constexpr std::string_view emptyFileTitle = "That file holds nothing";
inline constexpr std::string_view emptyFileDetail =
    "Nothing on your bar changed, and nothing was saved. Choose a file that holds media.";
inline constexpr std::string_view oversizedTitle = "That image is larger than the bar can draw";
std::string oversizedDetail(std::int64_t pixelWidth, std::int64_t pixelHeight);
inline constexpr std::string_view unreadableSourceTitle = "Vorlane could not read that file";
inline constexpr std::string_view unreadableSourceDetail =
    "Nothing on your bar changed, and nothing was saved. Check the file is still there, then "
    "choose it again.";
inline constexpr std::string_view conversionRefusalTitle = "Vorlane could not convert that video";
inline constexpr std::string_view conversionRefusalDetail =
    "The bar plays an MPEG-4 or QuickTime video once it has made a copy it can play, and making "
    "that copy failed. Nothing on your bar changed, and nothing was saved. Choose a different "
    "file, or save this video as WebM first.";
inline constexpr std::string_view storeRefusalTitle = "Vorlane could not keep a copy of that media";
inline constexpr std::string_view storeRefusalDetail =
    "Nothing on your bar changed, and nothing was saved. Check there is room on your disk, then "
    "choose it again.";

} // namespace BarMediaText

} // namespace vorlane
