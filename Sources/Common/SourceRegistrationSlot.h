// An item source's hold on its place in a registry: the registration token and, for a source that
// follows a service's changes, the subscription that signals it there. Registering again replaces
// both; the slot's end disposes both.
#pragma once

#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/SourceRegistration.h"
#include "Platform/Lifetime/Disposable.h"

#include <functional>
#include <memory>

namespace vorlane {

// Main thread only. The owning source keeps it as its last member, so the registration ends
// before anything else of the source does.
class SourceRegistrationSlot final {
public:
    // Hands a change handler to a service and returns the service's subscription.
    using Subscribe =
        std::function<std::shared_ptr<platform::Disposable>(std::function<void()> handler)>;

    SourceRegistrationSlot() = default;
    // Disposes the subscription, then the registration.
    ~SourceRegistrationSlot();
    SourceRegistrationSlot(const SourceRegistrationSlot&) = delete;
    SourceRegistrationSlot& operator=(const SourceRegistrationSlot&) = delete;

    // Registers `source` with the registry (its error propagates, nothing else changes). With a
    // `subscribe`, then replaces the subscription by one whose handler signals the registry with
    // the source's identifier while both still live; the source and the registry are held
    // weakly. Last replaces the registration token by the new one, disposing the old ones.
    void registerIn(const std::shared_ptr<SourceRegistration>& registry,
                    const std::shared_ptr<ItemSource>& source, const Subscribe& subscribe = {});

    // The subscription `subscribe` makes, put off while the start holds its first picture (the
    // service's watch is then set up once that picture is drawn, not on the way to it). Made
    // late, it signals once: what changed before the watch began is then looked at.
    static Subscribe afterFirstPicture(Subscribe subscribe);

    bool hasRegistration() const { return token_ != nullptr; }
    bool hasSubscription() const { return subscription_ != nullptr; }

private:
    std::shared_ptr<platform::Disposable> subscription_;
    std::shared_ptr<platform::Disposable> token_;
};

} // namespace vorlane
