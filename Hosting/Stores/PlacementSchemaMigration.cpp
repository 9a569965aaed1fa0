// The placement schema walk of the flex layout's settings.
#include "Hosting/Stores/PlacementSchemaMigration.h"

#include "Hosting/Settings/SectionOrderStorage.h"
#include "Platform/Faults/PlantedFault.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorlane {

namespace {

// Brings a settings bag to the target schema by applying one step per version, each step turning
// one whole bag into the next. The walk reads the stored version, picks a direction and looks
// every step up in a table that is built once and shared. When a version on the way has no entry,
// the bag goes through a fallback that drops the section order and stores the target version. Bags
// are passed and returned by value, so the caller's bag is left as it was.
struct Step {
    std::function<SettingsBag(SettingsBag)> up;
    std::function<SettingsBag(SettingsBag)> down;
};

void store(SettingsBag& bag, std::string_view key, SettingsValue value) {
    // Replaces a value already under the key, whatever its kind, so a version stored as text gives
    // way to the integer.
    bag.values.insert_or_assign(std::string(key), std::move(value));
}

// Keyed by the version a step leads to.
const std::map<std::int64_t, Step>& steps() {
    static const std::map<std::int64_t, Step> table{
        {1, Step{[](SettingsBag bag) {
                     // Seeds only when no order can be read; an order the user already has must
                     // survive the step.
                     if (!SectionOrderStorage::order(bag)) {
                         const std::vector<std::string> seed(
                             PlacementSchemaMigration::legacySeedOrder.begin(),
                             PlacementSchemaMigration::legacySeedOrder.end());
                         store(bag, SectionOrderStorage::sectionOrderKey,
                               SettingsValue::text(SectionOrderStorage::encode(seed)));
                     }
                     // Without the version in the bag, the next walk would count it as 0 again and
                     // repeat the step.
                     store(bag, SectionOrderStorage::placementSchemaVersionKey,
                           SettingsValue::integer(1));
                     return bag;
                 },
                 [](SettingsBag bag) {
                     bag.values.erase(std::string(SectionOrderStorage::sectionOrderKey));
                     bag.values.erase(std::string(SectionOrderStorage::placementSchemaVersionKey));
                     return bag;
                 }}},
    };
    return table;
}

// The stored target version makes a later walk of this bag return nothing, so the order is dropped
// once and one set afterwards stays.
SettingsBag fallback(SettingsBag bag) {
    if (!platform::plantedFault(placementWalkKeepsOrderFault)) {
        bag.values.erase(std::string(SectionOrderStorage::sectionOrderKey));
    }
    store(bag, SectionOrderStorage::placementSchemaVersionKey,
          SettingsValue::integer(PlacementSchemaMigration::targetVersion));
    return bag;
}

} // namespace

std::optional<SettingsBag> PlacementSchemaMigration::walk(const SettingsBag& bag) {
    const std::int64_t current = SectionOrderStorage::version(bag).value_or(0);
    if (current == targetVersion) {
        return std::nullopt;
    }
    SettingsBag walked = bag;
    if (current < targetVersion) {
        // Keys name the version being reached, so the climb starts at current + 1: from 0 it
        // applies step 1 and stops. From -1 it looks up 0, finds no entry and falls back.
        for (std::int64_t version = current + 1; version <= targetVersion; ++version) {
            const auto step = steps().find(version);
            if (step == steps().end()) {
                return fallback(std::move(walked));
            }
            walked = step->second.up(std::move(walked));
        }
        return walked;
    }
    // Going down undoes the step of the version being left, so the lookup starts at current
    // itself: a bag at 3 looks up 3, has no entry and falls back to version 1 without an order.
    for (std::int64_t version = current; version > targetVersion; --version) {
        const auto step = steps().find(version);
        if (step == steps().end()) {
            return fallback(std::move(walked));
        }
        walked = step->second.down(std::move(walked));
    }
    return walked;
}

} // namespace vorlane
