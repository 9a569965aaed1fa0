// Feeds arbitrary requests to the asset scheme's answer. The input's first line is the request
// URL, its second the Range header (absent when there is no second line), and the rest the
// asset's bytes, whose sniffed type and length are its facts; the same header is also evaluated
// against lengths at the edges. Any answer must be a 200, 206 or 416 whose headers agree with its
// body, a range inside the asset, and a file only of the store's folder named by a content hash.
#include "Hosting/Media/AssetContentType.h"
#include "Hosting/Media/AssetSchemeHandler.h"
#include "fuzz/FuzzFinding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace {

using namespace vorlane;

using vorlane::fuzz::finding;

void checkRange(const std::optional<std::string>& header, std::int64_t length) {
    const AssetRange range = evaluateAssetRange(header, length);
    if (range.kind == AssetRange::Kind::satisfiable &&
        (range.first < 0 || range.first > range.last || range.last >= length)) {
        finding("a satisfiable range outside the asset");
    }
    if (range.kind != AssetRange::Kind::noUsableRange && length < 1) {
        finding("a range of an empty asset");
    }
}

void checkAnswer(const AssetAnswer& answer, const AssetFacts& facts,
                 const std::filesystem::path& folder) {
    const auto length = answer.header("Content-Length");
    if (answer.header("X-Content-Type-Options") != "nosniff" ||
        !answer.header("Content-Security-Policy")) {
        finding("an answer without its two strict headers");
    }
    switch (answer.status) {
    case 200:
    case 206:
        if (answer.body == AssetAnswer::Body::document) {
            if (length != std::to_string(answer.document.size())) {
                finding("a document whose length is not its own");
            }
            return;
        }
        if (answer.body != AssetAnswer::Body::assetBytes || answer.first < 0 ||
            answer.byteCount < 0 || answer.first > facts.byteCount ||
            answer.byteCount > facts.byteCount - answer.first ||
            length != std::to_string(answer.byteCount)) {
            finding("bytes outside the asset, or a length that is not theirs");
        }
        if (answer.status == 200 && (answer.first != 0 || answer.byteCount != facts.byteCount)) {
            finding("a whole answer that is not the whole asset");
        }
        if (answer.status == 206 && answer.header("Content-Range") !=
                                        "bytes " + std::to_string(answer.first) + "-" +
                                            std::to_string(answer.first + answer.byteCount - 1) +
                                            "/" + std::to_string(facts.byteCount)) {
            finding("a content range that is not the bytes sent");
        }
        if (answer.file.parent_path() != folder ||
            !isAssetContentHash(answer.file.filename().string())) {
            finding("a file outside the store's folder");
        }
        return;
    case 416:
        if (answer.body != AssetAnswer::Body::none ||
            answer.header("Content-Range") != "bytes */" + std::to_string(facts.byteCount)) {
            finding("an unsatisfiable answer with a body or without its range");
        }
        return;
    default:
        finding("a status the scheme never sends");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto firstBreak = input.find('\n');
    const std::string url(input.substr(0, firstBreak));
    std::optional<std::string> range;
    std::string_view rest;
    if (firstBreak != std::string_view::npos) {
        input.remove_prefix(firstBreak + 1);
        const auto secondBreak = input.find('\n');
        range = std::string(input.substr(0, secondBreak));
        if (secondBreak != std::string_view::npos) {
            rest = input.substr(secondBreak + 1);
        }
    }
    const std::span<const std::uint8_t> asset(reinterpret_cast<const std::uint8_t*>(rest.data()),
                                              rest.size());
    const AssetFacts facts{static_cast<std::int64_t>(asset.size()),
                           AssetContentType::detect(asset)};
    const auto& known = AssetContentType::recognisedTypes();
    if (facts.contentType != AssetContentType::fallbackType &&
        std::find(known.begin(), known.end(), facts.contentType) == known.end()) {
        finding("a sniffed type that is not recognised");
    }

    const std::filesystem::path folder = "/store";
    // Every hash the URL could name is permitted, so the grammar decides alone.
    std::set<std::string> permitted;
    const std::string path = url.substr(0, url.find_first_of("?#"));
    if (const auto slash = path.rfind('/'); slash != std::string::npos) {
        permitted.insert(path.substr(slash + 1));
    }
    const AssetSchemeHandler handler(folder, permitted);
    if (const auto answer = handler.answer({url, range}, facts)) {
        checkAnswer(*answer, facts, folder);
    }
    for (const std::int64_t length : {std::int64_t{0}, std::int64_t{1}, std::int64_t{10},
                                      facts.byteCount, std::numeric_limits<std::int64_t>::max()}) {
        checkRange(range, length);
    }
    return 0;
}
