// Keeping an application on the bar: one item-menu row that keeps the application's launcher on
// the bar after it quits, or stops keeping it, the setting that switches the row off, and the
// reading of the application an item names.
#pragma once

#include "Engine/Commands/MenuContribution.h"
#include "Engine/Configuration/SettingsRow.h"
#include "Hosting/Interaction/ItemMenuRowVisibility.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Main thread only.
class ApplicationKeepMenu final : public MenuContribution {
public:
    static constexpr std::string_view verb = "app.vorlane.applicationverbs.keep-on-bar";
    static constexpr std::int64_t menuOrder = 20;

    using IsKept = std::function<bool(const std::string& bundleID)>;

    explicit ApplicationKeepMenu(IsKept isKept);

    // Items that offer activation.
    ItemFilter filter() const override;
    // One row, "Keep on the bar" or "Stop keeping it on the bar", for an item that names an
    // application; none otherwise.
    std::vector<MenuEntry> entries(const ItemFacts& facts) override;

    // The application an identity names: "bundle:" + id, "window:" + id + ":" + number, or
    // "group:app:" + id (split at every ":", empty fields kept); none for every other shape
    // and for an empty identifier.
    static std::optional<std::string> bundleID(const ItemIdentity& identity);
    static std::string title(bool isKept);

private:
    IsKept isKept_;
};

// The filter the verb rows and the keep row share: items offering "activate".
ItemFilter activatableItems();

struct ApplicationKeepVisibility {
    static constexpr bool shipped = true;
    static constexpr std::string_view configKey = "show.keepOnBar";

    // A stored "false" hides the keep row; anything else leaves it shown.
    static ItemMenuRowVisibility rowVisibility(const std::optional<std::string>& stored);
};

namespace ApplicationKeepSettingsRows {

// The one toggle that switches the keep row.
std::vector<SettingsRow> rows();

} // namespace ApplicationKeepSettingsRows

} // namespace vorlane
