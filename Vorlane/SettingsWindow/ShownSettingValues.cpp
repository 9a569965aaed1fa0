#include "Vorlane/SettingsWindow/ShownSettingValues.h"

namespace vorlane {

void ShownSettingValues::noteRead(const std::string& extensionID, const std::string& key,
                                  const std::optional<std::string>& value) {
    auto& shown = shown_[{extensionID, key}];
    if (shown.onTheWay.empty()) {
        shown.value = value;
    }
}

void ShownSettingValues::noteWrite(const std::string& extensionID, const std::string& key,
                                   const std::string& value) {
    auto& shown = shown_[{extensionID, key}];
    shown.value = value;
    shown.onTheWay.push_back(value);
}

void ShownSettingValues::noteStored(const std::string& extensionID, const std::string& key,
                                    const std::optional<std::string>& stored) {
    const auto found = shown_.find({extensionID, key});
    if (found == shown_.end()) {
        return;
    }
    auto& shown = found->second;
    if (!shown.onTheWay.empty() && stored == shown.onTheWay.front()) {
        // The page's own write landing.
        shown.onTheWay.pop_front();
        if (!shown.onTheWay.empty()) {
            return;
        }
    }
    if (stored != shown.value) {
        behind_ = true;
    }
}

void ShownSettingValues::noteStoredAll(const std::string& extensionID, const Reader& read) {
    if (!read) {
        return;
    }
    for (auto it = shown_.lower_bound({extensionID, std::string()});
         it != shown_.end() && it->first.first == extensionID; ++it) {
        noteStored(extensionID, it->first.second, read(extensionID, it->first.second));
    }
}

} // namespace vorlane
