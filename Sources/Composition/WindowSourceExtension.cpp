// Building and registering the window source chain.
#include "Sources/Composition/WindowSourceExtension.h"

#include "Engine/Model/HostServiceKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/BuiltInManifest.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Composition/CompositionProducer.h"
#include "Sources/Composition/ExistenceOracle.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Sources/Composition/WindowChainServices.h"
#include "Sources/Windows/WindowSource.h"

#include <utility>

namespace vorlane {

namespace {

ExtensionManifest windowsManifest(std::string id) {
    return builtInSourceManifest(std::move(id), "Windows",
                                 "The bundled current-desktop window source.",
                                 {ContributionKind::itemSource, ContributionKind::inputBinding});
}

} // namespace

WindowSourceExtension::WindowSourceExtension(std::string id, std::string sourceID)
    : manifest_(windowsManifest(std::move(id))), sourceID_(std::move(sourceID)) {}

WindowSourceExtension::~WindowSourceExtension() {
    if (spaceChangeSubscription_) {
        spaceChangeSubscription_->dispose();
    }
}

void WindowSourceExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("WindowSourceExtension.activate");
    auto [windows, spaces, apps, oracle, store] = WindowChainServices::require(*context);

    // No vanish decision of an earlier activation carries over.
    oracle->resetCounters();
    const std::shared_ptr<SourceRegistration> registry = context->sources();

    // The inner source is neither registered nor subscribed: the producer polls it, and the
    // subscription below re-polls the whole chain.
    auto inner =
        WindowSource::create(sourceID_ + ".inner", std::move(windows), spaces, std::move(apps));
    auto producer = CompositionProducer::create(sourceID_, std::move(inner), std::move(store),
                                                std::move(oracle), registry);
    (void)registry->registerSource(std::move(producer));

    if (auto previous = std::exchange(spaceChangeSubscription_, nullptr)) {
        previous->dispose();
    }
    std::weak_ptr<SourceRegistration> weakRegistry = registry;
    spaceChangeSubscription_ = spaces->onSpaceChange([weakRegistry, id = sourceID_] {
        if (const auto target = weakRegistry.lock()) {
            target->signal(id);
        }
    });

    (void)context->inputBindings()->registerBindings(WindowSource::inputBindings());
}

std::vector<std::string> WindowSourceExtension::sectionTargets() {
    return {std::string(primarySectionAffinity)};
}

} // namespace vorlane
