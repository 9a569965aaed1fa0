// Loading built-in extensions the way the host does: into a resolution host through the extension
// loader, over a table of host services, with the extension objects kept by the test as the host
// keeps its built-in ones.
#pragma once

#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Extensions/ExtensionHostRegistries.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "Engine/Loading/LoadedContext.h"
#include "tests/Engine/Loading/LoaderTestSupport.h"
#include "tests/Engine/Resolution/ResolutionHostTestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::test_support {

inline std::shared_ptr<ExtensionHostRegistries>
builtInRegistries(std::shared_ptr<ResolutionHosting> host, ServiceTable::Services services) {
    return ExtensionHostRegistries::forTesting(
        std::move(host), ChromeStrategyRegistry::create(),
        std::make_shared<ExpansionStrategyRegistry>(),
        std::make_shared<CommandRegistryHost>(std::string(Identity::hostNamespace)),
        std::make_shared<InputBindingUnionRegistry>(),
        std::make_shared<BarSurfaceBindingUnionRegistry>(),
        std::make_shared<GestureBindingUnionRegistry>(), std::move(services),
        std::make_shared<DeclaredSettingsPaneRegistry>(),
        std::make_shared<BadgeKindUnionRegistry>());
}

// A resolution host, its registries over `services`, and a loader that trusts every candidate.
class BuiltInHost {
public:
    explicit BuiltInHost(ServiceTable::Services services)
        : registries(builtInRegistries(f.host, std::move(services))),
          loader(std::make_unique<ExtensionLoader>(
              registries, std::make_shared<testing::FixedClassifier>(),
              std::make_shared<QuarantineLedger>(3, std::make_shared<InMemoryQuarantineStore>()),
              SemanticVersion{1, 0, 0}, std::make_shared<InMemoryConsentStore>())) {}

    // Loads the extension object itself, as the host loads the built-in extensions it holds.
    ActivationStatus load(std::shared_ptr<Extension> extension) {
        const ExtensionManifest manifest = extension->manifest();
        return loader->load(ExtensionCandidate(
            manifest, [extension] { return extension; }, std::nullopt, std::nullopt));
    }

    std::vector<std::string> decorationIDs() const {
        std::vector<std::string> ids;
        for (const auto& decoration : f.host->decorations().ordered()) {
            ids.push_back(decoration->id());
        }
        return ids;
    }
    std::vector<std::string> badgeKinds() const {
        std::vector<std::string> kinds;
        for (const auto& descriptor : registries->badgeKinds().ordered()) {
            kinds.push_back(descriptor.kind);
        }
        return kinds;
    }
    std::vector<std::string> settingsPageIDs() const {
        std::vector<std::string> ids;
        for (const auto& pane : registries->settingsPanes().allPanes()) {
            ids.push_back(pane.page.id);
        }
        return ids;
    }

    HostFixture f;
    std::shared_ptr<ExtensionHostRegistries> registries;
    std::unique_ptr<ExtensionLoader> loader;
};

} // namespace vorlane::test_support
