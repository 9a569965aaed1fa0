// Activating the trash extension.
#include "Sources/Trash/TrashSourceExtension.h"

#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/BuiltInManifest.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Trash/TrashSource.h"

#include <utility>

namespace vorlane {

// Gathers what the Trash source needs and registers it: the IDs and the eject callbacks come in at
// construction, the three services from the context at activation. All lookups come before the
// source is created, so there is nothing to undo when one fails. The extension keeps no reference
// to the source it registers.
TrashSourceExtension::TrashSourceExtension(
    std::string id, std::string sourceID,
    std::function<void(const std::string& reason)> onVolumeEjectFailed,
    std::function<void()> onVolumeEjectSucceeded)
    : manifest_(builtInSourceManifest(std::move(id), "Trash",
                                      "The bundled Trash item that discards windows dropped onto "
                                      "it.",
                                      {ContributionKind::itemSource})),
      sourceID_(std::move(sourceID)), onVolumeEjectFailed_(std::move(onVolumeEjectFailed)),
      onVolumeEjectSucceeded_(std::move(onVolumeEjectSucceeded)) {}

void TrashSourceExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("TrashSourceExtension.activate");
    auto closer =
        requireHostService<WindowCloser, TrashActivationError>(*context, WindowCloser::serviceKey);
    auto trash =
        requireHostService<TrashService, TrashActivationError>(*context, TrashService::serviceKey);
    auto volumes = requireHostService<VolumeEjecter, TrashActivationError>(
        *context, VolumeEjecter::serviceKey);
    // The services are locals and are moved into the source. The ID and callbacks are members and
    // are copied, so the extension keeps them and another activation would pass the same values.
    TrashSource::create(sourceID_, std::move(closer), std::move(trash), std::move(volumes),
                        onVolumeEjectFailed_, onVolumeEjectSucceeded_)
        ->registerIn(context->sources());
}

// Has to name the section in which TrashSource::items places the Trash.
std::vector<std::string> TrashSourceExtension::sectionTargets() {
    return {std::string(widgetsSectionAffinity)};
}

} // namespace vorlane
