/*
 * Gathers titles by row key over the resolved items, then turns that map into descriptors sorted
 * for display. The rows come from the same ItemMenus::itemMenuEntries that a real item menu is
 * built with, so the keys listed here are the ones that menu tests against the user's row
 * visibility. The customize row is added by hand, since it is not among those entries.
 */
#include "Vorlane/Input/ItemMenuRowCatalogue.h"

#include "Engine/Resolution/ResolutionHost.h"
#include "Hosting/Verbs/ApplicationVerb.h"
#include "Hosting/Verbs/ApplicationVerbsExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Vorlane/Input/ItemMenus.h"
#include "Vorlane/Input/VerbRouter.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace vorlane::input {

std::vector<ItemMenuRowDescriptor> itemMenuRowCatalogue(ResolutionHost& resolution,
                                                        const VerbInvoking& verbs) {
    platform::assertMainThread("input.itemMenuRowCatalogue");
    std::map<std::string, std::set<std::string>> rows;
    bool anyOwned = false;
    const auto contributions = resolution.menus().ordered();
    for (const auto& [id, item] : resolution.resolvedItemsByID()) {
        anyOwned = anyOwned || resolution.sourceID(item.identity).has_value();
        const ItemFacts facts{item.id, item.identity, item.placement.section,
                              item.capabilities.keys(), item.traits};
        for (const auto& entry : ItemMenus::itemMenuEntries(facts, contributions, verbs)) {
            if (entry.section == MenuSection::primary) {
                // Items can share a key under different titles. Two items showing "Open" and "Open
                // File" for one key give a single row holding both, each title once.
                rows[ItemMenuRowVisibility::rowKey(entry)].insert(entry.title);
            }
        }
    }
    if (anyOwned) {
        // Replaces whatever the loop gathered under this key, so the host's row carries its own
        // title alone.
        rows.insert_or_assign(
            std::string(ItemMenuHostRow::customizeItemRowKey),
            std::set<std::string>{std::string(ItemMenuHostRow::customizeItemTitle)});
    }
    std::vector<ItemMenuRowDescriptor> descriptors;
    for (auto& [key, titles] : rows) {
        descriptors.push_back(ItemMenuRowDescriptor{key, std::move(titles)});
        // An application's menu shows its own row for the same thing, switched with the other
        // application commands.
        if (key == FileItemVerbs::reveal) {
            descriptors.back().elsewhere =
                ItemMenuRowElsewhere{"An application\u2019s menu",
                                     ApplicationVerbs::menuTitle(ApplicationVerb::showInFinder),
                                     std::string(ApplicationVerbsExtension::pageTitle)};
        }
    }
    std::stable_sort(descriptors.begin(), descriptors.end(),
                     [](const ItemMenuRowDescriptor& a, const ItemMenuRowDescriptor& b) {
                         const auto first = a.primaryTitle();
                         const auto second = b.primaryTitle();
                         // Row keys are unique, being map keys, so this tie-break gives rows with
                         // equal titles a fixed order.
                         return first != second ? first < second : a.rowKey < b.rowKey;
                     });
    return descriptors;
}

} // namespace vorlane::input
