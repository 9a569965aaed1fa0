/*
 * Builds the pieces a settings check needs without a bar: registries with a loader over them, the
 * stored chrome values as text, and a settings model. The pane registry ties them together, since
 * the loader's registries and the model are meant to share one instance. A caller makes the host,
 * loads extensions through its loader, and passes the host's panes to the model. The stored values
 * are read separately and reach the model only through the value callback the caller supplies.
 */
#include "Probes/SettingsWindow/ProbeSettingsHost.h"

#include "Engine/Commands/CommandRegistryHost.h"
#include "Engine/Configuration/ChromeStrategyRegistry.h"
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/SettingsReader.h"
#include "Engine/Configuration/VersionPalette.h"
#include "Engine/Contributions/BarSurfaceBindingUnionRegistry.h"
#include "Engine/Contributions/ExpansionStrategyRegistry.h"
#include "Engine/Contributions/GestureBindingUnionRegistry.h"
#include "Engine/Contributions/InputBindingUnionRegistry.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Extensions/ExtensionHostRegistries.h"
#include "Engine/Extensions/Identity.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Engine/Trust/BundledTrustClassifier.h"
#include "Engine/Trust/InMemoryQuarantineStore.h"
#include "Engine/Trust/QuarantineLedger.h"
#include "Engine/Trust/SignatureReader.h"
#include "Hosting/Stores/ConfigStore.h"

#include <exception>
#include <utility>
#include <vector>

namespace vorlane::probes {

ProbeSettingsHost makeProbeSettingsHost(ServiceTable::Services services) {
    ProbeSettingsHost host;
    // Panes and kinds are kept in the host as well as handed to the registries below, so the
    // caller holds the same instances the loader works with.
    host.panes = std::make_shared<DeclaredSettingsPaneRegistry>();
    host.kinds = std::make_shared<BadgeKindUnionRegistry>();
    auto resolution =
        ResolutionHost::create(std::make_shared<FlexLayoutManager>(), SectionModel{{}, "main"},
                               std::make_shared<CoalescingWindow>());
    std::shared_ptr<ExtensionHostRegistries> registries = ExtensionHostRegistries::forTesting(
        resolution, ChromeStrategyRegistry::create(), std::make_shared<ExpansionStrategyRegistry>(),
        std::make_shared<CommandRegistryHost>(std::string(Identity::extensionNamespace)),
        std::make_shared<InputBindingUnionRegistry>(),
        std::make_shared<BarSurfaceBindingUnionRegistry>(),
        std::make_shared<GestureBindingUnionRegistry>(), std::move(services), host.panes,
        host.kinds);
    // The ledger sits on a new in-memory store, so each host starts with its own quarantine
    // records.
    host.loader = std::make_shared<ExtensionLoader>(
        registries,
        std::make_shared<const BundledTrustClassifier>(
            std::make_shared<const RefusingSignatureReader>()),
        std::make_shared<QuarantineLedger>(3, std::make_shared<InMemoryQuarantineStore>()),
        SemanticVersion{1, 0, 0});
    return host;
}

StoredChromeValues readStoredChromeValues(ProbeReport& report, std::string_view tag,
                                          std::string_view without) {
    const std::string prefix = std::string(tag) + ": config=";
    const std::string defaults = std::string(without) + " at their declared defaults";
    const auto url = ConfigStore::url();
    const auto bytes = ConfigStore::read(url);
    if (!bytes) {
        report.fact(prefix + "absent, " + defaults);
        return std::nullopt;
    }
    // Decoding and the conversion to text both sit inside the try, so a failure in either gives
    // one "unreadable" line and no values, not a partial map.
    try {
        const UniformVersionPalette palette(SemanticVersion{1, 0, 0});
        const auto imported = PresetEnvelopeIO::importPreset(*bytes, palette);
        std::map<std::string, std::string> values;
        for (const auto& [key, value] : imported.snapshot.chromeStrategy.settings.values) {
            values[key] = settingsValueText(value);
        }
        // A configuration that decodes but stores no chrome values returns an empty map with a
        // count of 0, which is distinct from the nullopt of an absent or unreadable one.
        report.fact(prefix + url.filename().string() +
                    " storedChromeValues=" + std::to_string(values.size()));
        return values;
    } catch (const std::exception& error) {
        report.fact(prefix + "unreadable (" + error.what() + "), " + defaults);
        return std::nullopt;
    }
}

std::shared_ptr<const SettingsHostModel>
probeSettingsModel(std::shared_ptr<DeclaredSettingsPaneRegistry> panes, SettingsHostPages pages,
                   SettingsHostModel::SettingValue values) {
    // The two identifier lists have the same type, so swapping them would still compile: the
    // grouping pair comes first, the badge pair second.
    return std::make_shared<const SettingsHostModel>(
        std::move(panes),
        std::vector<std::string>{builtin::groupingSettings, builtin::groupMembership},
        std::vector<std::string>{builtin::windowCount, builtin::notifications}, std::move(pages),
        std::move(values));
}

} // namespace vorlane::probes
