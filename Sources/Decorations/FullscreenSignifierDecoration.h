// The window state marks: an item standing for a window full screen elsewhere or set aside is
// dimmed, unless the user switched that state's mark off; and the built-in extension that
// contributes them with the two settings of set-aside windows.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Extensions/Extension.h"
#include "Sources/Windows/MinimizedMarkStyle.h"
#include "Sources/Windows/MinimizedWindowPlacement.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// Run on the main thread at every decoration: the full "signify:" traits whose marks are off.
using HiddenSignifyStates = std::function<TextSet()>;

class FullscreenSignifierDecoration final : public ItemDecoration {
public:
    static constexpr double dimmedOpacity = 0.72;

    // Every item passes the filter.
    FullscreenSignifierDecoration(std::string id, HiddenSignifyStates hiddenStates);

    std::string id() const override { return id_; }
    ItemFilter filter() const override { return filter_; }
    // Sets the opacity to dimmedOpacity when the item carries a "signify:" trait that is not
    // hidden; otherwise the attributes are unchanged. Nothing else changes.
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts& facts) override;

private:
    std::string id_;
    ItemFilter filter_;
    HiddenSignifyStates hiddenStates_;
};

class FullscreenSignifierExtension final : public Extension {
public:
    static constexpr std::string_view minimizedMarkConfigKey = "minimized-mark-style";
    static constexpr std::string_view minimizedMarkConfigLabel = "Set aside";
    static constexpr std::string_view minimizedPlacementConfigKey = "minimized-window-placement";
    static constexpr std::string_view minimizedPlacementConfigLabel = "Set aside window";

    FullscreenSignifierExtension(std::string id, HiddenSignifyStates hiddenStates);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Contributes the decoration over the host's closure, then registers the settings page.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    // "Window State Marks": an "Appearance" section with the mark style picker and a "Placement"
    // section with the placement picker.
    SettingsPage settingsPage() const;

    // "none" is hidden; nothing stored and any other text (letter case counts) is dim.
    static MinimizedMarkStyle minimizedMarkStyle(const std::optional<std::string>& stored);
    // "folds-into-application" folds; nothing stored and any other text keeps the place.
    static MinimizedWindowPlacement
    minimizedWindowPlacement(const std::optional<std::string>& stored);

private:
    ExtensionManifest manifest_;
    HiddenSignifyStates hiddenStates_;
};

} // namespace vorlane
