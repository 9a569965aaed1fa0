// The helpers every part of the router reads the bar's item views and settings through.
#include "Vorlane/Input/RouterContext.h"

namespace vorlane::input {

bool ItemViewFacts::vends(std::string_view key) const {
    for (const auto& each : capabilityKeys) {
        if (each == key) {
            return true;
        }
    }
    return false;
}

std::optional<ItemViewFacts> RouterContext::viewFacts(const platform::View* view) const {
    if (!view) {
        return std::nullopt;
    }
    return services.views->facts(*view);
}

bool RouterContext::isGroupContainer(const platform::View* view) const {
    const auto facts = viewFacts(view);
    return facts && facts->isGroupContainer;
}

std::optional<ItemFacts>
RouterContext::itemFacts(const std::shared_ptr<platform::View>& view) const {
    const auto facts = viewFacts(view.get());
    if (!facts) {
        return std::nullopt;
    }
    ItemFacts item;
    item.id = facts->identity.token;
    item.identity = facts->identity;
    item.section = facts->section;
    item.capabilityKeys = TextSet(facts->capabilityKeys.begin(), facts->capabilityKeys.end());
    item.traits = facts->traits;
    return item;
}

std::optional<std::string> RouterContext::setting(std::string_view owner,
                                                  std::string_view key) const {
    const auto stored = storedSettings();
    if (!stored) {
        return std::nullopt;
    }
    return stored->setting(std::string(owner), std::string(key));
}

bool RouterContext::isOnBarWindow(const platform::Event& event,
                                  const std::shared_ptr<platform::View>& container) const {
    const auto views = barViews();
    if (!views || !container) {
        return false;
    }
    const auto window = views->contentWindowNumber();
    const bool eventHasWindow = event.windowNumber != 0;
    if (!window) {
        return !eventHasWindow;
    }
    return eventHasWindow && event.windowNumber == *window;
}

bool RouterContext::isSpacesTile(const ItemIdentity& identity) const {
    const auto owner = services.resolution->sourceID(identity);
    return owner && *owner == spacesSourceID;
}

} // namespace vorlane::input
