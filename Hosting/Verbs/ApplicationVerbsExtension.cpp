// The "Application Commands" extension and its page.
#include "Hosting/Verbs/ApplicationVerbsExtension.h"

#include "Engine/Extensions/Contribution.h"
#include "Engine/Extensions/ExtensionContext.h"
#include "Hosting/Verbs/ApplicationVerb.h"
#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {

namespace {

// Describes the extension in a manifest, builds a settings toggle for each verb, and on activation
// hands two menus and one settings page to the context. The toggles pair the texts kept here with
// the keys and default from ApplicationVerbVisibility. The menus do not consult those toggles
// here; they work from the two callbacks given to the constructor. The manifest is built once in
// the constructor, and its id also names the settings page.
ExtensionManifest verbsManifest(std::string id) {
    ExtensionManifest manifest;
    manifest.id = std::move(id);
    manifest.name = "Application Commands";
    manifest.summary = "Offers Hide, Show, Hide Others, Show in Files, Show All Windows, Quit, and "
                       "Force Quit on the item menu of a running application, and keeps an "
                       "application on the bar from any item that names it.";
    // These kinds mirror what activate() supplies, menus and a settings page, so the two need to
    // be changed together.
    manifest.contributes = {ContributionKind::menu, ContributionKind::settingsPane};
    manifest.minimumHostVersion = SemanticVersion{1, 0, 0};
    manifest.version = SemanticVersion{1, 0, 0};
    manifest.userMayDisable = true;
    manifest.strings.en = {{"title", "Application Commands"}};
    return manifest;
}

// The wording of one toggle. Label and caption point at string literals, which live as long as the
// program; the keywords are the verb's own, added to a common list in rows().
struct VerbRowText {
    const char* label;
    const char* caption;
    std::vector<std::string> keywords;
};

// Looked up by enum value without a range check, so the texts must follow the enum's declaration
// order. quit is 5 and gets "Quit an application"; a text inserted out of place would put wrong
// labels on the toggles after it, while their settings keys stayed right.
const VerbRowText& rowText(ApplicationVerb verb) {
    static const VerbRowText texts[] = {
        {"Hide an application",
         "Adds Hide to the item menu of a running application.",
         {"hide", "conceal"}},
        {"Show a hidden application",
         "Adds Show to the item menu of a hidden application. It stands in Hide's place.",
         {"show", "unhide", "reveal", "hidden"}},
        {"Hide the other applications",
         "Adds Hide Others to an item menu. It hides every other running application and leaves "
         "Vorlane alone.",
         {"hide others", "others", "conceal", "focus"}},
        {"Show an application in Files",
         "Adds Show in Files to an item menu. It reveals the application's desktop entry in a "
         "Files window.",
         {"show in files", "files", "reveal", "bundle"}},
        {"Show all of an application's windows",
         "Adds Show All Windows to an item menu. It brings every window of that application "
         "forward.",
         {"show all windows", "windows", "raise", "front"}},
        {"Quit an application",
         "Adds Quit to the item menu of a running application. It terminates the application, "
         "on every item that names it.",
         {"quit", "terminate", "close app", "exit"}},
        {"Force quit an application",
         "Adds Force Quit to the item menu of a running application, for when Quit alone will "
         "not do. It ends the application at once, with no chance to save, after a "
         "confirmation.",
         {"force quit", "kill", "terminate", "not responding", "hang", "frozen"}},
    };
    return texts[static_cast<int>(verb)];
}

} // namespace

namespace ApplicationVerbSettingsRows {

std::vector<SettingsRow> rows() {
    std::vector<SettingsRow> result;
    for (const auto verb : ApplicationVerbs::all()) {
        const auto& text = rowText(verb);
        // Rebuilt for each verb because the list is moved into its row. The six common words come
        // first, then the verb's own: Hide ends up with eight, the six plus "hide" and "conceal".
        std::vector<std::string> keywords{"item menu",   "context menu", "right-click",
                                          "application", "app",          "dock"};
        keywords.insert(keywords.end(), text.keywords.begin(), text.keywords.end());
        // The binding key comes from configKey(), so the Quit toggle is bound to "show.quit". The
        // default is the shared `shipped` value, which agrees with resolved() treating a missing
        // setting as on.
        result.push_back(SettingsRow::toggle(SettingsToggle{
            text.label, std::move(keywords), std::string(text.caption),
            ApplicationVerbVisibility::shipped, std::nullopt,
            SettingsBinding{ApplicationVerbVisibility::configKey(verb), std::nullopt}}));
    }
    return result;
}

} // namespace ApplicationVerbSettingsRows

// Both callbacks are only stored here; nothing is contributed until activate() runs.
ApplicationVerbsExtension::ApplicationVerbsExtension(std::string id,
                                                     ApplicationVerbsMenu::StateReader state,
                                                     ApplicationKeepMenu::IsKept isKept)
    : manifest_(verbsManifest(std::move(id))), state_(std::move(state)),
      isKept_(std::move(isKept)) {}

// The verbs menu gets a copy of the state reader, so this object keeps its own and the menu does
// not refer back to it.
void ApplicationVerbsExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("ApplicationVerbsExtension.activate");
    (void)context->contribute(Contribution::menu(std::make_shared<ApplicationVerbsMenu>(state_)));
    (void)context->contribute(Contribution::menu(std::make_shared<ApplicationKeepMenu>(isKept_)));
    // The keep rows are appended after the seven verb rows, which puts both groups in the one
    // section in that order.
    auto rows = ApplicationVerbSettingsRows::rows();
    for (auto& row : ApplicationKeepSettingsRows::rows()) {
        rows.push_back(std::move(row));
    }
    (void)context->settingsPane()->registerPage(
        SettingsPage{manifest_.id + ".settings",
                     std::string(pageTitle),
                     {SettingsSection{"Item Menu", std::move(rows)}},
                     {}});
}

} // namespace vorlane
