// A settings store in memory for the settings window's tests: what the controls read, and every
// write they make, in order.
#pragma once

#include "Hosting/Settings/SettingsHostModel.h"
#include "Vorlane/SettingsWindow/SettingsControlFactory.h"

#include <QLabel>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::test_support {

// The host pages of a window that has only the program's General page, its sections made anew at
// each build.
inline SettingsHostPages
generalHostPageOnly(std::function<std::vector<OwnedSettingsSection>()> sections) {
    SettingsHostPages pages;
    pages.ids = {"host.general"};
    pages.build = [sections = std::move(sections)](
                      const std::string& id) -> std::optional<std::vector<OwnedSettingsSection>> {
        if (id != "host.general") {
            return std::nullopt;
        }
        return sections();
    };
    return pages;
}

struct SettingsWrite {
    std::string extensionID;
    std::string key;
    std::string value;
    bool operator==(const SettingsWrite&) const = default;
};

class MemorySettings {
public:
    void store(const std::string& extensionID, const std::string& key, std::string value) {
        values_[{extensionID, key}] = std::move(value);
    }

    SettingsControlFactory::Reader reader() {
        return [this](const std::string& extensionID, const std::string& key) {
            reads.push_back({extensionID, key});
            const auto found = values_.find({extensionID, key});
            return found == values_.end() ? std::nullopt
                                          : std::optional<std::string>(found->second);
        };
    }

    // Records the write without storing it, as the live writer applies it only later.
    SettingsControlFactory::Writer writer() {
        return [this](const std::string& extensionID, const std::string& key,
                      const std::string& value) {
            writes.push_back({extensionID, key, value});
        };
    }

    std::vector<std::pair<std::string, std::string>> reads;
    std::vector<SettingsWrite> writes;

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
};

inline SettingsControlFactory::LabelMaker plainLabels() {
    return [](const std::string& text, const QFont& font) {
        return SettingsControlFactory::makePlainLabel(text, font);
    };
}

} // namespace vorlane::test_support
