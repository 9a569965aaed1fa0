// The live settings store: scoped readers, the host writer, seeding and clearing, each change
// followed by a signal to the item source of the same identifier.
#include "Engine/Configuration/SettingsStore.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"

#include <cmath>

namespace vorlane {

namespace {

// JSON cannot hold NaN or infinities; see the class comment.
bool storable(const SettingsValue& value) {
    const auto number = value.asDouble();
    return !number || std::isfinite(*number);
}

void logRefused(const std::string& extensionID, const std::string& key) {
    platform::debugLog("settings: refused a non-finite double for \"" + key + "\" of \"" +
                       extensionID + "\"");
}

SettingsBag withoutUnstorable(SettingsBag bag, const std::string& extensionID) {
    std::erase_if(bag.values, [&extensionID](const auto& entry) {
        if (storable(entry.second)) {
            return false;
        }
        logRefused(extensionID, entry.first);
        return true;
    });
    return bag;
}

} // namespace

class SettingsStore::ScopedReader final : public SettingsReader {
public:
    ScopedReader(const SettingsStore& store, std::string extensionID)
        : store_(&store), extensionID_(std::move(extensionID)) {}

    std::optional<SettingsValue> value(const std::string& key,
                                       SettingsValue::Kind kind) const override {
        platform::assertMainThread("SettingsReader.value");
        const SettingsValue* stored = store_->find(extensionID_, key);
        if (stored == nullptr || stored->kind() != kind) {
            return std::nullopt;
        }
        return *stored;
    }

    std::optional<std::string> string(const std::string& key) const override {
        platform::assertMainThread("SettingsReader.string");
        const SettingsValue* stored = store_->find(extensionID_, key);
        if (stored == nullptr) {
            return std::nullopt;
        }
        return settingsValueText(*stored);
    }

private:
    const SettingsStore* store_;
    std::string extensionID_;
};

// Everything of the bar runs on the main thread, so a write is made at once and its task has
// finished by the time it is returned; writes therefore apply in the order they are issued.
class SettingsStore::HostWriter final : public SettingsWriter {
public:
    explicit HostWriter(SettingsStore& store) : store_(&store) {}

    platform::Task<void> setValue(SettingsValue value, std::string key,
                                  std::string extensionID) override {
        platform::assertMainThread("SettingsWriter.setValue");
        store_->put(extensionID, key, std::move(value));
        co_return;
    }

    platform::Task<void> setString(std::string text, std::string key,
                                   std::string extensionID) override {
        platform::assertMainThread("SettingsWriter.setString");
        SettingsValue value = text == "true"    ? SettingsValue::boolean(true)
                              : text == "false" ? SettingsValue::boolean(false)
                                                : SettingsValue::text(std::move(text));
        store_->put(extensionID, key, std::move(value));
        co_return;
    }

    platform::Task<void> removeValue(std::string key, std::string extensionID) override {
        platform::assertMainThread("SettingsWriter.removeValue");
        store_->remove(extensionID, key);
        co_return;
    }

private:
    SettingsStore* store_;
};

SettingsStore::SettingsStore(std::shared_ptr<SourceRegistry> sources,
                             std::map<std::string, SettingsBag> bags)
    : sources_(std::move(sources)) {
    for (auto& [extensionID, bag] : bags) {
        bags_.emplace(extensionID, withoutUnstorable(std::move(bag), extensionID));
    }
}

std::shared_ptr<SettingsReader> SettingsStore::reader(std::string extensionID) {
    platform::assertMainThread("SettingsStore.reader");
    return std::make_shared<ScopedReader>(*this, std::move(extensionID));
}

std::shared_ptr<SettingsWriter> SettingsStore::writer() {
    platform::assertMainThread("SettingsStore.writer");
    return std::make_shared<HostWriter>(*this);
}

SettingsBag SettingsStore::bag(const std::string& extensionID) const {
    platform::assertMainThread("SettingsStore.bag");
    const auto it = bags_.find(extensionID);
    return it == bags_.end() ? SettingsBag::empty() : it->second;
}

std::vector<std::string> SettingsStore::extensionIDs() const {
    platform::assertMainThread("SettingsStore.extensionIDs");
    std::vector<std::string> identifiers;
    identifiers.reserve(bags_.size());
    for (const auto& entry : bags_) {
        identifiers.push_back(entry.first);
    }
    return identifiers;
}

void SettingsStore::seed(SettingsBag bag, const std::string& extensionID) {
    platform::assertMainThread("SettingsStore.seed");
    bags_.insert_or_assign(extensionID, withoutUnstorable(std::move(bag), extensionID));
    sources_->signal(extensionID);
}

void SettingsStore::clear() {
    platform::assertMainThread("SettingsStore.clear");
    const std::vector<std::string> identifiers = extensionIDs();
    bags_.clear();
    for (const auto& extensionID : identifiers) {
        sources_->signal(extensionID);
    }
}

void SettingsStore::put(const std::string& extensionID, const std::string& key,
                        SettingsValue value) {
    if (!storable(value)) {
        logRefused(extensionID, key);
        return;
    }
    bags_[extensionID].values.insert_or_assign(key, std::move(value));
    sources_->signal(extensionID);
}

void SettingsStore::remove(const std::string& extensionID, const std::string& key) {
    const auto it = bags_.find(extensionID);
    if (it == bags_.end() || it->second.values.erase(key) == 0) {
        return;
    }
    sources_->signal(extensionID);
}

const SettingsValue* SettingsStore::find(const std::string& extensionID,
                                         const std::string& key) const {
    const auto bag = bags_.find(extensionID);
    if (bag == bags_.end()) {
        return nullptr;
    }
    const auto value = bag->second.values.find(key);
    return value == bag->second.values.end() ? nullptr : &value->second;
}

} // namespace vorlane
