// Types of content, each named by an identifier, with the file-name extensions and MIME types
// that stand for it and the types it conforms to. The program's own table is built in (no system
// type database is asked), so the same file is taken for the same type on every desktop.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {

// One row of a table: extensions are written without the dot, each list with the preferred one
// first; `conformsTo` names the direct supertypes, which the table must declare first.
struct ContentTypeDeclaration {
    std::string identifier;
    std::vector<std::string> filenameExtensions;
    std::vector<std::string> mimeTypes;
    std::vector<std::string> conformsTo;
};

// A type of one table. Equal when the identifiers are.
class ContentType {
public:
    const std::string& identifier() const;
    const std::vector<std::string>& filenameExtensions() const;
    const std::vector<std::string>& mimeTypes() const;
    std::optional<std::string> preferredFilenameExtension() const;
    std::optional<std::string> preferredMIMEType() const;
    // Reflexive and transitive over the declared supertypes.
    bool conformsTo(const ContentType& other) const;

    bool operator==(const ContentType& other) const;

    struct Entry;

private:
    friend class ContentTypeTable;
    explicit ContentType(std::shared_ptr<const Entry> entry);
    std::shared_ptr<const Entry> entry_;
};

class ContentTypeTable {
public:
    // Throws std::invalid_argument for an empty or repeated identifier, or a supertype not
    // declared before its subtype (so conformance never has a cycle).
    explicit ContentTypeTable(const std::vector<ContentTypeDeclaration>& declarations);

    // The program's table; built once, safe from any thread.
    static const ContentTypeTable& builtIn();

    const std::vector<ContentType>& types() const;
    std::optional<ContentType> type(std::string_view identifier) const;
    // The first type, in table order, that lists the extension (ASCII letters compared without
    // case, no leading dot) and conforms to `conformingTo`.
    std::optional<ContentType> typeForFilenameExtension(std::string_view extension,
                                                        const ContentType& conformingTo) const;
    // Likewise for a MIME type (compared without case, parameters not allowed).
    std::optional<ContentType> typeForMIMEType(std::string_view mimeType,
                                               const ContentType& conformingTo) const;

private:
    std::vector<ContentType> types_;
};

// The identifiers of the built-in table that code above names.
namespace ContentTypeIdentifiers {
inline constexpr std::string_view data = "vorlane.content.data";
inline constexpr std::string_view text = "vorlane.content.text";
inline constexpr std::string_view sourceCode = "vorlane.content.source-code";
inline constexpr std::string_view image = "vorlane.content.image";
inline constexpr std::string_view movie = "vorlane.content.movie";
inline constexpr std::string_view html = "vorlane.content.html";
inline constexpr std::string_view fragmentShader = "app.vorlane.fragment-shader";
} // namespace ContentTypeIdentifiers

} // namespace vorlane::platform
