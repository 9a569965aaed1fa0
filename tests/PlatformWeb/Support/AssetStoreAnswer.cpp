#include "tests/PlatformWeb/Support/AssetStoreAnswer.h"

#include "Hosting/Canvas/MediaWrapperDocument.h"
#include "Hosting/Media/AssetMeasurements.h"
#include "Hosting/Media/AssetSchemeHandler.h"

#include <optional>
#include <utility>

namespace vorlane::platform::testing {

WebSchemeAnswer assetStoreAnswer(std::filesystem::path store, std::set<std::string> permitted,
                                 std::shared_ptr<AssetStoreRequests> requests) {
    auto handler = std::make_shared<AssetSchemeHandler>(store, std::move(permitted));
    return [handler, store = std::move(store),
            requests](const WebSchemeRequest& request) -> std::optional<WebSchemeResponse> {
        std::optional<AssetFacts> facts;
        if (const auto hash = handler->permittedHash(request.url)) {
            if (const auto measured = measureAssetFile(store / *hash)) {
                facts = measured->facts;
            }
        }
        const auto range = request.header("Range");
        const auto answer = handler->answer(AssetRequest{request.url, range}, facts);
        if (!answer) {
            if (requests) {
                ++requests->refused;
            }
            return std::nullopt;
        }
        if (requests) {
            ++requests->answered;
            requests->ranged += range ? 1 : 0;
        }
        WebSchemeResponse response;
        response.status = answer->status;
        for (const auto& [name, value] : answer->headers) {
            response.headers.push_back({name, value});
        }
        switch (answer->body) {
        case AssetAnswer::Body::none:
            break;
        case AssetAnswer::Body::document:
            response.body = MediaWrapperDocument::htmlCarryingPolicy();
            break;
        case AssetAnswer::Body::assetBytes:
            response.body = WebFileRange{answer->file.string(), std::uint64_t(answer->first),
                                         std::uint64_t(answer->byteCount)};
            break;
        }
        return response;
    };
}

} // namespace vorlane::platform::testing
