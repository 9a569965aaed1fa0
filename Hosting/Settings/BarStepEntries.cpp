#include "Hosting/Settings/BarStepEntries.h"

#include <array>

namespace vorlane {

BarStepEntryVisibility
BarStepEntryVisibility::resolved(const std::optional<std::string>& showBack,
                                 const std::optional<std::string>& showForward) {
    return BarStepEntryVisibility{showBack == "true", showForward == "true"};
}

namespace {

struct ReachText {
    BarStepReach reach;
    std::string raw;
    std::string label;
};

const std::array<ReachText, 3>& reachTable() {
    static const std::array<ReachText, 3> table{{
        {BarStepReach::barMenu, "barMenu", "The bar's own menu"},
        {BarStepReach::itemMenu, "itemMenu", "An item's menu"},
        {BarStepReach::bothMenus, "bothMenus", "Both menus"},
    }};
    return table;
}

const ReachText& textOf(BarStepReach reach) {
    for (const auto& entry : reachTable()) {
        if (entry.reach == reach) {
            return entry;
        }
    }
    return reachTable().front();
}

} // namespace

const std::vector<BarStepReach>& BarStepReaches::allCases() {
    static const std::vector<BarStepReach> cases{BarStepReach::barMenu, BarStepReach::itemMenu,
                                                 BarStepReach::bothMenus};
    return cases;
}

const std::string& BarStepReaches::rawValue(BarStepReach reach) {
    return textOf(reach).raw;
}

std::optional<BarStepReach> BarStepReaches::fromRawValue(std::string_view text) {
    for (const auto& entry : reachTable()) {
        if (entry.raw == text) {
            return entry.reach;
        }
    }
    return std::nullopt;
}

BarStepReach BarStepReaches::resolved(const std::optional<std::string>& stored) {
    if (stored == "itemMenu") {
        return BarStepReach::itemMenu;
    }
    if (stored == "bothMenus") {
        return BarStepReach::bothMenus;
    }
    return BarStepReach::barMenu;
}

bool BarStepReaches::carries(BarStepReach reach, BarStepMenuSurface surface) {
    switch (reach) {
    case BarStepReach::barMenu:
        return surface == BarStepMenuSurface::bar;
    case BarStepReach::itemMenu:
        return surface == BarStepMenuSurface::item;
    case BarStepReach::bothMenus:
        return true;
    }
    return false;
}

const std::string& BarStepReaches::label(BarStepReach reach) {
    return textOf(reach).label;
}

std::vector<PickerOption> BarStepReaches::options() {
    std::vector<PickerOption> result;
    for (const auto& entry : reachTable()) {
        result.push_back(PickerOption{entry.label, entry.raw});
    }
    return result;
}

} // namespace vorlane
