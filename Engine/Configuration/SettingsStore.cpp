// The live settings store: scoped readers, the host writer, seeding and clearing, each change
// followed by a signal to the item source of the same identifier.
#include "Engine/Configuration/SettingsStore.h"

#include "Platform/Lifetime/HandlerList.h"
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
    platform::debugLog([&] {
        return "settings: refused a non-finite double for \"" + key + "\" of \"" + extensionID +
               "\"";
    });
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

struct SettingsStore::State {
    std::shared_ptr<SourceRegistry> sources;
    std::map<std::string, SettingsBag> bags;
    platform::HandlerList<std::string, std::optional<std::string>> observers;

    // What follows every change: the source polled again, then whoever watches the settings.
    void changed(const std::string& extensionID, const std::optional<std::string>& key) {
        sources->signal(extensionID);
        observers.callEach(extensionID, key);
    }

    // The shared step of both writes: set the key, store the bag, signal.
    void put(const std::string& extensionID, const std::string& key, SettingsValue value) {
        if (!storable(value)) {
            logRefused(extensionID, key);
            return;
        }
        bags[extensionID].values.insert_or_assign(key, std::move(value));
        changed(extensionID, key);
    }

    void remove(const std::string& extensionID, const std::string& key) {
        const auto it = bags.find(extensionID);
        if (it == bags.end() || it->second.values.erase(key) == 0) {
            return;
        }
        changed(extensionID, key);
    }

    const SettingsValue* find(const std::string& extensionID, const std::string& key) const {
        const auto bag = bags.find(extensionID);
        if (bag == bags.end()) {
            return nullptr;
        }
        const auto value = bag->second.values.find(key);
        return value == bag->second.values.end() ? nullptr : &value->second;
    }
};

class SettingsStore::ScopedReader final : public SettingsReader {
public:
    ScopedReader(std::weak_ptr<const State> state, std::string extensionID)
        : state_(std::move(state)), extensionID_(std::move(extensionID)) {}

    std::optional<SettingsValue> value(const std::string& key,
                                       SettingsValue::Kind kind) const override {
        platform::assertMainThread("SettingsReader.value");
        const auto state = state_.lock();
        const SettingsValue* stored = state ? state->find(extensionID_, key) : nullptr;
        if (stored == nullptr || stored->kind() != kind) {
            return std::nullopt;
        }
        return *stored;
    }

    std::optional<std::string> string(const std::string& key) const override {
        platform::assertMainThread("SettingsReader.string");
        const auto state = state_.lock();
        const SettingsValue* stored = state ? state->find(extensionID_, key) : nullptr;
        if (stored == nullptr) {
            return std::nullopt;
        }
        return settingsValueText(*stored);
    }

private:
    std::weak_ptr<const State> state_;
    std::string extensionID_;
};

// Everything of the bar runs on the main thread, so a write is made at once and its task has
// finished by the time it is returned; writes therefore apply in the order they are issued.
class SettingsStore::HostWriter final : public SettingsWriter {
public:
    explicit HostWriter(std::weak_ptr<State> state) : state_(std::move(state)) {}

    platform::Task<void> setValue(SettingsValue value, std::string key,
                                  std::string extensionID) override {
        platform::assertMainThread("SettingsWriter.setValue");
        return put(state_, std::move(value), std::move(key), std::move(extensionID));
    }

    platform::Task<void> setString(std::string text, std::string key,
                                   std::string extensionID) override {
        platform::assertMainThread("SettingsWriter.setString");
        SettingsValue value = text == "true"    ? SettingsValue::boolean(true)
                              : text == "false" ? SettingsValue::boolean(false)
                                                : SettingsValue::text(std::move(text));
        return put(state_, std::move(value), std::move(key), std::move(extensionID));
    }

    platform::Task<void> removeValue(std::string key, std::string extensionID) override {
        platform::assertMainThread("SettingsWriter.removeValue");
        return remove(state_, std::move(key), std::move(extensionID));
    }

private:
    static platform::Task<void> put(std::weak_ptr<State> state, SettingsValue value,
                                    std::string key, std::string extensionID) {
        if (const auto live = state.lock()) {
            live->put(extensionID, key, std::move(value));
        }
        co_return;
    }

    static platform::Task<void> remove(std::weak_ptr<State> state, std::string key,
                                       std::string extensionID) {
        if (const auto live = state.lock()) {
            live->remove(extensionID, key);
        }
        co_return;
    }

    std::weak_ptr<State> state_;
};

SettingsStore::SettingsStore(std::shared_ptr<SourceRegistry> sources,
                             std::map<std::string, SettingsBag> bags)
    : state_(std::make_shared<State>()) {
    state_->sources = std::move(sources);
    for (auto& [extensionID, bag] : bags) {
        state_->bags.emplace(extensionID, withoutUnstorable(std::move(bag), extensionID));
    }
}

std::shared_ptr<SettingsReader> SettingsStore::reader(std::string extensionID) {
    platform::assertMainThread("SettingsStore.reader");
    return std::make_shared<ScopedReader>(state_, std::move(extensionID));
}

std::shared_ptr<SettingsWriter> SettingsStore::writer() {
    platform::assertMainThread("SettingsStore.writer");
    return std::make_shared<HostWriter>(state_);
}

SettingsBag SettingsStore::bag(const std::string& extensionID) const {
    platform::assertMainThread("SettingsStore.bag");
    const auto it = state_->bags.find(extensionID);
    return it == state_->bags.end() ? SettingsBag::empty() : it->second;
}

std::vector<std::string> SettingsStore::extensionIDs() const {
    platform::assertMainThread("SettingsStore.extensionIDs");
    std::vector<std::string> identifiers;
    identifiers.reserve(state_->bags.size());
    for (const auto& entry : state_->bags) {
        identifiers.push_back(entry.first);
    }
    return identifiers;
}

void SettingsStore::seed(SettingsBag bag, const std::string& extensionID) {
    platform::assertMainThread("SettingsStore.seed");
    state_->bags.insert_or_assign(extensionID, withoutUnstorable(std::move(bag), extensionID));
    state_->changed(extensionID, std::nullopt);
}

void SettingsStore::clear() {
    platform::assertMainThread("SettingsStore.clear");
    const std::vector<std::string> identifiers = extensionIDs();
    state_->bags.clear();
    for (const auto& extensionID : identifiers) {
        state_->changed(extensionID, std::nullopt);
    }
}

const std::shared_ptr<SourceRegistry>& SettingsStore::sources() const {
    return state_->sources;
}

std::shared_ptr<platform::Disposable> SettingsStore::observeChanges(ChangeObserver observer) {
    platform::assertMainThread("SettingsStore.observeChanges");
    const auto id = state_->observers.add(std::move(observer));
    return platform::makeRegistryToken<State>(state_,
                                              [id](State& state) { state.observers.remove(id); });
}

} // namespace vorlane
