// The type table: conformance closed over declared supertypes, lookups by extension and MIME
// type limited to a supertype, and the declarations a table refuses.
#include "Platform/Types/ContentTypes.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

namespace Id = ContentTypeIdentifiers;

const ContentTypeTable& table() {
    return ContentTypeTable::builtIn();
}

// An identifier the table lacks records a failure and the caller goes on with the table's first
// type, because a function that returns a value can't use ASSERT_TRUE. value_or evaluates its
// argument either way, so the table must hold at least one type even when the lookup succeeds.
ContentType typeNamed(std::string_view identifier) {
    const auto type = table().type(identifier);
    EXPECT_TRUE(type) << identifier;
    return type.value_or(table().types().front());
}

struct ExtensionCase {
    std::string extension;
    std::string_view within;
    std::optional<std::string> mimeType; // of the type found; none when none is
};

TEST(ContentTypeTable, ExtensionsResolveToTypesOfTheirSupertypeOnly) {
    // The pairs matter here: "frag" is found within source code but not within images, so the
    // supertype narrows the search. "PNG" shows that case is ignored, and ".png" that a leading
    // dot is not stripped.
    const std::vector<ExtensionCase> cases = {
        {"png", Id::data, "image/png"},
        {"PNG", Id::image, "image/png"},
        {"jpg", Id::image, "image/jpeg"},
        {"mp4", Id::data, "video/mp4"},
        {"m4v", Id::movie, "video/x-m4v"},
        {"mov", Id::data, "video/quicktime"},
        {"webm", Id::data, "video/webm"},
        {"htm", Id::text, "text/html"},
        {"frag", Id::sourceCode, "x-shader/x-fragment"},
        {"frag", Id::image, std::nullopt},
        {"mp4", Id::image, std::nullopt},
        {".png", Id::data, std::nullopt},
        {"", Id::data, std::nullopt},
        {"docx", Id::data, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = table().typeForFilenameExtension(c.extension, typeNamed(c.within));
        // Comparing presence first stops the test on a mismatch; after it, a missing type is an
        // expected one and has no MIME type to check.
        ASSERT_EQ(found.has_value(), c.mimeType.has_value()) << c.extension << " in " << c.within;
        if (found) {
            EXPECT_EQ(found->preferredMIMEType(), c.mimeType) << c.extension;
        }
    }
}

TEST(ContentTypeTable, MimeTypesResolveWithoutCaseAndConformanceIsTransitive) {
    const auto svg = table().typeForMIMEType("IMAGE/SVG+XML", typeNamed(Id::data));
    ASSERT_TRUE(svg);
    EXPECT_EQ(svg->preferredFilenameExtension(), "svg");
    EXPECT_TRUE(svg->conformsTo(typeNamed(Id::image)));
    EXPECT_TRUE(svg->conformsTo(*svg));
    // Conformance runs one way, from the narrower type to the broader one, though a type conforms
    // to itself.
    EXPECT_FALSE(typeNamed(Id::image).conformsTo(*svg));
    // A MIME type with parameters is not cut down to its bare type, so a caller must strip them
    // first.
    EXPECT_FALSE(table().typeForMIMEType("text/html; charset=utf-8", typeNamed(Id::data)));

    const auto shader = typeNamed(Id::fragmentShader);
    EXPECT_EQ(shader.preferredFilenameExtension(), "frag");
    EXPECT_TRUE(shader.conformsTo(typeNamed(Id::sourceCode)));
    EXPECT_TRUE(shader.conformsTo(typeNamed(Id::text)));
    EXPECT_TRUE(shader.conformsTo(typeNamed(Id::data)));
    EXPECT_FALSE(shader.conformsTo(typeNamed(Id::image)));
    EXPECT_FALSE(typeNamed(Id::image).preferredFilenameExtension());
}

TEST(ContentTypeTable, RefusesRepeatedIdentifiersAndSupertypesNotDeclaredFirst) {
    EXPECT_THROW(ContentTypeTable({{"a", {}, {}, {}}, {"a", {}, {}, {}}}), std::invalid_argument);
    // "b" names "a" before "a" is declared, and that is refused even though "a" follows. The table
    // below has the same two in the other order and is accepted.
    EXPECT_THROW(ContentTypeTable({{"b", {}, {}, {"a"}}, {"a", {}, {}, {}}}),
                 std::invalid_argument);
    EXPECT_THROW(ContentTypeTable({{"", {}, {}, {}}}), std::invalid_argument);
    // Both "b" and "c" claim extension "x", but "b" alone declares "a" as its supertype.
    const ContentTypeTable own({{"a", {}, {}, {}}, {"b", {"x"}, {}, {"a"}}, {"c", {"x"}, {}, {}}});
    // The first in table order of those that conform.
    EXPECT_EQ(own.typeForFilenameExtension("x", *own.type("a"))->identifier(), "b");
    // "b" comes earlier and also has "x", but it does not conform to "c", so the search passes
    // over it and finds "c" itself.
    EXPECT_EQ(own.typeForFilenameExtension("x", *own.type("c"))->identifier(), "c");
}

} // namespace
} // namespace vorlane::platform
