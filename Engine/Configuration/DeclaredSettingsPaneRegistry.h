// The settings pages extensions declare: at most one per extension, a later declaration
// replacing the earlier one.
#pragma once

#include "Engine/Configuration/DeclaredSettingsPane.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Text/CanonicalString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vorlane {

// Main-thread owned; constructed empty.
class DeclaredSettingsPaneRegistry final {
public:
    DeclaredSettingsPaneRegistry();
    DeclaredSettingsPaneRegistry(const DeclaredSettingsPaneRegistry&) = delete;
    DeclaredSettingsPaneRegistry& operator=(const DeclaredSettingsPaneRegistry&) = delete;

    // Stores the pane under its extension identifier, replacing that extension's earlier pane.
    // The token removes the pane on its first dispose, on the main thread (asserted), but only
    // while the pane it stored is still there: once a later declaration of the same extension
    // replaced it, the stale token leaves the newer pane alone. A second dispose, or one after
    // the registry is gone, does nothing.
    std::shared_ptr<platform::Disposable> declare(DeclaredSettingsPane pane);

    // The pane of one extension, or nullopt.
    std::optional<DeclaredSettingsPane> pane(std::string_view extensionID) const;

    // One pane per extension, in ascending order of extension identifier (code point order of
    // the canonical form), so callers get a stable order.
    std::vector<DeclaredSettingsPane> allPanes() const;

private:
    struct Entry {
        DeclaredSettingsPane pane;
        std::uint64_t generation; // which declaration stored it
    };
    struct State {
        std::map<platform::CanonicalString, Entry> panes;
        std::uint64_t nextGeneration = 0;
    };

    std::shared_ptr<State> state_;
};

} // namespace vorlane
