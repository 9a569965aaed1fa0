#include "Hosting/Settings/GeneralSettingsPage.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Settings/BarStepEntries.h"
#include "Platform/Faults/PlantedFault.h"

#include <utility>

namespace vorlane::GeneralSettingsPage {

namespace {

using Keywords = std::vector<std::string>;

// The name of the update mechanism, among the update rows' keywords.
constexpr std::string_view updaterName = "updater";

SettingsRow custom(std::string_view key, std::string label, bool carriesOwnLabel,
                   std::string caption, Keywords keywords) {
    return SettingsRow::custom(SettingsCustomViewKey{std::string(key),
                                                     std::move(label),
                                                     std::move(keywords),
                                                     std::move(caption),
                                                     carriesOwnLabel,
                                                     {},
                                                     std::nullopt});
}

SettingsRow toggle(std::string label, std::string key, bool defaultValue, std::string caption,
                   Keywords keywords, std::optional<SettingsCondition> visibleWhen = std::nullopt) {
    return SettingsRow::toggle(
        SettingsToggle{std::move(label), std::move(keywords), std::move(caption), defaultValue,
                       std::move(visibleWhen), SettingsBinding{std::move(key)}});
}

const std::string& grantName(GrantKind kind) {
    static const std::string axTrust = "axTrust";
    static const std::string screenCapture = "screenCapture";
    return kind == GrantKind::axTrust ? axTrust : screenCapture;
}

SettingsSection versionSection(const std::optional<std::string>& runningVersion) {
    const std::string updater(updaterName);
    return SettingsSection{
        "Version",
        {custom(buildStampViewKey, "Built", false, "The timestamp of the running build.",
                {"build", "version", "timestamp", "date"}),
         custom(checkForUpdatesViewKey, "Check for Updates", true,
                runningVersion.value_or("Version unavailable") +
                    ". An installed copy looks in its update feed for a newer build; a copy run "
                    "from its build folder says how to install one that does.",
                {"update", "check", "version", updater, "upgrade", "install"}),
         custom(automaticUpdateChecksViewKey, "Automatically check for updates", true,
                "An installed copy looks in its update feed for a newer build on its own schedule. "
                "A found update reaches you the same way a manual check does.",
                {"update", "automatic", "background", updater, "schedule"}),
         custom(preReleaseChannelViewKey, "Get pre-release builds", true,
                "Also offer a build ahead of the regular release line. Turning this off returns "
                "you to the regular line alone, never back to an older build: an update never "
                "installs one older than what you are running.",
                {"update", "pre-release", "prerelease", "beta", "channel", updater})}};
}

SettingsSection startupSection() {
    return SettingsSection{
        "Startup",
        {custom(launchAtLoginViewKey, "Launch at login", true,
                "Open Vorlane automatically when you log in.",
                {"startup", "login", "launch", "boot", "automatic", "open"}),
         custom(reportDroppedSettingViewKey, "Report a dropped setting at startup", true,
                "Name a setting on the tray icon's menu when it could not carry forward "
                "while Vorlane opened.",
                {"startup", "dropped", "report", "notice", "menu", "roundness"}),
         custom(
             recoverLostConfigViewKey, "Recover a lost configuration", true,
             "Bring back how the bar behaved from the newest retained version when the "
             "configuration file is missing or unreadable. Your groups, pins, and item edits "
             "are kept elsewhere and are untouched either way.",
             {"startup", "recover", "restore", "lost", "missing", "damaged", "history", "version"}),
         custom(reportConfigRecoveryViewKey, "Report a recovery at startup", true,
                "Name on the tray icon's menu what happened to a lost configuration while "
                "Vorlane opened.",
                {"startup", "recover", "report", "notice", "menu", "configuration"})}};
}

SettingsSection permissionsSection(const std::vector<PermissionRow>& permissions) {
    SettingsSection section{"Permissions", {}};
    for (const auto& permission : permissions) {
        // The control shows the grant's state itself.
        section.rows.push_back(custom(permissionViewKey(permission.kind), permission.title, false,
                                      permission.consequence,
                                      {"permission", "grant", "privacy", "access", "settings"}));
    }
    return section;
}

SettingsSection keyboardSection() {
    constexpr std::uint64_t shift = 0x20000;
    constexpr std::uint64_t option = 0x80000;
    constexpr std::uint64_t command = 0x100000;
    constexpr std::uint16_t space = 49;
    return SettingsSection{
        "Keyboard",
        {custom(
            keyboardAccessViewKey, "Keyboard access", true,
            "Reach and operate the bar from the keyboard with " +
                KeyCombo(shift | option | command, space).displayName() + ", with no pointer.",
            {"keyboard", "accessibility", "focus", "hotkey", "shortcut", "voiceover", "wcag"})}};
}

SettingsSection undoSection() {
    const std::string showBack(BarStepEntryVisibility::showBackConfigKey);
    const std::string showForward(BarStepEntryVisibility::showForwardConfigKey);
    auto reach = SettingsRow::picker(SettingsPicker{
        "Way back on the bar",
        {"undo", "redo", "step", "back", "recover", "menu", "bar", "gesture"},
        BarStepReaches::options(),
        BarStepReaches::rawValue(BarStepReaches::shipped),
        "Which of the bar's own menus offers the entries you turned on above, so a change you "
        "made on the bar is never only in this window.",
        SettingsCondition::any(
            {SettingsCondition(showBack, {"true"}), SettingsCondition(showForward, {"true"})}),
        SettingsBinding{std::string(BarStepReaches::configKey)}});
    return SettingsSection{
        "Undo",
        {toggle("Show the way back on the bar", showBack, BarStepEntryVisibility::shippedShowBack,
                "Add an entry to the bar's own menus that takes back your last change.",
                {"undo", "step", "back", "recover", "menu", "bar", "gesture"}),
         toggle("Show the way forward on the bar", showForward,
                BarStepEntryVisibility::shippedShowForward,
                "Add an entry to the bar's own menus that takes back a change you undid.",
                {"redo", "step", "forward", "recover", "menu", "bar", "gesture"}),
         std::move(reach)}};
}

SettingsSection applicationCommandsSection() {
    return SettingsSection{
        "An Application's Own Commands",
        {toggle("Show an application's own menu entries", "showApplicationMenuEntries", true,
                "Add the commands an application offers on its own menu bar to its item's menu "
                "in the bar.",
                {"menu", "application", "app", "context menu", "right-click", "play", "pause",
                 "next", "previous", "music"}),
         toggle("Hide window titles the bar already shows", "hideApplicationMenuDuplicateTitles",
                true,
                "Remove a row above that repeats the title of a window already on the bar, so an "
                "open window's name never appears twice.",
                {"menu", "application", "app", "window", "title", "duplicate", "context menu",
                 "right-click"},
                SettingsCondition("showApplicationMenuEntries", {"true"})),
         toggle(
             "Show an application's own recent documents", "showRecentDocuments", true,
             "Add a \u201cRecent Documents\u201d entry to an item's menu, listing the files that "
             "application opened most recently.",
             {"menu", "application", "app", "recent", "documents", "history", "context menu",
              "right-click", "reopen"})}};
}

SettingsSection systemDockSection() {
    return SettingsSection{
        "System Dock",
        {custom(hideSystemDockViewKey, "Hide the system dock", true,
                "Turn on the system dock's own hiding, so it stops holding its place on screen "
                "and the bar settles against the space it gives back. The system dock keeps "
                "running, and it still appears while you hold the pointer at its edge. Turning "
                "this off puts your own system dock setting back exactly as it was.",
                {"dock", "desktop", "native", "system", "hide", "autohide", "auto-hide", "screen",
                 "space", "edge", "reveal"})}};
}

SettingsSection dropTargetSection() {
    SettingsSection section{
        "Drop Target",
        {toggle("Mark the item a dropped file is going to", "showDropTargetMark", true,
                "Outline the item that is going to take a file you drag over the bar, and mark "
                "one that will not take it. Turn this off to leave every item drawn as it rests.",
                {"drop", "drag", "target", "file", "document", "open", "highlight", "outline",
                 "mark", "feedback"})}};
    // The planted fault of the part catalog: a row here binds a setting the bar's own page
    // binds too, so two parts claim it.
    if (platform::plantedFault("field-bound-twice")) {
        section.rows.push_back(SettingsRow::toggle(
            SettingsToggle{"Show item labels",
                           {},
                           std::nullopt,
                           false,
                           std::nullopt,
                           SettingsBinding{"show-labels", std::string(builtin::chrome)}}));
    }
    return section;
}

SettingsSection presetsSection() {
    SettingsSection section{
        "Presets",
        {custom(activePresetViewKey, "Active preset", false,
                "Replace how the bar behaves with a saved preset.",
                {"preset", "apply", "behaviour", "dock", "taskbar"}),
         custom(savePresetViewKey, "Save\u2026", true,
                "Write how the bar behaves to a file you can share.",
                {"preset", "save", "export", "share", "file"}),
         custom(explainSharedFileViewKey, "Explain what a shared file carries", true,
                "Say what the file carries and what it leaves behind each time a save finishes.",
                {"preset", "save", "export", "share", "explain", "notice", "privacy"}),
         custom(sharedFileOpeningSelectionViewKey, "Start each save with", true,
                "Which parts of your settings are already checked when a save opens. Everything "
                "is what a save has always written.",
                {"preset", "save", "export", "share", "part", "parts", "choose", "select"}),
         custom(loadPresetViewKey, "Load\u2026", true, "Take how the bar behaves from a file.",
                {"preset", "load", "import", "file"}),
         custom(importReviewDetailViewKey, "Start each review with", true,
                "How much of a file's review opens when you load one. Parts names each part the "
                "file carries. The other option names each value under it too.",
                {"preset", "load", "import", "review", "part", "parts", "value", "values"}),
         custom(resetArrangementViewKey, std::string(resetArrangementLabel), true,
                "Clear your pins, your ordering, and any groups you made. Your settings stay as "
                "they are.",
                {"reset", "arrangement", "pins", "order", "clear", "group", "groups"}),
         custom(resetAllSettingsViewKey, std::string(resetAllSettingsLabel), true,
                "Reset every setting to the default.",
                {"reset", "settings", "default", "clear", "everything"})}};
    // The planted fault of the section's shipped rows: a row of its own ahead of them.
    if (platform::plantedFault("presets-section-gains-a-row")) {
        section.rows.insert(section.rows.begin(),
                            custom("sharePresets", "Share presets", true,
                                   "Send how the bar behaves to someone else.", {"preset"}));
    }
    return section;
}

SettingsSection storageSection() {
    return SettingsSection{
        "Storage",
        {custom(reclaimUnusedMediaViewKey, "Reclaim Unused Media", false,
                "Removes a file left over from a download that never finished. Media you have "
                "picked stays until you delete it yourself.",
                {"storage", "reclaim", "disk", "space", "media", "asset", "trash", "unused"}),
         custom(reclaimUnusedMediaAutomaticViewKey, "Reclaim unused media automatically", true,
                "Cleans up once each time Vorlane opens, after the bar has settled. Never removes "
                "media you have picked.",
                {"storage", "reclaim", "disk", "space", "media", "automatic", "launch"})}};
}

SettingsSection quitSection() {
    return SettingsSection{"Quit",
                           {custom(quitViewKey, "Quit Vorlane", true,
                                   "Close Vorlane. Reopen it by launching it again.",
                                   {"quit", "exit", "close", "terminate", "stop"})}};
}

} // namespace

SettingsPage page(const std::vector<PermissionRow>& permissions,
                  const std::optional<std::string>& runningVersion,
                  const std::vector<SettingsRow>& itemMenuRows, DesktopFacilities desktop) {
    std::vector<SettingsSection> sections{versionSection(runningVersion), startupSection()};
    if (desktop.asksForGrants) {
        sections.push_back(permissionsSection(permissions));
    }
    sections.push_back(keyboardSection());
    sections.push_back(undoSection());
    sections.push_back(SettingsSection{"Item Menu", itemMenuRows});
    sections.push_back(applicationCommandsSection());
    if (desktop.hasSystemDock) {
        sections.push_back(systemDockSection());
    }
    for (auto section : {dropTargetSection(), presetsSection(), storageSection(), quitSection()}) {
        sections.push_back(std::move(section));
    }
    return SettingsPage{std::string(pageID), "General", std::move(sections), {}};
}

std::string permissionViewKey(GrantKind kind) {
    return std::string(permissionViewKeyPrefix) + grantName(kind);
}

std::optional<GrantKind> grantKind(std::string_view viewKey) {
    if (!viewKey.starts_with(permissionViewKeyPrefix)) {
        return std::nullopt;
    }
    const auto name = viewKey.substr(permissionViewKeyPrefix.size());
    for (const auto kind : allGrantKinds) {
        if (grantName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace vorlane::GeneralSettingsPage
