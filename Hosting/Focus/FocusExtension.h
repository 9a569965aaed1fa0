// The built-in Focus mode extension: its manifest, every setting with its label and default,
// the readers that turn a stored setting into a typed value, and what it registers when it
// activates (the add-to-set click, the never-hide row, the concealed mark and the settings
// page). The extension hides nothing itself: the bar controller reads the settings through
// these readers and drives FocusBehavior.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Extensions/Extension.h"
#include "Hosting/Focus/FocusBehavior.h"
#include "Hosting/Focus/FocusUnits.h"
#include "Hosting/Services/MaximizeFrame.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vorlane {

// Main thread only; the callbacks are main-thread callbacks.
class FocusExtension final : public Extension {
public:
    using Stored = std::optional<std::string>;

    static constexpr std::string_view name = "Focus";
    static constexpr std::string_view summary = "The bundled Focus mode and its settings.";

    static constexpr std::string_view enabledConfigKey = "enabled";
    static constexpr std::string_view enabledConfigLabel = "Focus mode";
    static constexpr bool defaultEnabled = false;
    static constexpr std::string_view unitConfigKey = "unit";
    static constexpr std::string_view unitConfigLabel = "Keep visible";
    static constexpr std::string_view unitApp = "app";
    static constexpr std::string_view unitGroup = "group";
    static constexpr std::string_view defaultUnit = "app";
    static constexpr std::string_view addModifierConfigKey = "addModifier";
    static constexpr std::string_view addModifierConfigLabel = "Add to the visible set";
    static constexpr std::string_view defaultAddModifier = "option";
    static constexpr std::string_view peekModifierConfigKey = "peekModifier";
    static constexpr std::string_view peekModifierConfigLabel = "Look at a hidden app";
    static constexpr std::string_view defaultPeekModifier = "off";
    static constexpr std::string_view launchRuleConfigKey = "launchRule";
    static constexpr std::string_view launchRuleConfigLabel = "A newly opened app";
    static constexpr std::string_view defaultLaunchRule = "focus";
    static constexpr std::string_view markConcealedConfigKey = "markConcealed";
    static constexpr std::string_view markConcealedConfigLabel = "Mark the apps it hid";
    static constexpr bool defaultMarkConcealed = true;
    static constexpr std::string_view exclusionsConfigKey = "exclusions";
    static constexpr std::string_view listViewKey = "focusExclusionList";
    static constexpr std::string_view neverHideRowConfigKey = "showNeverHideRow";
    static constexpr std::string_view neverHideRowConfigLabel =
        "Show \u201cNever hide in Focus mode\u201d";
    static constexpr bool defaultNeverHideRowShown = true;
    static constexpr std::string_view maximizeConfigKey = "maximize";
    static constexpr std::string_view maximizeConfigLabel = "Maximize the focused window";
    static constexpr bool defaultMaximize = false;
    static constexpr std::string_view divideConfigKey = "divide";
    static constexpr std::string_view divideConfigLabel = "Split the space between them";
    static constexpr bool defaultDivide = false;
    static constexpr std::string_view widthConfigKey = "maximizedWidth";
    static constexpr std::string_view widthConfigLabel = "Width";
    static constexpr double defaultWidthPercent = 100;
    static constexpr std::string_view heightConfigKey = "maximizedHeight";
    static constexpr std::string_view heightConfigLabel = "Height";
    static constexpr double defaultHeightPercent = 100;
    static constexpr std::string_view xAlignConfigKey = "maximizedXAlign";
    static constexpr std::string_view xAlignConfigLabel = "Horizontal alignment";
    static constexpr std::string_view xAlignLeading = "leading";
    static constexpr std::string_view xAlignCenter = "center";
    static constexpr std::string_view xAlignTrailing = "trailing";
    static constexpr std::string_view defaultXAlign = "center";
    static constexpr std::string_view yAlignConfigKey = "maximizedYAlign";
    static constexpr std::string_view yAlignConfigLabel = "Vertical alignment";
    static constexpr std::string_view yAlignTop = "top";
    static constexpr std::string_view yAlignCenter = "center";
    static constexpr std::string_view yAlignBottom = "bottom";
    static constexpr std::string_view defaultYAlign = "center";
    static constexpr double sizePercentFloor = 10;
    static constexpr double sizePercentCeiling = 100;

    static constexpr std::string_view addToSetVerb = "app.vorlane.focus.add-to-set";
    static constexpr std::string_view neverHideVerb = "app.vorlane.focus.toggle-never-hide";

    using BundleIDs = std::function<std::set<std::string>()>;

    // The bar controller gives "app.vorlane.focus".
    FocusExtension(std::string id, FocusAddModifier addModifier, std::function<bool()> isEnabled,
                   BundleIDs excluded, std::function<bool()> isMarkingConcealed,
                   BundleIDs concealed);

    // The manifest the extension carries for `id`, built without making one.
    static ExtensionManifest makeManifest(std::string id);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // The add-to-set binding (unless its modifier is off), the never-hide row, the concealed
    // mark, then the page (id + ".settings"). A contribution the context refuses throws and
    // the later steps do not run.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    // The page the extension registers, for the extension `id`.
    static SettingsPage settingsPage(const std::string& id);

    // Readers: unset or unrecognised text gives the default; enumerations match their raw
    // values exactly.
    static bool isEnabled(const Stored& stored);
    static bool isMaximizing(const Stored& stored);
    static bool isDividing(const Stored& stored);
    static bool isMarkingConcealed(const Stored& stored);
    static FocusUnit unit(const Stored& stored);
    static FocusAddModifier addModifier(const Stored& stored);
    static FocusPeekModifier peekModifier(const Stored& stored);
    static FocusLaunchRule launchRule(const Stored& stored);
    static MaximizeFrame::XAlignment xAlignment(const Stored& stored);
    static MaximizeFrame::YAlignment yAlignment(const Stored& stored);
    // The percent (the whole text one number, clamped to 10...100, NaN to 10) over 100.
    static double widthFraction(const Stored& stored);
    static double heightFraction(const Stored& stored);
    static std::set<std::string> exclusions(const Stored& stored);
    // The item-menu row keys the setting hides: "false" hides the never-hide row's; anything
    // else hides none.
    static std::set<std::string> neverHideRowVisibility(const Stored& stored);

private:
    ExtensionManifest manifest_;
    FocusAddModifier addModifier_;
    std::function<bool()> isEnabled_;
    BundleIDs excluded_;
    std::function<bool()> isMarkingConcealed_;
    BundleIDs concealed_;
};

} // namespace vorlane
