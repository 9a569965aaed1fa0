// Fakes for the composition and grouping tests: window, Space and application services with
// canned answers, an item source and an upstream that answer scripted items, a registry that
// records signals, and builders of window and group items. The fakes' coroutines are defined in
// SourcesTestSupport.cpp: g++ emits the body of every coroutine a unit sees, used or not, so one
// defined here would be compiled again in every test unit that includes this header.
#pragma once

#include "Engine/Configuration/SettingsReader.h"
#include "Engine/Extensions/HostService.h"
#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/SourceRegistration.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Task.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Grouping/UpstreamItems.h"
#include "Sources/Windows/AppService.h"
#include "Sources/Windows/SpaceService.h"
#include "Sources/Windows/WindowService.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::test_support {

inline std::string windowToken(const std::string& bundleID, int number) {
    return "window:" + bundleID + ":" + std::to_string(number);
}

inline WindowInfo windowInfo(const std::string& bundleID, int number, std::string title = "",
                             bool minimized = false) {
    return WindowInfo{ItemIdentity{windowToken(bundleID, number)}, bundleID, std::move(title),
                      false, minimized};
}

// A window item as the window source makes it, without its verbs.
inline SourceItem windowItem(const std::string& bundleID, int number, TextSet extraTraits = {}) {
    TextSet traits{"app:" + bundleID};
    traits.insert(extraTraits.begin(), extraTraits.end());
    const std::string token = windowToken(bundleID, number);
    return SourceItem::forTest("item.window." + token, ItemIdentity{token},
                               Placement{"primary", ItemPlacement::end()}, std::move(traits));
}

inline std::vector<std::string> idsOf(const std::vector<SourceItem>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) {
        ids.push_back(item.id);
    }
    return ids;
}

inline std::vector<std::string> tokensOf(const std::vector<SourceItem>& items) {
    std::vector<std::string> tokens;
    for (const auto& item : items) {
        tokens.push_back(item.identity.token);
    }
    return tokens;
}

// Keeps its Space-change handlers in a table that its tokens reach weakly, and lets a test fire
// a Space change.
class FakeSpaceService final : public SpaceService, public HostService {
public:
    using Handlers = std::map<int, std::function<void()>>;

    std::optional<std::string> currentSpace() const override { return current; }
    std::optional<std::string> currentPhysicalSpace() const override { return physical; }
    std::vector<std::string> orderedSpaces() const override { return spaces; }
    platform::Task<void> requestSwitch(std::string spaceID) override;
    std::shared_ptr<platform::Disposable> onSpaceChange(std::function<void()> handler) override {
        const int key = nextKey_++;
        handlers_->emplace(key, std::move(handler));
        return platform::makeRegistryToken<Handlers>(handlers_,
                                                     [key](Handlers& live) { live.erase(key); });
    }
    std::vector<std::string> windowSpaces(std::uint32_t) const override { return {}; }
    std::vector<WindowInfo> windows(const std::string& spaceID) const override {
        const auto found = windowsBySpace.find(spaceID);
        return found == windowsBySpace.end() ? std::vector<WindowInfo>{} : found->second;
    }
    std::vector<FullscreenWindow> fullscreenWindows() const override { return fullscreen; }

    // Runs every live handler, as a change of the current Space does.
    void changeSpace(std::string to) {
        current = to;
        physical = std::move(to);
        const Handlers live = *handlers_;
        for (const auto& [key, handler] : live) {
            (void)key;
            handler();
        }
    }
    std::size_t subscriptionCount() const { return handlers_->size(); }

    std::optional<std::string> current = "1";
    std::optional<std::string> physical = "1";
    std::vector<std::string> spaces{"1"};
    std::map<std::string, std::vector<WindowInfo>> windowsBySpace;
    std::vector<FullscreenWindow> fullscreen;
    std::vector<std::string> switches;

private:
    int nextKey_ = 0;
    std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
};

class FakeWindowService final : public WindowService, public HostService {
public:
    std::vector<WindowInfo> currentWindows() const override { return windows; }
    std::vector<ItemIdentity> focusOrder() const override { return order; }
    platform::Task<std::optional<std::string>> captureToken(ItemIdentity) override;
    platform::Task<void> minimize(ItemIdentity) override;
    platform::Task<void> close(ItemIdentity) override;
    platform::Task<void> raise(ItemIdentity window) override;
    platform::Task<void> hide(ItemIdentity) override;
    platform::Task<void> reveal(ItemIdentity) override;
    platform::Task<void> move(ItemIdentity, platform::Point) override;
    platform::Task<void> resize(ItemIdentity, platform::Size) override;
    platform::Task<void> arrange(ItemIdentity, platform::Rect) override;
    platform::Task<void> newWindow(ItemIdentity) override;

    std::vector<WindowInfo> windows;
    // The front window first; none by default.
    std::vector<ItemIdentity> order;
    std::vector<std::string> raised;
};

// Answers an icon token for the applications it knows and records every question.
class FakeAppService final : public AppService, public HostService {
public:
    platform::Task<std::optional<std::string>> appIconToken(std::string bundleID) override;
    std::vector<std::string> runningApps() const override { return {}; }
    platform::Task<void> activate(std::string) override;
    platform::Task<void> hide(std::string) override;
    platform::Task<void> hideOthers(std::string) override;

    std::map<std::string, std::string> icons;
    std::vector<std::string> asked;
};

class FixedUpstream final : public UpstreamItems {
public:
    explicit FixedUpstream(std::vector<SourceItem> items_ = {}) : items(std::move(items_)) {}
    platform::Task<std::vector<SourceItem>> currentItems() override;
    std::vector<SourceItem> items;
    int calls = 0;
};

class FixedSource final : public ItemSource {
public:
    FixedSource(std::string id_, std::vector<SourceItem> items_ = {})
        : sourceID(std::move(id_)), items_(std::move(items_)) {}
    std::string id() const override { return sourceID; }
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override;
    void setItems(std::vector<SourceItem> items) { items_ = std::move(items); }

    std::string sourceID;
    std::vector<std::vector<OrderedItem>> orders;

private:
    std::vector<SourceItem> items_;
};

class RecordingRegistry final : public SourceRegistration {
public:
    std::shared_ptr<platform::Disposable>
    registerSource(std::shared_ptr<ItemSource> source) override {
        registered.push_back(std::move(source));
        return std::make_shared<platform::NullDisposable>();
    }
    void signal(const std::string& sourceID) override { signals.push_back(sourceID); }

    std::vector<std::shared_ptr<ItemSource>> registered;
    std::vector<std::string> signals;
};

// Answers the values a test stores, as the settings store's reader would.
class FakeSettingsReader final : public SettingsReader, public HostService {
public:
    std::optional<SettingsValue> value(const std::string& key,
                                       SettingsValue::Kind kind) const override {
        const auto found = values.find(key);
        if (found == values.end() || found->second.kind() != kind) {
            return std::nullopt;
        }
        return found->second;
    }
    std::optional<std::string> string(const std::string& key) const override {
        const auto found = values.find(key);
        if (found == values.end()) {
            return std::nullopt;
        }
        return settingsValueText(found->second);
    }

    std::map<std::string, SettingsValue> values;
};

} // namespace vorlane::test_support
