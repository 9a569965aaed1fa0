// Registering an item source and keeping it signalled on its service's changes.
#include "Sources/Common/SourceRegistrationSlot.h"

#include "Platform/Scheduling/FirstPicture.h"

#include <utility>

namespace vorlane {

SourceRegistrationSlot::~SourceRegistrationSlot() {
    if (subscription_) {
        subscription_->dispose();
    }
    if (token_) {
        token_->dispose();
    }
}

void SourceRegistrationSlot::registerIn(const std::shared_ptr<SourceRegistration>& registry,
                                        const std::shared_ptr<ItemSource>& source,
                                        const Subscribe& subscribe) {
    auto token = registry->registerSource(source);
    if (subscribe) {
        if (subscription_) {
            std::exchange(subscription_, nullptr)->dispose();
        }
        std::weak_ptr<ItemSource> weakSource = source;
        std::weak_ptr<SourceRegistration> weakRegistry = registry;
        subscription_ = subscribe([weakSource, weakRegistry] {
            const auto target = weakSource.lock();
            const auto registration = weakRegistry.lock();
            if (target && registration) {
                registration->signal(target->id());
            }
        });
    }
    if (auto previous = std::exchange(token_, std::move(token))) {
        previous->dispose();
    }
}

SourceRegistrationSlot::Subscribe SourceRegistrationSlot::afterFirstPicture(Subscribe subscribe) {
    return [subscribe = std::move(subscribe)](std::function<void()> handler) {
        const auto late = std::make_shared<bool>(false);
        auto token = platform::subscribeAfterFirstPicture([subscribe, handler, late] {
            auto made = subscribe(handler);
            if (made && *late) {
                handler();
            }
            return made;
        });
        *late = true;
        return token;
    };
}

} // namespace vorlane
