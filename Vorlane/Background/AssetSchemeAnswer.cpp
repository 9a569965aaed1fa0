// The asset scheme's answers carried to the web view.
#include "Vorlane/Background/AssetSchemeAnswer.h"

#include "Hosting/Canvas/MediaWrapperDocument.h"
#include "Hosting/Media/AssetSchemeHandler.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace vorlane {

platform::WebSchemeAnswer assetSchemeAnswer(std::filesystem::path storeDirectory,
                                            std::set<std::string> permittedHashes,
                                            std::weak_ptr<AssetMeasurements> measurements,
                                            AssetSchemeObserver observer) {
    auto handler =
        std::make_shared<const AssetSchemeHandler>(storeDirectory, std::move(permittedHashes));
    return
        [handler, measurements = std::move(measurements), observer = std::move(observer),
         directory = std::move(storeDirectory)](
            const platform::WebSchemeRequest& asked) -> std::optional<platform::WebSchemeResponse> {
            std::optional<AssetFacts> facts;
            if (const auto hash = handler->permittedHash(asked.url)) {
                std::optional<AssetMeasurement> measured;
                if (const auto kept = measurements.lock()) {
                    measured = kept->measurement(*hash);
                }
                if (!measured) {
                    measured = measureAssetFile(directory / *hash);
                }
                if (measured) {
                    facts = measured->facts;
                }
            }
            const auto range = asked.header("Range");
            const auto answer = handler->answer(AssetRequest{asked.url, range}, facts);
            if (observer) {
                observer(answer.has_value(), range.has_value());
            }
            if (!answer) {
                return std::nullopt;
            }
            platform::WebSchemeResponse response;
            response.status = answer->status;
            for (const auto& [name, value] : answer->headers) {
                response.headers.push_back(platform::WebHeaderField{name, value});
            }
            switch (answer->body) {
            case AssetAnswer::Body::none:
                break;
            case AssetAnswer::Body::document:
                response.body = MediaWrapperDocument::htmlCarryingPolicy();
                break;
            case AssetAnswer::Body::assetBytes:
                response.body = platform::WebFileRange{
                    answer->file.string(), static_cast<std::uint64_t>(answer->first),
                    static_cast<std::uint64_t>(answer->byteCount)};
                break;
            }
            return response;
        };
}

} // namespace vorlane
