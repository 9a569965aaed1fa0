// Fakes of the services the decorations read, each answering what the test sets and published as
// a host service.
#pragma once

#include "Engine/Extensions/HostService.h"
#include "Engine/Model/ItemFacts.h"
#include "Platform/Lifetime/HandlerList.h"
#include "Sources/Common/LaunchingService.h"
#include "Sources/Decorations/BrowserProfile.h"
#include "Sources/Decorations/NotificationBadgeService.h"
#include "Sources/Decorations/NotificationCountChanges.h"
#include "Sources/Decorations/UnresponsivenessService.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::test_support {

class FakeNotificationBadges final : public NotificationBadgeService, public HostService {
public:
    std::map<std::string, std::int64_t> counts() const override { return answer; }
    std::map<std::string, std::int64_t> answer;
};

// Counts that also tell of their changes, as the launcher-entry reader does.
class FakeTellingNotificationBadges final : public NotificationBadgeService,
                                            public NotificationCountChanges,
                                            public HostService {
public:
    std::map<std::string, std::int64_t> counts() const override { return answer; }
    std::shared_ptr<platform::Disposable>
    observeCountChanges(std::function<void()> onChange) override {
        const auto key = observers->add([onChange = std::move(onChange)] { onChange(); });
        return platform::makeRegistryToken<platform::HandlerList<>>(
            observers, [key](platform::HandlerList<>& list) { list.remove(key); });
    }

    // Changes the counts and tells the observers.
    void report(std::map<std::string, std::int64_t> counts) {
        answer = std::move(counts);
        observers->callEach();
    }

    std::map<std::string, std::int64_t> answer;
    std::shared_ptr<platform::HandlerList<>> observers =
        std::make_shared<platform::HandlerList<>>();
};

class FakeLaunching final : public LaunchingService, public HostService {
public:
    std::vector<std::string> launchingBundleIDs() const override { return answer; }
    std::vector<std::string> answer;
};

class FakeUnresponsiveness final : public UnresponsivenessService, public HostService {
public:
    std::vector<std::string> unresponsiveBundleIDs() const override { return answer; }
    void setOnChange(std::function<void()> handler) override { onChange = std::move(handler); }

    // Changes the list and reports it, as the monitor does.
    void report(std::vector<std::string> list) {
        answer = std::move(list);
        if (onChange) {
            onChange();
        }
    }

    std::vector<std::string> answer;
    std::function<void()> onChange;
};

class FakeBrowserProfiles final : public BrowserProfileService, public HostService {
public:
    std::map<std::string, BrowserProfileMark> marks() const override { return answer; }
    std::map<std::string, BrowserProfileMark> answer;
};

inline ItemFacts facts(std::string token, TextSet traits = {}, TextSet capabilityKeys = {}) {
    return ItemFacts{"item." + token, ItemIdentity{std::move(token)}, "primary",
                     std::move(capabilityKeys), std::move(traits)};
}

} // namespace vorlane::test_support
