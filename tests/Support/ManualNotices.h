// A source of change notices that a test fires by hand; it can refuse to subscribe, as a
// platform without notices does, and counts subscriptions and disposals.
#pragma once

#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/ChangeWatch.h"

#include <functional>
#include <memory>

namespace vorlane::test_support {

struct ManualNotices {
    std::function<void()> fire;
    int subscriptions = 0;
    int disposals = 0;
    bool refuse = false;
    std::shared_ptr<int> alive = std::make_shared<int>(0);

    // The source; the ManualNotices must outlive whatever holds it.
    platform::ChangeNotices source() {
        return [this](std::function<void()> onChange) -> std::shared_ptr<platform::Disposable> {
            if (refuse) {
                return nullptr;
            }
            ++subscriptions;
            fire = std::move(onChange);
            return std::make_shared<platform::RegistryToken>(alive, [this] {
                ++disposals;
                fire = nullptr;
            });
        };
    }
};

} // namespace vorlane::test_support
