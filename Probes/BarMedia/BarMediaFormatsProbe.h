// The bar media formats probe: the open panel for the bar's media gates on exactly the types the
// asset door serves, and the three texts a person reads about formats (the panel's message, the
// wrong-kind-of-file refusal, the Background page's caption) name every accepted format by one
// word each, with no family word and no alias beside it. On request it writes an image of the
// panel. It shows no window and never starts its bar.
#pragma once

#include "Platform/Types/ContentTypes.h"
#include "Platform/UI/Bitmap.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view barMediaFormatsVariable = "VORLANE_PROBE_BAR_MEDIA_FORMATS";
// A file path (absolute, or relative to the working directory) for the panel's image; a file
// already there is never replaced.
inline constexpr std::string_view barMediaFormatsImageVariable =
    "VORLANE_PROBE_BAR_MEDIA_FORMATS_IMAGE";

// The door's types: each MIME type, in order, as the table's type of data for it; a MIME type the
// table cannot type is dropped.
std::vector<platform::ContentType> doorTypes(const std::vector<std::string>& mimeTypes,
                                             const platform::ContentTypeTable& table);

// What the door will open under the accepted set: a type with a preferred extension as it is, a
// family as the door's types that conform to it, in door order; each type once, first seen first.
std::vector<platform::ContentType>
byteDoorOwnSet(const std::vector<platform::ContentType>& accepted,
               const std::vector<platform::ContentType>& door);

// The pieces of the text between commas, spaces and full stops (no other character breaks one),
// splitting at most `maxSplits` times when given (the rest is the last piece).
std::vector<std::string> splitAtWordBreaks(std::string_view text,
                                           std::optional<std::size_t> maxSplits,
                                           bool omittingEmptyPieces);
// The text's words: every piece, empty ones left out, compared exactly.
std::set<std::string> mediaWords(std::string_view text);

// A family's word: the last dot-separated piece of its identifier (the whole identifier when
// there is none), its hyphens as spaces.
std::string familyWord(const platform::ContentType& family);
// The preferred extensions of the door's types that conform to the family, in door order.
std::vector<std::string> doorExtensionsInFamily(const platform::ContentType& family,
                                                const std::vector<platform::ContentType>& door);
// A concrete type must be named by its preferred extension; a family must not be named by its
// family word, and else each of its door members by its extension.
std::vector<std::string>
formatNamingProblemsForType(const platform::ContentType& type, const std::set<std::string>& words,
                            const std::vector<platform::ContentType>& door);
// The problems of every type in order, over the text's words.
std::vector<std::string> formatNamingProblems(std::string_view text,
                                              const std::vector<platform::ContentType>& types,
                                              const std::vector<platform::ContentType>& door);
// "the words name the alias <extension>" for every extension a type declares that is no type's
// preferred one and that the text names, in type and tag order, duplicates kept.
std::vector<std::string> aliasProblems(std::string_view text,
                                       const std::vector<platform::ContentType>& types);

// The captions of every row of every destination titled exactly "Background", in order, that
// contain "media" (case counts).
std::vector<std::string>
backgroundMediaCaptions(const std::vector<ProbeDestinationOutline>& destinations);

// Whether every colour sampled every 8 pixels across and down equals the first; a bitmap less
// than a pixel wide is uniform.
bool isUniformBitmap(const platform::Bitmap& bitmap);

// How the panel's image came out, and the note the OK line carries for it.
struct PanelImageAttempt {
    enum class Kind { notAskedFor, noContentView, noBitmap, noPNG, writeFailed, written };
    Kind kind = Kind::notAskedFor;
    // As the variable gave it.
    std::string path;
    // Whether the bitmap drew a single colour (for the last two kinds).
    bool uniform = false;
    // Why the write failed.
    std::string reason;
};
std::string panelImageNote(const PanelImageAttempt& attempt);

// Everything the run read, and the lines and status that judge it.
struct BarMediaFormatsReadings {
    // The panel's types in order, each as the table's identifier (a MIME type the table could not
    // type stands as itself, so it can never match the door).
    std::vector<std::string> panelIdentifiers;
    // Of those, the ones the table typed.
    std::vector<platform::ContentType> panelTypes;
    std::vector<platform::ContentType> doorSet;
    std::vector<platform::ContentType> door;
    std::optional<std::string> panelMessage;
    // None when no refusal was built.
    std::optional<std::string> refusalDetail;
    std::vector<std::string> mediaCaptions;
    std::string panelImageNote;
};
struct BarMediaFormatsVerdict {
    std::vector<std::string> failures;
    // The diagnostic lines, then the verdict's lines, the final one last.
    std::vector<std::string> lines;
    int status = 1;
};
BarMediaFormatsVerdict judgeBarMediaFormats(const BarMediaFormatsReadings& readings);

// The run: builds the inert bar, reads the panel, the refusal and the captions, judges them,
// prints and ends the process.
void runBarMediaFormatsProbe(const ProbeRun& run);

} // namespace vorlane::probes
