// Declared settings panes and the tokens that withdraw them.
#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

#include <string>
#include <utility>

namespace vorlane {

namespace {

// The planted fault of a deactivation: the extension's pane stays registered after its rollback.
constexpr std::string_view withdrawalKeepsPaneFault = "deactivate-keeps-settings-pane";

// Withdrawing a pane touches main-thread state, so every dispose() is checked.
class SettingsPaneDisposable final : public platform::Disposable {
public:
    explicit SettingsPaneDisposable(std::shared_ptr<platform::Disposable> registration)
        : registration_(std::move(registration)) {}

    void dispose() override {
        platform::assertMainThread("SettingsPaneDisposable.dispose");
        // Returning here leaves the wrapped registration undisposed, so the pane stays in the
        // table.
        if (platform::plantedFault(withdrawalKeepsPaneFault)) {
            return;
        }
        registration_->dispose();
    }

private:
    // The token that does the removal; this wrapper adds the thread check in front of it.
    std::shared_ptr<platform::Disposable> registration_;
};

} // namespace

// The table lives in a shared State, not in the registry object itself, so that tokens can be tied
// to it.
DeclaredSettingsPaneRegistry::DeclaredSettingsPaneRegistry() : state_(std::make_shared<State>()) {}

std::shared_ptr<platform::Disposable>
DeclaredSettingsPaneRegistry::declare(DeclaredSettingsPane pane) {
    // Built first, because the pane that holds the identifier is moved into the entry below.
    platform::CanonicalString key(pane.extensionID);
    // Numbers start at 0 and are not reused. If an extension declares twice, its panes get 0 and
    // 1; the first token then finds 1, not its own 0, and erases nothing.
    const std::uint64_t generation = state_->nextGeneration++;
    // The key is copied here, as the removal callback still needs it.
    state_->panes.insert_or_assign(key, Entry{std::move(pane), generation});
    auto registration = platform::makeRegistryToken<State>(
        state_, [key = std::move(key), generation](State& state) {
            const auto found = state.panes.find(key);
            if (found != state.panes.end() && found->second.generation == generation) {
                state.panes.erase(found);
            }
        });
    return std::make_shared<SettingsPaneDisposable>(std::move(registration));
}

std::optional<DeclaredSettingsPane>
DeclaredSettingsPaneRegistry::pane(std::string_view extensionID) const {
    // The identifier goes through the same canonical form as in declare, otherwise an equivalent
    // spelling could miss its pane.
    const auto found = state_->panes.find(platform::CanonicalString(extensionID));
    if (found == state_->panes.end()) {
        return std::nullopt;
    }
    return found->second.pane;
}

std::vector<DeclaredSettingsPane> DeclaredSettingsPaneRegistry::allPanes() const {
    std::vector<DeclaredSettingsPane> panes;
    panes.reserve(state_->panes.size());
    // The map is ordered by key, so no sorting is needed.
    for (const auto& [key, entry] : state_->panes) {
        panes.push_back(entry.pane);
    }
    return panes;
}

} // namespace vorlane
