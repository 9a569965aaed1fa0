// The type table: declarations checked once, conformance closed over the supertypes, lookups by
// extension and MIME type in table order.
#include "Platform/Types/ContentTypes.h"

#include "Platform/Text/UnicodeText.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

namespace vorlane::platform {

// The constructor of ContentTypeTable fills an entry before wrapping it in a ContentType, which
// holds it as const. Copies of a ContentType share one entry, so they are cheap and cannot change
// it.
struct ContentType::Entry {
    ContentTypeDeclaration declaration;
    // The identifier itself and every supertype reached through the declared ones.
    std::set<std::string, std::less<>> conformance;
};

namespace {

// Both sides are folded, so neither the table nor the caller has to use lower case. Only ASCII
// letters are folded; other bytes must match exactly.
bool listsFolded(const std::vector<std::string>& values, std::string_view wanted) {
    const std::string folded = platform::asciiLowercased(wanted);
    return std::any_of(values.begin(), values.end(), [&](const std::string& value) {
        return platform::asciiLowercased(value) == folded;
    });
}

// The order of this list carries meaning. A supertype must stand before the types that name it, or
// the table's constructor throws, and when two types list the same extension or MIME type the
// earlier one is tried first.
std::vector<ContentTypeDeclaration> builtInDeclarations() {
    namespace Id = ContentTypeIdentifiers;
    const std::string image(Id::image);
    const std::string movie(Id::movie);
    // Builds a declaration directly below the image type: "png" becomes the identifier
    // "vorlane.content.png" with one MIME type and one supertype.
    auto picture = [&](std::string name, std::vector<std::string> extensions, std::string mime) {
        return ContentTypeDeclaration{
            "vorlane.content." + name, std::move(extensions), {std::move(mime)}, {image}};
    };
    auto video = [&](std::string name, std::vector<std::string> extensions, std::string mime) {
        return ContentTypeDeclaration{
            "vorlane.content." + name, std::move(extensions), {std::move(mime)}, {movie}};
    };
    return {
        {std::string(Id::data), {}, {}, {}},
        {std::string(Id::text), {"txt", "text"}, {"text/plain"}, {std::string(Id::data)}},
        {std::string(Id::sourceCode), {}, {}, {std::string(Id::text)}},
        {image, {}, {}, {std::string(Id::data)}},
        {movie, {}, {}, {std::string(Id::data)}},
        {std::string(Id::html), {"html", "htm"}, {"text/html"}, {std::string(Id::text)}},
        picture("png", {"png"}, "image/png"),
        picture("jpeg", {"jpeg", "jpg", "jpe"}, "image/jpeg"),
        picture("gif", {"gif"}, "image/gif"),
        picture("bmp", {"bmp"}, "image/bmp"),
        picture("tiff", {"tiff", "tif"}, "image/tiff"),
        picture("svg", {"svg"}, "image/svg+xml"),
        picture("webp", {"webp"}, "image/webp"),
        picture("avif", {"avif"}, "image/avif"),
        picture("heic", {"heic"}, "image/heic"),
        video("mpeg4-movie", {"mp4"}, "video/mp4"),
        video("m4v-movie", {"m4v"}, "video/x-m4v"),
        video("quicktime-movie", {"mov", "qt"}, "video/quicktime"),
        video("webm-movie", {"webm"}, "video/webm"),
        {std::string(Id::fragmentShader),
         {"frag"},
         {"x-shader/x-fragment"},
         {std::string(Id::sourceCode)}},
    };
}

} // namespace

ContentType::ContentType(std::shared_ptr<const Entry> entry) : entry_(std::move(entry)) {}

// The reference points into the shared entry, so it stays valid as long as some ContentType
// holding that entry exists.
const std::string& ContentType::identifier() const {
    return entry_->declaration.identifier;
}

const std::vector<std::string>& ContentType::filenameExtensions() const {
    return entry_->declaration.filenameExtensions;
}

const std::vector<std::string>& ContentType::mimeTypes() const {
    return entry_->declaration.mimeTypes;
}

// The first extension declared is the preferred one, so reordering a declaration changes the
// answer: the JPEG type lists "jpeg" before "jpg" and gives "jpeg".
std::optional<std::string> ContentType::preferredFilenameExtension() const {
    const auto& extensions = filenameExtensions();
    if (extensions.empty()) {
        return std::nullopt;
    }
    return extensions.front();
}

std::optional<std::string> ContentType::preferredMIMEType() const {
    const auto& types = mimeTypes();
    if (types.empty()) {
        return std::nullopt;
    }
    return types.front();
}

// One set lookup is enough because the set was closed over all supertypes at construction. It also
// holds the type's own identifier, so a type conforms to itself.
bool ContentType::conformsTo(const ContentType& other) const {
    return entry_->conformance.count(other.identifier()) != 0;
}

// Only identifiers are compared, so types from two tables are equal when their identifiers match,
// even if their extensions differ.
bool ContentType::operator==(const ContentType& other) const {
    return identifier() == other.identifier();
}

ContentTypeTable::ContentTypeTable(const std::vector<ContentTypeDeclaration>& declarations) {
    for (const auto& declaration : declarations) {
        // type() searches what has been added so far, which is how a repeated identifier is found.
        if (declaration.identifier.empty() || type(declaration.identifier)) {
            throw std::invalid_argument("content type declared twice or without identifier: " +
                                        declaration.identifier);
        }
        auto entry = std::make_shared<ContentType::Entry>();
        entry->declaration = declaration;
        entry->conformance.insert(declaration.identifier);
        for (const auto& supertype : declaration.conformsTo) {
            // Only earlier declarations can be found here. A type naming itself or a later one is
            // refused, so the supertypes cannot form a cycle.
            const auto parent = type(supertype);
            if (!parent) {
                throw std::invalid_argument("content type " + declaration.identifier +
                                            " conforms to an undeclared type: " + supertype);
            }
            // The parent's set is already complete, so copying it covers every level at once. The
            // fragment shader type takes source code, text and data from its one parent and ends
            // with four identifiers, its own included.
            entry->conformance.insert(parent->entry_->conformance.begin(),
                                      parent->entry_->conformance.end());
        }
        types_.push_back(ContentType(std::move(entry)));
    }
}

const ContentTypeTable& ContentTypeTable::builtIn() {
    // The table is built on the first call and shared by later ones; the language guards that
    // initialisation across threads.
    static const ContentTypeTable table(builtInDeclarations());
    return table;
}

const std::vector<ContentType>& ContentTypeTable::types() const {
    return types_;
}

std::optional<ContentType> ContentTypeTable::type(std::string_view identifier) const {
    for (const auto& candidate : types_) {
        // Identifiers are matched byte for byte, unlike extensions and MIME types, which ignore
        // ASCII case.
        if (candidate.identifier() == identifier) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<ContentType>
ContentTypeTable::typeForFilenameExtension(std::string_view extension,
                                           const ContentType& conformingTo) const {
    for (const auto& candidate : types_) {
        // A match on the extension alone does not end the search; later types are still tried
        // until one also conforms. "JPG" asked for under the image type finds the JPEG type, while
        // under the movie type it finds nothing.
        if (listsFolded(candidate.filenameExtensions(), extension) &&
            candidate.conformsTo(conformingTo)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<ContentType>
ContentTypeTable::typeForMIMEType(std::string_view mimeType,
                                  const ContentType& conformingTo) const {
    for (const auto& candidate : types_) {
        // The whole MIME string is compared, apart from ASCII case: "VIDEO/MP4" under the movie
        // type finds the MPEG-4 type.
        if (listsFolded(candidate.mimeTypes(), mimeType) && candidate.conformsTo(conformingTo)) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace vorlane::platform
