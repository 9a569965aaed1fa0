// Declared application icons as an item decoration.
#include "Hosting/Previews/DeclaredIconDecoration.h"

#include "Hosting/Interaction/PreviewThumbnailLayout.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <string_view>
#include <utility>

namespace vorlane {

namespace {

// The planted fault of the decoration: a declared icon reaches every application's items.
constexpr std::string_view reachesUnmatchedItemsFault = "declared-icon-reaches-unmatched-items";

} // namespace

const std::map<std::string, ExtensionManifest>& LoaderDeclaredIconSource::manifests() const {
    static const std::map<std::string, ExtensionManifest> none;
    const auto loader = loader_.lock();
    return loader ? loader->manifests() : none;
}

bool LoaderDeclaredIconSource::hasLiveContributions(const std::string& id) const {
    const auto loader = loader_.lock();
    return loader && loader->hasLiveContributions(id);
}

DeclaredIconDecoration::DeclaredIconDecoration(std::string id,
                                               std::shared_ptr<const DeclaredIconSource> source)
    : id_(std::move(id)), source_(std::move(source)) {
    if (!source_) {
        throw std::invalid_argument("DeclaredIconDecoration: null source");
    }
}

RenderAttributes DeclaredIconDecoration::decorate(const RenderAttributes& attributes,
                                                  const ItemFacts& facts) {
    platform::assertMainThread("DeclaredIconDecoration.decorate");
    const auto bundleID = NonWindowPreviewProvider::fallbackIconBundleID(facts.traits);
    if (!bundleID) {
        return attributes;
    }
    // The manifests are keyed in ascending identifier order, so the first active extension to
    // declare an icon wins whatever order the extensions loaded in.
    for (const auto& [extensionID, manifest] : source_->manifests()) {
        if (!source_->hasLiveContributions(extensionID)) {
            continue;
        }
        auto icon = manifest.icons.find(*bundleID);
        if (icon == manifest.icons.end() && !manifest.icons.empty() &&
            platform::plantedFault(reachesUnmatchedItemsFault)) {
            icon = manifest.icons.begin();
        }
        if (icon != manifest.icons.end()) {
            RenderAttributes decorated = attributes;
            decorated.image = icon->second;
            return decorated;
        }
    }
    return attributes;
}

} // namespace vorlane
