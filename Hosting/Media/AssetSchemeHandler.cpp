// The scheme's URL and range grammar and the table of answers.
#include "Hosting/Media/AssetSchemeHandler.h"

#include "Hosting/Canvas/CanvasContentSecurityPolicy.h"
#include "Hosting/Canvas/MediaWrapperDocument.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Text/NumberText.h"

#include <algorithm>

namespace vorlane {

namespace {

constexpr std::string_view rangeUnit = "bytes=";

// The whole text: an optional sign and decimal digits, fitting 64 signed bits.
std::optional<std::int64_t> readDecimal(std::string_view text) {
    // Drops a plus only when a digit follows: "+5" reads as 5, while "+-5" is passed on unchanged
    // and does not turn into -5.
    if (text.size() >= 2 && text.front() == '+' && text[1] >= '0' && text[1] <= '9') {
        text.remove_prefix(1);
    }
    return platform::parseInt64(text);
}

struct RequestURL {
    std::string hash;
    // Empty optional without a "?"; a URL ending in "?" has a query that is the empty string.
    std::optional<std::string> query;
};

// Folds only the first text, so the second must already be lower case. The size test also keeps
// std::equal from running past the shorter one.
bool equalsFolded(std::string_view text, std::string_view lowerCase) {
    return text.size() == lowerCase.size() &&
           std::equal(text.begin(), text.end(), lowerCase.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

// Cuts from the back: the fragment first, since a "?" behind "#" belongs to it, then the query,
// since a "/" inside it must not count as path. After the scheme, "store/abc?q=/1#f" gives the
// hash "abc" and the query "q=/1".
std::optional<RequestURL> readRequestURL(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos ||
        !equalsFolded(url.substr(0, schemeEnd), AssetSchemeHandler::scheme)) {
        return std::nullopt;
    }
    std::string_view rest = url.substr(schemeEnd + 3);
    if (const auto fragment = rest.find('#'); fragment != std::string_view::npos) {
        rest = rest.substr(0, fragment);
    }
    RequestURL parsed;
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        parsed.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    const auto pathStart = rest.find('/');
    if (pathStart == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view path = rest.substr(pathStart);
    // The last path segment, not yet checked for its form. A path ending in "/" gives an empty
    // text, which isAssetContentHash() refuses.
    parsed.hash = std::string(path.substr(path.rfind('/') + 1));
    return parsed;
}

std::string decimal(std::int64_t value) {
    return std::to_string(value);
}

} // namespace

// Lower-case hexadecimal only. No "/" or "." passes, which is what lets callers join the text to
// the store's folder as a file name.
bool isAssetContentHash(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A header that is absent or not understood means the whole asset; only a start at or past the end
// is unsatisfiable. For 1,000 bytes, "bytes=200-299" gives 200 to 299, "bytes=900-5000" gives 900
// to 999, and "bytes=1000-" is unsatisfiable.
AssetRange evaluateAssetRange(const std::optional<std::string>& header, std::int64_t length) {
    const AssetRange whole;
    // An empty asset has no last byte, as length - 1 would be -1, so its range is ignored. A
    // header shorter than the unit compares unequal, which keeps the substr below in bounds.
    if (!header || length < 1 || header->compare(0, rangeUnit.size(), rangeUnit) != 0) {
        return whole;
    }
    const std::string_view ranges = std::string_view(*header).substr(rangeUnit.size());
    const auto dash = ranges.find('-');
    // Several ranges would need a multipart answer, which is not produced here, so the whole asset
    // is sent.
    if (ranges.find(',') != std::string_view::npos || dash == std::string_view::npos) {
        return whole;
    }
    const std::string_view startPart = ranges.substr(0, dash);
    const std::string_view endPart = ranges.substr(dash + 1);
    if (startPart.empty()) {
        if (endPart.empty()) {
            return whole;
        }
        const auto suffix = readDecimal(endPart);
        if (!suffix || *suffix < 1) {
            return whole;
        }
        // Without a start, the number counts bytes from the end: "-300" of 1,000 starts at 700. A
        // suffix longer than the asset starts at 0.
        const std::int64_t first = *suffix <= length ? length - *suffix : 0;
        return AssetRange{AssetRange::Kind::satisfiable, first, length - 1};
    }
    const auto first = readDecimal(startPart);
    if (!first || *first < 0) {
        return whole;
    }
    if (*first >= length) {
        return AssetRange{AssetRange::Kind::unsatisfiable, 0, 0};
    }
    if (endPart.empty()) {
        return AssetRange{AssetRange::Kind::satisfiable, *first, length - 1};
    }
    const auto last = readDecimal(endPart);
    // A reversed range such as "300-200" is treated as unusable, not as unsatisfiable.
    if (!last || *last < *first) {
        return whole;
    }
    return AssetRange{AssetRange::Kind::satisfiable, *first, std::min(*last, length - 1)};
}

std::optional<std::string> AssetAnswer::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        // Names are compared exactly, case included, and the first match wins.
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

AssetSchemeHandler::AssetSchemeHandler(std::filesystem::path storeDirectory,
                                       std::set<std::string> permittedHashes)
    : storeDirectory_(std::move(storeDirectory)), permittedHashes_(std::move(permittedHashes)) {}

const std::set<std::string>& AssetSchemeHandler::permittedHashes() const {
    return permittedHashes_;
}

std::optional<std::string> AssetSchemeHandler::permittedHash(std::string_view url) const {
    // Nothing but a content hash is ever joined to the store's folder, whatever the permitted
    // set holds.
    auto parsed = readRequestURL(url);
    if (!parsed || !isAssetContentHash(parsed->hash)) {
        return std::nullopt;
    }
    // The planted fault lifts only this membership test; the check of the hash's form above still
    // applies.
    if (permittedHashes_.count(parsed->hash) == 0 &&
        !platform::plantedFault(assetSchemeIgnoresPermittedSetFault)) {
        return std::nullopt;
    }
    // A member of a local is not moved implicitly on return, so without std::move the string would
    // be copied.
    return std::move(parsed->hash);
}

// Decides status, headers and byte range from the request and the facts alone. The asset is not
// opened here: the caller gets the file's path with the first byte and the count to send.
std::optional<AssetAnswer>
AssetSchemeHandler::answer(const AssetRequest& request,
                           const std::optional<AssetFacts>& facts) const {
    const auto hash = permittedHash(request.url);
    if (!hash || !facts || facts->byteCount < 0) {
        return std::nullopt;
    }
    // Parsed again for the query; it cannot be empty here, because permittedHash() has just read
    // the same URL.
    const auto parsed = readRequestURL(request.url);
    const bool isDocument = parsed->query == MediaWrapperDocument::documentQuery;
    const std::int64_t length = facts->byteCount;

    AssetAnswer answer;
    // These two headers are added before the cases part, so the wrapper document, the asset bytes
    // and the 416 answer all carry them.
    answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
    answer.headers.emplace_back(
        "Content-Security-Policy",
        isDocument ? MediaWrapperDocument::policy()
                   : std::string(CanvasContentSecurityPolicy::personSuppliedValue));
    // Returns before the range is looked at, so the wrapper document is always sent whole. Its
    // length is that of the generated text and not of the asset.
    if (isDocument) {
        answer.status = 200;
        answer.body = AssetAnswer::Body::document;
        answer.document = MediaWrapperDocument::html();
        answer.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
        answer.headers.emplace_back("Content-Length",
                                    decimal(static_cast<std::int64_t>(answer.document.size())));
        return answer;
    }
    const AssetRange range = evaluateAssetRange(request.range, length);
    switch (range.kind) {
    case AssetRange::Kind::noUsableRange:
        answer.status = 200;
        answer.headers.emplace_back("Content-Type", facts->contentType);
        // Announced on the full answer too, which tells the client that it may ask for parts
        // later.
        answer.headers.emplace_back("Accept-Ranges", "bytes");
        answer.headers.emplace_back("Content-Length", decimal(length));
        answer.body = AssetAnswer::Body::assetBytes;
        answer.first = 0;
        answer.byteCount = length;
        break;
    case AssetRange::Kind::satisfiable:
        answer.status = 206;
        answer.headers.emplace_back("Content-Type", facts->contentType);
        answer.headers.emplace_back("Accept-Ranges", "bytes");
        // Both ends are inclusive, hence the + 1 in the length: 200 to 299 of 1,000 gives "bytes
        // 200-299/1000" and a length of 100.
        answer.headers.emplace_back("Content-Range", "bytes " + decimal(range.first) + "-" +
                                                         decimal(range.last) + "/" +
                                                         decimal(length));
        answer.headers.emplace_back("Content-Length", decimal(range.last - range.first + 1));
        answer.body = AssetAnswer::Body::assetBytes;
        answer.first = range.first;
        answer.byteCount = range.last - range.first + 1;
        break;
    case AssetRange::Kind::unsatisfiable:
        answer.status = 416;
        // Tells the client the real length, so that it can ask again within bounds.
        answer.headers.emplace_back("Content-Range", "bytes */" + decimal(length));
        answer.body = AssetAnswer::Body::none;
        break;
    }
    // The path is set only when asset bytes are to be sent; the document and the 416 answer leave
    // it empty.
    if (answer.body == AssetAnswer::Body::assetBytes) {
        answer.file = storeDirectory_ / *hash;
    }
    return answer;
}

} // namespace vorlane
