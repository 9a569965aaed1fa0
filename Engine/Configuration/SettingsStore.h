// The live settings of every extension of the running bar, one bag per extension identifier,
// kept in memory. Extensions read through scoped readers; the host writes through one writer.
// Every change signals the item source whose identifier is the extension's, so that source is
// polled again on the next resolution pass, and then tells the store's change observers.
#pragma once

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Configuration/SettingsReader.h"
#include "Engine/Configuration/SettingsWriter.h"
#include "Engine/Resolution/SourceRegistry.h"
#include "Platform/Lifetime/Disposable.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// A NaN or infinite double can never enter the store: JSON cannot hold one, so a single such
// value would make every later save of the configuration fail. A write of one is refused
// (nothing stored, nothing signalled, a debug log line), and seeding or the initial bags drop
// such entries while keeping every other entry of the bag.
//
// All operations belong to the main thread and assert it. Readers and writers observe the store
// weakly and never keep it alive: kept past it, a reader answers absent for every key and a
// writer's task finishes having changed and signalled nothing. The store can be neither copied
// nor moved.
class SettingsStore final {
public:
    explicit SettingsStore(std::shared_ptr<SourceRegistry> sources,
                           std::map<std::string, SettingsBag> bags = {});
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A reader of `extensionID`'s bag as it is at each read; nothing is copied now.
    std::shared_ptr<SettingsReader> reader(std::string extensionID);
    // The host writer, not scoped to any extension.
    std::shared_ptr<SettingsWriter> writer();

    // A copy of the extension's bag, or an empty bag when it has none.
    SettingsBag bag(const std::string& extensionID) const;
    // Every identifier with an entry, those whose bag is empty included; callers must not rely
    // on the order.
    std::vector<std::string> extensionIDs() const;

    // Replaces the extension's bag whole (no merge), then signals the identifier once.
    void seed(SettingsBag bag, const std::string& extensionID);
    // Empties the store, then signals every identifier that had an entry.
    void clear();

    const std::shared_ptr<SourceRegistry>& sources() const;

    // Told after every change of a bag, whatever made it: the extension's identifier and the key
    // written or removed, or no key when the bag was seeded or cleared as a whole (once per
    // identifier a change touched). A handler may read the store but leaves changing it to a
    // later turn. Disposing the token, or the store going, ends the observation.
    using ChangeObserver =
        std::function<void(const std::string& extensionID, const std::optional<std::string>& key)>;
    std::shared_ptr<platform::Disposable> observeChanges(ChangeObserver observer);

private:
    struct State;
    class ScopedReader;
    class HostWriter;

    // Shared with the readers and writers, which hold it weakly, so neither outlives what it
    // reads or writes.
    std::shared_ptr<State> state_;
};

} // namespace vorlane
