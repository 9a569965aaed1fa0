// Activating the status item extension.
#include "Sources/StatusItems/StatusItemSourceExtension.h"

#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/BuiltInManifest.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/StatusItems/StatusItemSource.h"

#include <utility>

namespace vorlane {

// Describes the extension in a manifest at construction, and on activation resolves the service,
// builds the source and registers it. The extension keeps no reference to the source, which lives
// on through the references that registering hands out.
StatusItemSourceExtension::StatusItemSourceExtension(std::string id, std::string sourceID)
    : manifest_(builtInSourceManifest(std::move(id), "Menu bar items",
                                      "The bundled tray of the system menu bar extras.",
                                      {ContributionKind::itemSource})),
      sourceID_(std::move(sourceID)) {}

void StatusItemSourceExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("StatusItemSourceExtension.activate");
    auto service = requireHostService<StatusItemService, StatusItemSourceActivationError>(
        *context, StatusItemService::serviceKey);
    // The source ID is copied, not moved, because sourceID() still has to return it after
    // activation.
    StatusItemSource::create(sourceID_, std::move(service))->registerIn(context->sources());
}

// Has to name the section in which the source places its items.
std::vector<std::string> StatusItemSourceExtension::sectionTargets() {
    return {std::string(primarySectionAffinity)};
}

} // namespace vorlane
