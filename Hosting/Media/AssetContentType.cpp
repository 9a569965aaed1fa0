// Sniffing an asset's type: leading signatures, the RIFF WebP header, the ISO base media brand,
// then the text checks on the head.
#include "Hosting/Media/AssetContentType.h"

#include "Platform/Text/UnicodeText.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace vorlane::AssetContentType {

namespace {

using Bytes = std::span<const std::uint8_t>;

struct Signature {
    std::string_view bytes;
    std::string_view type;
};

// The TIFF marks hold a zero byte, so their lengths are spelled out: a view made from the bare
// literal would end at the zero and shrink "MM\0*" to "MM". No entry is a prefix of another, so
// the order affects only recognisedTypes().
const std::array<Signature, 9>& signatures() {
    static const std::array<Signature, 9> table{{
        {std::string_view("\x89PNG\r\n\x1a\n", 8), "image/png"},
        {"\xFF\xD8\xFF", "image/jpeg"},
        {"GIF87a", "image/gif"},
        {"GIF89a", "image/gif"},
        {"BM", "image/bmp"},
        {std::string_view("II*\0", 4), "image/tiff"},
        {std::string_view("MM\0*", 4), "image/tiff"},
        {"\x1A\x45\xDF\xA3", "video/webm"},
        {"<svg", "image/svg+xml"},
    }};
    return table;
}

struct Brand {
    std::string_view brand;
    std::string_view type;
};

constexpr std::array<Brand, 8> brands{{
    {"avif", "image/avif"},
    {"avis", "image/avif"},
    {"heic", "image/heic"},
    {"heix", "image/heic"},
    {"hevc", "image/heic"},
    {"hevx", "image/heic"},
    {"mif1", "image/heic"},
    {"msf1", "image/heic"},
}};

// A brand is compared as exactly four bytes, so the two trailing spaces are part of it.
constexpr std::string_view quickTimeBrand = "qt  ";
constexpr std::string_view quickTimeType = "video/quicktime";
constexpr std::string_view webpType = "image/webp";
constexpr std::string_view isoMediaType = "video/mp4";

// A view over the caller's bytes without a copy, valid only as long as they are.
std::string_view asText(Bytes bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's end, so a text shorter than the prefix compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

// Collected from the same tables detect() walks, so a new table row appears here by itself, while
// a type answered by a new hand-written rule needs its own add(). GIF has two signatures but is
// listed once.
const std::vector<std::string>& recognisedTypes() {
    static const std::vector<std::string> types = [] {
        std::vector<std::string> all;
        auto add = [&](std::string_view type) {
            if (std::find(all.begin(), all.end(), type) == all.end()) {
                all.emplace_back(type);
            }
        };
        for (const auto& signature : signatures()) {
            add(signature.type);
        }
        add(webpType);
        for (const auto& brand : brands) {
            add(brand.type);
        }
        add(quickTimeType);
        add(isoMediaType);
        add(htmlType);
        add(fragmentShaderType);
        return all;
    }();
    return types;
}

std::string detect(std::span<const std::uint8_t> bytes) {
    const std::string_view data = asText(bytes);
    for (const auto& signature : signatures()) {
        if (startsWith(data, signature.bytes)) {
            return std::string(signature.type);
        }
    }
    // RIFF also wraps other formats, so the form name at byte 8 decides; bytes 4 to 7 are a length
    // and are skipped. The size test comes first because substr throws when its start lies past
    // the end.
    if (data.size() >= 12 && data.substr(0, 4) == "RIFF" && data.substr(8, 4) == "WEBP") {
        return std::string(webpType);
    }
    // An ISO media file opens with a box length, then "ftyp", then its major brand. A brand
    // outside the table, such as "isom", counts as MP4.
    if (data.size() >= 12 && data.substr(4, 4) == "ftyp") {
        const std::string_view brand = data.substr(8, 4);
        for (const auto& known : brands) {
            if (known.brand == brand) {
                return std::string(known.type);
            }
        }
        return std::string(brand == quickTimeBrand ? quickTimeType : isoMediaType);
    }
    const std::string_view head =
        data.substr(0, std::min(data.size(), static_cast<std::size_t>(signatureByteBound)));
    // An XML prolog alone proves nothing; without "<svg" in the head the text goes on to the
    // checks below.
    if (startsWith(head, "<?xml") && contains(head, "<svg")) {
        return "image/svg+xml";
    }
    // HTML tags may be in either case, so only this check uses the folded copy.
    const std::string folded = platform::asciiLowercased(head);
    for (const std::string_view marker : {"<!doctype html", "<html", "<head", "<body"}) {
        if (contains(folded, marker)) {
            return std::string(htmlType);
        }
    }
    // Tested after HTML, so a page with a shader embedded in it stays a page.
    if (contains(head, "void main") &&
        (contains(head, "gl_FragColor") || contains(head, "gl_FragCoord") ||
         contains(head, "gl_FragDepth"))) {
        return std::string(fragmentShaderType);
    }
    return std::string(fallbackType);
}

} // namespace vorlane::AssetContentType
