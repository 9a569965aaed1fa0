// A settings store in memory for the settings window's tests: what the controls read, and every
// write they make, in order.
#pragma once

#include "Hosting/Settings/SettingsHostModel.h"
#include "Vorlane/Settings/SettingsPorts.h"
#include "Vorlane/SettingsWindow/SettingsControlFactory.h"
#include "tests/Vorlane/SettingsWindow/WindowPortDoubles.h"

#include <QLabel>

#include <functional>
#include <map>
#include <memory>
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

// A settings port that hands every edit to `edit` and reads nothing.
class EditingPort final : public SettingsEditing {
public:
    explicit EditingPort(SettingsControlFactory::Writer edit) : edit_(std::move(edit)) {}
    std::optional<std::string> settingText(const std::string&, const std::string&) const override {
        return std::nullopt;
    }
    void editSetting(const std::string& extensionID, const std::string& key,
                     const std::string& value) override {
        edit_(extensionID, key, value);
    }

private:
    SettingsControlFactory::Writer edit_;
};

class MemorySettings {
public:
    MemorySettings() = default;
    MemorySettings(const MemorySettings&) = delete;
    // Takes the other's values and records; the port stays this one's, so a control made
    // before still writes here.
    MemorySettings& operator=(MemorySettings&& other) noexcept {
        reads = std::move(other.reads);
        writes = std::move(other.writes);
        values_ = std::move(other.values_);
        return *this;
    }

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

    // The same writes, as the controls of a row make them: through a settings port.
    SettingsControlFactory::RowWriter rowWriter() { return {port_, {}, {}}; }
    // The same reads and writes through the port the window is handed in its actions.
    std::shared_ptr<SettingsWindowSettings> windowPort() { return windowPort_; }

    std::vector<std::pair<std::string, std::string>> reads;
    std::vector<SettingsWrite> writes;

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
    std::shared_ptr<EditingPort> port_ = std::make_shared<EditingPort>(writer());
    std::shared_ptr<ScriptedWindowSettings> windowPort_ = [this] {
        auto port = std::make_shared<ScriptedWindowSettings>();
        port->text = reader();
        port->write = writer();
        return port;
    }();
};

inline SettingsControlFactory::LabelMaker plainLabels() {
    return [](const std::string& text, const QFont& font) {
        return SettingsControlFactory::makePlainLabel(text, font);
    };
}

} // namespace vorlane::test_support
