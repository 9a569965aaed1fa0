// Sniffing an asset's type from its bytes: each signature, the WebP and brand rules only from
// 12 bytes on, and the text checks confined to the first 1024 bytes.
#include "Hosting/Media/AssetContentType.h"
#include "tests/Support/Bytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::bytesOf;

struct SniffCase {
    std::string name;
    std::string bytes;
    std::string type;
};

TEST(AssetContentType, DetectsEachRuleInItsOrder) {
    using namespace std::string_literals;
    const std::string pad(1020, ' ');
    const std::vector<SniffCase> cases = {
        {"png", "\x89PNG\r\n\x1a\n rest"s, "image/png"},
        {"png cut short", "\x89PNG\r\n\x1a"s, "application/octet-stream"},
        {"jpeg", "\xFF\xD8\xFF"s, "image/jpeg"},
        {"gif87", "GIF87a..."s, "image/gif"},
        {"gif89", "GIF89a"s, "image/gif"},
        {"gif other", "GIF88a"s, "application/octet-stream"},
        {"bmp", "BM"s, "image/bmp"},
        {"tiff little", "II*\0"s, "image/tiff"},
        {"tiff big", "MM\0*"s, "image/tiff"},
        {"webm", "\x1A\x45\xDF\xA3"s, "video/webm"},
        {"svg", "<svg xmlns='x'>"s, "image/svg+xml"},
        {"svg upper case", "<SVG>"s, "application/octet-stream"},
        {"webp", "RIFF\1\2\3\4WEBP"s, "image/webp"},
        {"webp of 11", "RIFF\1\2\3\4WEB"s, "application/octet-stream"},
        {"riff other", "RIFF\1\2\3\4WEBX<html>"s, "text/html"},
        {"avif",
         "\0\0\0\x18"
         "ftypavif"s,
         "image/avif"},
        {"avis",
         "\0\0\0\x18"
         "ftypavis"s,
         "image/avif"},
        {"heic",
         "\0\0\0\x18"
         "ftypheic"s,
         "image/heic"},
        {"mif1",
         "\0\0\0\x18"
         "ftypmif1"s,
         "image/heic"},
        {"msf1",
         "\0\0\0\x18"
         "ftypmsf1"s,
         "image/heic"},
        {"quicktime",
         "\0\0\0\x14"
         "ftypqt  "s,
         "video/quicktime"},
        {"quicktime one space",
         "\0\0\0\x14"
         "ftypqt \0"s,
         "video/mp4"},
        {"isom",
         "\0\0\0\x20"
         "ftypisom"s,
         "video/mp4"},
        {"brand cut short",
         "\0\0\0\x20"
         "ftypiso"s,
         "application/octet-stream"},
        {"xml svg", "<?xml version='1.0'?><svg>"s, "image/svg+xml"},
        {"xml svg past the head", "<?xml" + pad + "<svg>", "application/octet-stream"},
        {"xml svg at the head's end", "<?xml" + std::string(1015, ' ') + "<svg", "image/svg+xml"},
        {"doctype", "<!DOCTYPE HTML><p>"s, "text/html"},
        {"html tag", "  <HTML>"s, "text/html"},
        {"head tag", "<Head>"s, "text/html"},
        {"body tag", "<bOdY>"s, "text/html"},
        {"html past the head", pad + "    <html>", "application/octet-stream"},
        {"shader", "void main() { gl_FragColor = vec4(1.0); }"s, "x-shader/x-fragment"},
        {"shader coord", "uniform float t; void main() { gl_FragCoord; }"s, "x-shader/x-fragment"},
        {"shader depth", "void main(){gl_FragDepth=0.0;}"s, "x-shader/x-fragment"},
        {"shader without output", "void main() { }"s, "application/octet-stream"},
        {"shader output lower case", "void main() { gl_fragcolor; }"s, "application/octet-stream"},
        {"empty", ""s, "application/octet-stream"},
        {"text", "hello"s, "application/octet-stream"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssetContentType::detect(bytesOf(c.bytes)), c.type) << c.name;
    }
}

TEST(AssetContentType, RecognisedTypesAreEachOnceInRuleOrder) {
    EXPECT_THAT(AssetContentType::recognisedTypes(),
                ::testing::ElementsAre("image/png", "image/jpeg", "image/gif", "image/bmp",
                                       "image/tiff", "video/webm", "image/svg+xml", "image/webp",
                                       "image/avif", "image/heic", "video/quicktime", "video/mp4",
                                       "text/html", "x-shader/x-fragment"));
}

} // namespace
} // namespace vorlane
