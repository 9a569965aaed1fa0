// How Focus mode shows on the bar: the item-menu row that protects an application from being
// hidden, and the dimming of the items of applications it hid. Both read their callbacks at
// every use, so they follow the settings and the hidden applications without registering again.
#pragma once

#include "Engine/Commands/MenuContribution.h"
#include "Engine/Contributions/ItemDecoration.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only.
class FocusPinMenu final : public MenuContribution {
public:
    using BundleIDs = std::function<std::set<std::string>()>;

    FocusPinMenu(std::string verb, std::function<bool()> isEnabled, BundleIDs excluded);

    // Items that offer "activate".
    ItemFilter filter() const override;
    // While Focus mode is on, one row for an item that names an application; none otherwise.
    std::vector<MenuEntry> entries(const ItemFacts& facts) override;

    static std::string title(bool isProtected);

private:
    BundleIDs excluded_;
    std::function<bool()> isEnabled_;
    std::string verb_;
};

// Main thread only.
class FocusConcealedDecoration final : public ItemDecoration {
public:
    static constexpr double concealedOpacity = 0.72;

    FocusConcealedDecoration(std::string id, std::function<bool()> isMarking,
                             FocusPinMenu::BundleIDs concealed);

    std::string id() const override { return id_; }
    // Every item.
    ItemFilter filter() const override;
    // While marking, an item of a concealed application takes the concealed opacity in place of
    // its own; every other item is left as it is.
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts& facts) override;

private:
    std::string id_;
    ItemFilter filter_;
    FocusPinMenu::BundleIDs concealed_;
    std::function<bool()> isMarking_;
};

} // namespace vorlane
