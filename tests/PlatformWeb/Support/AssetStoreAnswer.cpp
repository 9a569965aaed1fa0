// The program's own answer of the asset scheme, with a count of what was asked.
#include "tests/PlatformWeb/Support/AssetStoreAnswer.h"

#include "Vorlane/Background/AssetSchemeAnswer.h"

#include <utility>

namespace vorlane::platform::testing {

WebSchemeAnswer assetStoreAnswer(std::filesystem::path store, std::set<std::string> permitted,
                                 std::shared_ptr<AssetStoreRequests> requests) {
    AssetSchemeObserver observer;
    if (requests) {
        observer = [requests](bool answered, bool ranged) {
            if (answered) {
                ++requests->answered;
                requests->ranged += ranged ? 1 : 0;
            } else {
                ++requests->refused;
            }
        };
    }
    return assetSchemeAnswer(std::move(store), std::move(permitted), {}, std::move(observer));
}

} // namespace vorlane::platform::testing
