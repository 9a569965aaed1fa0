// The accepted types, their expansion and the media texts, computed from their parts on each
// read so they follow the types the table resolves.
#include "Hosting/Media/BarMediaFormats.h"

#include "Hosting/Media/AssetContentType.h"
#include "Platform/Faults/PlantedFault.h"

#include <algorithm>

namespace vorlane {

namespace BarMediaFormats {

namespace {

using platform::ContentType;
using platform::ContentTypeTable;
namespace Id = platform::ContentTypeIdentifiers;

// The linear search keeps first-seen order, which decides the order of the spoken list.
// resolvedTypes needs the check because a type reached through its MIME type may equal one that
// was already listed.
void appendOnce(std::vector<ContentType>& list, const ContentType& type) {
    if (std::find(list.begin(), list.end(), type) == list.end()) {
        list.push_back(type);
    }
}

} // namespace

std::vector<ContentType> acceptedTypes(const ContentTypeTable& table) {
    std::vector<ContentType> types;
    // An identifier the table does not resolve is skipped, so the result can be shorter than the
    // list asked for. The order here carries through to the sentence the user reads.
    for (const auto identifier : {Id::image, Id::html}) {
        if (const auto type = table.type(identifier)) {
            types.push_back(*type);
        }
    }
    // The video extensions are looked up as kinds of data, so a table without that type drops the
    // four of them together and goes on to shaders.
    if (const auto data = table.type(Id::data)) {
        for (const std::string_view extension : {"mp4", "m4v", "mov", "webm"}) {
            // Nothing removes repeats here: two extensions that map to one type put it in the list
            // twice, and resolvedTypes drops the second later.
            if (const auto type = table.typeForFilenameExtension(extension, *data)) {
                types.push_back(*type);
            }
        }
    }
    if (const auto shader = table.type(fragmentShaderIdentifier)) {
        types.push_back(*shader);
    }
    return types;
}

const std::vector<ContentType>& accepted() {
    // The static is filled on the first call and stays for the life of the program, so the
    // returned reference can be kept. The built-in table is not consulted again after that.
    static const std::vector<ContentType> types = acceptedTypes(ContentTypeTable::builtIn());
    return types;
}

std::vector<ContentType> resolvedTypes(const std::vector<ContentType>& types,
                                       const ContentTypeTable& table) {
    std::vector<ContentType> resolved;
    const auto data = table.type(Id::data);
    for (const auto& type : types) {
        if (type.preferredFilenameExtension()) {
            appendOnce(resolved, type);
            continue;
        }
        // Only the types that need expanding depend on data. Moving on to the next type, instead
        // of stopping, still keeps later ones that have an extension of their own.
        if (!data) {
            continue;
        }
        for (const auto& mimeType : AssetContentType::recognisedTypes()) {
            const auto concrete = table.typeForMIMEType(mimeType, *data);
            // The lookup can come back empty, so it is tested before the conformance check, which
            // picks the recognised types that belong under the general one.
            if (concrete && concrete->conformsTo(type)) {
                appendOnce(resolved, *concrete);
            }
        }
    }
    return resolved;
}

std::string spokenList(const std::vector<ContentType>& types, const ContentTypeTable& table) {
    std::vector<std::string> extensions;
    for (const auto& type : resolvedTypes(types, table)) {
        const auto extension = type.preferredFilenameExtension();
        // resolvedTypes already removed equal types, but two different types can share a preferred
        // extension, so the endings are checked for repeats again.
        if (extension &&
            std::find(extensions.begin(), extensions.end(), *extension) == extensions.end()) {
            extensions.push_back(*extension);
        }
    }
    // Besides giving the empty answer, this keeps back() below from being called on an empty
    // vector, which is undefined.
    if (extensions.empty()) {
        return "";
    }
    std::string list = extensions.back();
    if (extensions.size() > 1) {
        std::string leading;
        // The last ending is left out because it follows the "or". With a, b and c, leading
        // becomes "a, b" and the list "a, b or c"; with a alone this block is skipped.
        for (std::size_t index = 0; index + 1 < extensions.size(); ++index) {
            leading += (index == 0 ? "" : ", ") + extensions[index];
        }
        list = leading + " or " + list;
    }
    return "files ending in " + list;
}

std::vector<ContentType> openTypes() {
    return resolvedTypes(accepted());
}

std::string spokenList() {
    return spokenList(accepted());
}

std::string acceptedSentence() {
    return "Vorlane accepts " + spokenList() + ".";
}

} // namespace BarMediaFormats

BarMediaSummary BarMediaSummary::drawing(std::int64_t pixelWidth, std::int64_t pixelHeight) {
    return BarMediaSummary{Kind::drawing, pixelWidth, pixelHeight};
}

BarMediaSummary BarMediaSummary::nothingChosen() {
    return BarMediaSummary{Kind::nothingChosen};
}

BarMediaSummary BarMediaSummary::drawingDocument() {
    return BarMediaSummary{Kind::drawingDocument};
}

BarMediaSummary BarMediaSummary::drawingShader() {
    // The kind stays drawingDocument, so code that tests only the kind treats a shader and a page
    // alike. The zeros and the cause are there because the fields are filled by position.
    return BarMediaSummary{Kind::drawingDocument, 0, 0, Cause::file, Document::shader};
}

BarMediaSummary BarMediaSummary::unreadable() {
    return BarMediaSummary{Kind::unreadable};
}

BarMediaSummary BarMediaSummary::shadersUnavailable() {
    return BarMediaSummary{Kind::unreadable, 0, 0, Cause::shadersUnavailable};
}

std::string BarMediaSummary::text() const {
    switch (kind) {
    case Kind::drawing:
        return "Your media, " + std::to_string(pixelWidth) + " by " + std::to_string(pixelHeight) +
               " pixels.";
    case Kind::nothingChosen:
        return "No media chosen yet.";
    case Kind::drawingDocument:
        return document == Document::shader ? "Your shader, drawn at the bar's own size."
                                            : "Your page, drawn at the bar's own size.";
    case Kind::unreadable:
        return cause == Cause::shadersUnavailable
                   ? std::string(BarMediaText::shadersUnavailableSummary)
                   : std::string("Your media could not be read.");
    }
    // Each enumerator returns inside the switch, so this is reached only by a kind outside the
    // enumeration.
    return "";
}

namespace BarMediaText {

// Dividing the budget rounds down without changing the answer. At a height of 3000 the limit is
// 4000, so 4000 wide passes and 4001 does not; at a height of 7 it is 1714285, and one pixel more
// in width makes 12000002.
bool exceedsPixelBudget(std::int64_t pixelWidth, std::int64_t pixelHeight) {
    // This has to come before the division below, which a height of 0 would make undefined.
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        return false;
    }
    // For positive integers, w * h > B exactly when w > floor(B / h).
    return pixelWidth > pixelBudget / pixelHeight;
}

std::string panelMessage() {
    // The sentence takes its figure from pixelBudgetMegapixels while exceedsPixelBudget compares
    // with pixelBudget, so the two constants must change together.
    std::string message = "Choose media for the bar to wear. " +
                          BarMediaFormats::acceptedSentence() + " It draws up " + "to " +
                          std::to_string(pixelBudgetMegapixels) + " megapixels.";
    if (platform::plantedFault(panelMessageAliasFault)) {
        message += " So do files ending in jpg.";
    }
    return message;
}

std::string refusalDetail() {
    return "The file does not hold media Vorlane can open, whatever its name says. " +
           BarMediaFormats::acceptedSentence() + " Nothing on your bar changed, and nothing " +
           "was saved. Choose a different file.";
}

std::string oversizedDetail(std::int64_t pixelWidth, std::int64_t pixelHeight) {
    return "It is " + std::to_string(pixelWidth) + " by " + std::to_string(pixelHeight) +
           " pixels, and the bar draws up to " + std::to_string(pixelBudgetMegapixels) +
           " megapixels. Nothing on your bar changed, and nothing " +
           "was saved. Choose a smaller image, or scale this one down first.";
}

} // namespace BarMediaText

} // namespace vorlane
