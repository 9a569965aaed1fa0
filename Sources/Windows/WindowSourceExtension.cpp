// Building and registering the window source chain.
#include "Sources/Windows/WindowSourceExtension.h"

#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Common/SourceServiceKeys.h"
#include "Sources/Composition/CompositionProducer.h"
#include "Sources/Composition/ExistenceOracle.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Sources/Windows/WindowSource.h"
#include "Sources/Windows/WindowSourceActivationError.h"

#include <utility>

namespace vorlane {

namespace {

template <class T>
std::shared_ptr<T> requireService(ExtensionContext& context, std::string_view key) {
    const std::string name(key);
    auto service = hostServiceAs<T>(context.service(name));
    if (!service) {
        throw WindowSourceActivationError::missingService(name);
    }
    return service;
}

ExtensionManifest windowsManifest(std::string id) {
    ExtensionManifest manifest;
    manifest.id = std::move(id);
    manifest.name = "Windows";
    manifest.summary = "The bundled current-Space window source.";
    manifest.contributes = {ContributionKind::itemSource, ContributionKind::inputBinding};
    manifest.minimumHostVersion = SemanticVersion{1, 0, 0};
    manifest.version = SemanticVersion{1, 0, 0};
    manifest.userMayDisable = true;
    manifest.strings.en = {{"title", "Windows"}};
    return manifest;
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
    auto windows = requireService<WindowService>(*context, SourceServiceKeys::windows);
    auto spaces = requireService<SpaceService>(*context, SourceServiceKeys::spaces);
    auto apps = requireService<AppService>(*context, SourceServiceKeys::apps);
    auto oracle = requireService<ExistenceOracle>(*context, SourceServiceKeys::existenceOracle);
    auto store = requireService<UserGroupStore>(*context, SourceServiceKeys::userGroupStore);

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
