// Building an application's item.
#include "Sources/Applications/ApplicationItem.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Applications/DesktopEntryReader.h"
#include "Platform/Faults/PlantedFault.h"
#include "Sources/Composition/CompositionProducer.h"
#include "Sources/Windows/WindowSource.h"

#include <functional>
#include <optional>
#include <utility>

namespace vorlane::ApplicationItem {

platform::Task<SourceItem> make(std::shared_ptr<AppService> apps, std::string bundleID,
                                std::string id, ItemIdentity identity, Placement placement,
                                std::optional<KeptStart> kept) {
    const std::optional<std::string> icon = co_await apps->appIconToken(bundleID);
    const std::optional<std::string> name = co_await apps->installedApplicationName(bundleID);
    ImageRef image = icon ? ImageRef::hostImage(*icon) : ImageRef::systemSymbol("app.badge");
    if (!icon && platform::plantedFault("absent-launcher-gets-host-image")) {
        // The planted fault: an application nobody has installed borrows a host image.
        image = ImageRef::hostImage(bundleID);
    }
    std::string title = name && !name->empty() ? *name : bundleID;
    if (platform::plantedFault("launcher-title-is-identifier")) {
        // The planted fault: the launcher is titled with its identifier, the unresolved look.
        title = bundleID;
    }

    CapabilitySet capabilities;
    capabilities.vend(
        CapabilityKeys::activate,
        std::function<platform::Task<void>()>([apps, bundleID, kept = std::move(kept)] {
            return kept ? apps->activateKept(bundleID, kept->commandLine)
                        : apps->activate(bundleID);
        }));
    SourceItem item{std::move(id),           std::move(identity),
                    std::move(placement),    RenderSpec::icon(std::move(image), std::move(title)),
                    std::move(capabilities), TextSet{WindowSource::appTrait(bundleID)}};
    co_return item;
}

TextSet orderTraits(const std::vector<OrderedItem>& order) {
    TextSet traits;
    for (const OrderedItem& item : order) {
        traits.insert(item.traits.begin(), item.traits.end());
    }
    return traits;
}

bool hasItemOnBar(const TextSet& orderTraits, const std::string& bundleID) {
    const auto shown = [&](const std::string& application) {
        const std::string trait = WindowSource::appTrait(application);
        return textSetContains(orderTraits, trait) ||
               textSetContains(orderTraits,
                               std::string(CompositionProducer::heldApplicationPrefix) + trait);
    };
    // An application kept before its desktop entry was installed is kept under the identifier
    // its windows' class gave it, and runs now under its entry's: that name with ".desktop".
    const std::string entry = platform::desktopFileID(bundleID);
    return shown(bundleID) || (entry != bundleID && shown(entry));
}

} // namespace vorlane::ApplicationItem
