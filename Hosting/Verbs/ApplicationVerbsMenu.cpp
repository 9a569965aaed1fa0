// The application verb rows.
#include "Hosting/Verbs/ApplicationVerbsMenu.h"

#include "Hosting/Verbs/ApplicationKeepMenu.h"
#include "Hosting/Verbs/ApplicationVerb.h"
#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {

// Builds the verb rows for an item by resolving its application, reading that application's state
// through the callback, and keeping the verbs that suit it. Rows carry capability keys and perform
// nothing themselves.
ApplicationVerbsMenu::ApplicationVerbsMenu(StateReader state) : state_(std::move(state)) {}

ItemFilter ApplicationVerbsMenu::filter() const {
    return activatableItems();
}

std::vector<MenuEntry> ApplicationVerbsMenu::entries(const ItemFacts& facts) {
    platform::assertMainThread("ApplicationVerbsMenu.entries");
    const auto bundle = ApplicationKeepMenu::bundleID(facts.identity);
    // Checked before the call below, because calling an empty std::function throws.
    if (!bundle || !state_) {
        return {};
    }
    // Read once for all rows, so Hide and Show cannot both appear. A hidden application gets six
    // rows: Show and the five verbs that apply in either state.
    const auto state = state_(*bundle);
    if (!state.isRunning) {
        return {};
    }
    std::vector<MenuEntry> rows;
    for (const auto verb : ApplicationVerbs::all()) {
        if (!ApplicationVerbs::appliesToHiddenApplication(verb, state.isHidden)) {
            continue;
        }
        rows.push_back(MenuEntry{ApplicationVerbs::menuTitle(verb),
                                 MenuAction::capability(ApplicationVerbs::capabilityKey(verb)),
                                 MenuSection::extension, ApplicationVerbs::menuOrder(verb),
                                 ApplicationVerbs::precededBySeparator(verb)});
    }
    return rows;
}

} // namespace vorlane
