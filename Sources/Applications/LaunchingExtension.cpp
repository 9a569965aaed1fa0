// Activating the launching extension.
#include "Sources/Applications/LaunchingExtension.h"

#include "Engine/Model/HostServiceKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Applications/LaunchingSource.h"
#include "Sources/Common/BuiltInManifest.h"
#include "Sources/Common/IdentityGrammar.h"

#include <utility>

namespace vorlane {

LaunchingExtension::LaunchingExtension(std::string id, std::string sourceID)
    : manifest_(builtInSourceManifest(std::move(id), "App Starting",
                                      "Shows an application starting before it has a window.",
                                      {ContributionKind::itemSource})),
      sourceID_(std::move(sourceID)) {}

void LaunchingExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("LaunchingExtension.activate");
    auto apps =
        requireHostService<AppService, LaunchingActivationError>(*context, HostServiceKeys::apps);
    auto membership = requireHostService<MembershipReader, LaunchingActivationError>(
        *context, HostServiceKeys::membership);
    auto launching = requireHostService<LaunchingService, LaunchingActivationError>(
        *context, LaunchingService::serviceKey);
    LaunchingSource::create(sourceID_, std::move(apps), std::move(membership), std::move(launching))
        ->registerIn(context->sources());
}

std::vector<std::string> LaunchingExtension::sectionTargets() {
    return {std::string(launchersSectionAffinity)};
}

} // namespace vorlane
