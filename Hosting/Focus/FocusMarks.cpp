// The never-hide row and the concealed mark.
#include "Hosting/Focus/FocusMarks.h"

#include "Hosting/Focus/FocusUnits.h"
#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {

// Works out, from an item's identity token, which menu row the item gets and how opaque it is
// drawn. Both entry points check the on/off callback first, then resolve the bundle identifier,
// and ask for the set of identifiers last, so nothing builds that set while the mode or the
// marking is off. An empty callback counts as off, or as an empty set.
FocusPinMenu::FocusPinMenu(std::string verb, std::function<bool()> isEnabled, BundleIDs excluded)
    : excluded_(std::move(excluded)), isEnabled_(std::move(isEnabled)), verb_(std::move(verb)) {}

ItemFilter FocusPinMenu::filter() const {
    ItemFilter filter;
    filter.capabilityKeys = TextSet{"activate"};
    return filter;
}

std::vector<MenuEntry> FocusPinMenu::entries(const ItemFacts& facts) {
    platform::assertMainThread("FocusPinMenu.entries");
    if (!isEnabled_ || !isEnabled_()) {
        return {};
    }
    const auto bundle = bundleIDOfIdentityToken(facts.identity);
    if (!bundle) {
        return {};
    }
    // Membership changes only the title. Both states carry the same verb, so the entry itself does
    // not say whether the click adds or removes.
    const bool isProtected = excluded_ && excluded_().count(*bundle) > 0;
    return {MenuEntry{title(isProtected), MenuAction::capability(verb_), MenuSection::extension, 0,
                      false}};
}

std::string FocusPinMenu::title(bool isProtected) {
    return isProtected ? "Stop protecting from Focus mode" : "Never hide in Focus mode";
}

FocusConcealedDecoration::FocusConcealedDecoration(std::string id, std::function<bool()> isMarking,
                                                   FocusPinMenu::BundleIDs concealed)
    : id_(std::move(id)), concealed_(std::move(concealed)), isMarking_(std::move(isMarking)) {}

ItemFilter FocusConcealedDecoration::filter() const {
    return filter_;
}

RenderAttributes FocusConcealedDecoration::decorate(const RenderAttributes& attributes,
                                                    const ItemFacts& facts) {
    platform::assertMainThread("FocusConcealedDecoration.decorate");
    if (!isMarking_ || !isMarking_()) {
        return attributes;
    }
    const auto bundle = bundleIDOfIdentityToken(facts.identity);
    if (!bundle || !concealed_ || concealed_().count(*bundle) == 0) {
        return attributes;
    }
    // The copy keeps the other attributes as they came in. The opacity is replaced, not
    // multiplied: an item at 0.5 comes out at 0.72, not 0.36.
    auto marked = attributes;
    marked.opacity = concealedOpacity;
    return marked;
}

} // namespace vorlane
