// Registration tokens: at-most-once disposal that never outlives or revives its registry.
#include "Platform/Lifetime/Disposable.h"

#include <stdexcept>
#include <utility>

namespace vorlane::platform {

Disposable::~Disposable() = default;

RegistryToken::RegistryToken(std::weak_ptr<const void> owner, std::function<void()> remove)
    : owner_(std::move(owner)), remove_(std::move(remove)) {}

void RegistryToken::dispose() {
    if (disposed_.exchange(true)) {
        return;
    }
    // Taken out first, so a removal that disposes this token again finds nothing to run.
    auto remove = std::move(remove_);
    remove_ = nullptr;
    auto owner = owner_.lock();
    owner_.reset();
    if (owner && remove) {
        remove();
    }
}

void CompositeDisposable::add(std::shared_ptr<Disposable> child) {
    if (!child) {
        throw std::invalid_argument("CompositeDisposable::add: null token");
    }
    {
        std::lock_guard lock(mutex_);
        if (!disposed_) {
            children_.push_back(std::move(child));
            return;
        }
    }
    child->dispose();
}

void CompositeDisposable::dispose() {
    std::vector<std::shared_ptr<Disposable>> children;
    {
        std::lock_guard lock(mutex_);
        if (disposed_) {
            return;
        }
        disposed_ = true;
        children.swap(children_);
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        (*it)->dispose();
    }
}

} // namespace vorlane::platform
