// The one way the media canvas reads stored media: the "vorlane-asset" scheme, which serves only
// the hashes its canvas was made with, answers byte ranges so video can seek, labels every answer
// with the sniffed type of the whole asset and attaches strict headers. A request whose query is
// "document" gets the media wrapper page instead of the bytes.
//
// The answer is pure: it names the status, the headers and what the body is (the wrapper page,
// or a byte range of the asset's file), and reads nothing itself. What it needs of the asset (its
// length and type) is measured once from the file and kept (AssetMeasurements), so a request
// costs no read of the asset, and the body is read from the file by whoever sends it, only the
// range asked for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane {

// What the scheme needs of a held asset: its length in bytes and the type of its content.
struct AssetFacts {
    std::int64_t byteCount = 0;
    std::string contentType;

    bool operator==(const AssetFacts&) const = default;
};

struct AssetRequest {
    std::string url;
    // The "Range" header's value, when the request has one.
    std::optional<std::string> range;
};

// A "Range" header against an asset's length: no usable range (the whole asset is served), a
// satisfiable range of bytes first to last inclusive, or unsatisfiable.
struct AssetRange {
    enum class Kind { noUsableRange, satisfiable, unsatisfiable };
    Kind kind = Kind::noUsableRange;
    std::int64_t first = 0;
    std::int64_t last = 0;

    bool operator==(const AssetRange&) const = default;
};

// As the asset store names its files: 64 lower-case hexadecimal digits of a SHA-256 digest.
bool isAssetContentHash(std::string_view text);

AssetRange evaluateAssetRange(const std::optional<std::string>& header, std::int64_t length);

struct AssetAnswer {
    enum class Body { none, document, assetBytes };

    int status = 0;
    // In the order they are sent; numbers in plain decimal.
    std::vector<std::pair<std::string, std::string>> headers;
    Body body = Body::none;
    // Body::document: the page's UTF-8 text.
    std::string document;
    // Body::assetBytes: the file and the bytes of it to send (possibly none, for an empty asset).
    std::filesystem::path file;
    std::int64_t first = 0;
    std::int64_t byteCount = 0;

    // The value of a header, when the answer has it.
    std::optional<std::string> header(std::string_view name) const;
};

// The planted fault of the scheme: any held content hash is served, permitted or not.
inline constexpr std::string_view assetSchemeIgnoresPermittedSetFault =
    "asset-scheme-ignores-permitted-set";

class AssetSchemeHandler final {
public:
    static constexpr std::string_view scheme = "vorlane-asset";

    AssetSchemeHandler(std::filesystem::path storeDirectory, std::set<std::string> permittedHashes);

    const std::set<std::string>& permittedHashes() const;

    // The hash a request URL names ("vorlane-asset://" host "/" hash ["?" query]: the last path
    // component; the host is not looked at), when it is one this handler serves (and a content
    // hash as the store names its files). Whoever serves
    // the request measures the asset of that hash and hands its facts to answer().
    std::optional<std::string> permittedHash(std::string_view url) const;

    // None when the request is refused: a URL of another scheme or a hash not permitted, or no
    // facts (the store does not hold the asset or cannot read it). A refused request is failed
    // without any status.
    std::optional<AssetAnswer> answer(const AssetRequest& request,
                                      const std::optional<AssetFacts>& facts) const;

private:
    std::filesystem::path storeDirectory_;
    std::set<std::string> permittedHashes_;
};

} // namespace vorlane
