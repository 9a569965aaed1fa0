#include "Hosting/Settings/SectionOrderStorage.h"

#include "Platform/Json/JsonStringList.h"

#include <set>

namespace vorlane::SectionOrderStorage {

namespace {

std::optional<std::vector<std::string>> decodedText(const SettingsBag& bag, std::string_view key) {
    const auto found = bag.values.find(std::string(key));
    if (found == bag.values.end()) {
        return std::nullopt;
    }
    const auto text = found->second.asText();
    if (!text) {
        return std::nullopt;
    }
    return decode(*text);
}

} // namespace

std::string encode(const std::vector<std::string>& affinities) {
    return platform::stringListText(affinities).value_or("[]");
}

std::optional<std::vector<std::string>> decode(std::string_view text) {
    return platform::stringListOf(text);
}

std::optional<std::vector<std::string>> order(const SettingsBag& bag) {
    return decodedText(bag, sectionOrderKey);
}

std::optional<std::vector<std::string>> protectedSections(const SettingsBag& bag) {
    return decodedText(bag, protectedSectionsKey);
}

SettingsBag withProtection(const SettingsBag& bag, const std::string& affinity, bool compacts) {
    const auto stored = protectedSections(bag).value_or(std::vector<std::string>{});
    std::set<std::string> protectedSet(stored.begin(), stored.end());
    if (compacts) {
        protectedSet.erase(affinity);
    } else {
        protectedSet.insert(affinity);
    }
    SettingsBag result = bag;
    if (protectedSet.empty()) {
        result.values.erase(std::string(protectedSectionsKey));
    } else {
        result.values.insert_or_assign(
            std::string(protectedSectionsKey),
            SettingsValue::text(encode({protectedSet.begin(), protectedSet.end()})));
    }
    return result;
}

std::optional<std::int64_t> version(const SettingsBag& bag) {
    const auto found = bag.values.find(std::string(placementSchemaVersionKey));
    if (found == bag.values.end()) {
        return std::nullopt;
    }
    return found->second.asInt();
}

std::optional<std::int64_t> adoptedVersion(const SettingsBag& importedBag) {
    return version(importedBag);
}

std::optional<std::vector<std::string>> adoptedOrder(const SettingsBag& importedBag,
                                                     const SectionModel& importedModel) {
    if (auto stored = order(importedBag)) {
        return stored;
    }
    if (importedModel.sections.size() < 2) {
        return std::nullopt;
    }
    std::vector<std::string> affinities;
    for (const auto& section : importedModel.sections) {
        affinities.push_back(section.affinity);
    }
    return affinities;
}

} // namespace vorlane::SectionOrderStorage
