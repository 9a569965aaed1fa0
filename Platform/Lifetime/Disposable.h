// Tokens that end a registration: the abstract Disposable, a token that does nothing, the token
// registries hand out, and a group of tokens disposed together.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vorlane::platform {

// Ends something (a registration, an observation). Destroying a Disposable never disposes it:
// some owners drop their tokens on purpose and expect the registration to stay.
class Disposable {
public:
    virtual ~Disposable();
    virtual void dispose() = 0;
};

// For callers that must hand out a token but registered nothing.
class NullDisposable final : public Disposable {
public:
    void dispose() override {}
};

// The token a registry hands out, as std::shared_ptr<Disposable> (see makeRegistryToken).
// It observes its owner without keeping it alive. The removal runs at most once, only while the
// owner is alive, and the owner is kept alive for the length of that call. After the first
// dispose() (or once the owner is found gone) the removal is released with everything it holds.
class RegistryToken final : public Disposable {
public:
    RegistryToken(std::weak_ptr<const void> owner, std::function<void()> remove);
    void dispose() override;

private:
    std::weak_ptr<const void> owner_;
    std::function<void()> remove_;
    std::atomic<bool> disposed_{false};
};

// The usual way for a registry held by std::shared_ptr to make its token: `remove` gets the
// registry itself, so it need not (and must not) capture the registry.
template <class Registry>
std::shared_ptr<Disposable> makeRegistryToken(std::weak_ptr<Registry> registry,
                                              std::function<void(Registry&)> remove) {
    // The raw pointer is only used inside RegistryToken::dispose, which holds a strong reference
    // to the same object for the length of the call.
    Registry* target = nullptr;
    if (auto strong = registry.lock()) {
        target = strong.get();
    }
    return std::make_shared<RegistryToken>(
        std::weak_ptr<const void>(registry),
        [target, remove = std::move(remove)] { remove(*target); });
}

// Several tokens disposed together, last added first, once. A token added after the group was
// disposed is disposed at once. Like every token, destroying the group disposes nothing.
class CompositeDisposable final : public Disposable {
public:
    // Throws std::invalid_argument for a null token.
    void add(std::shared_ptr<Disposable> child);
    void dispose() override;

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<Disposable>> children_;
    bool disposed_ = false;
};

} // namespace vorlane::platform
