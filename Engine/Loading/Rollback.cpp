// The record of one activation's registrations.
#include "Engine/Loading/Rollback.h"

#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

Rollback::Rollback(ExtensionManifest manifest) : manifest_(std::move(manifest)) {}

void Rollback::append(std::shared_ptr<platform::Disposable> token) {
    if (!token) {
        throw std::invalid_argument("Rollback.append: null token for \"" + manifest_.id + "\"");
    }
    if (!open_) {
        token->dispose();
        return;
    }
    disposables_.push_back(std::move(token));
}

void Rollback::run() {
    platform::assertMainThread("Rollback.run");
    open_ = false;
    // Taken out first: a disposal that leads back here, or appends, sees a closed, empty record.
    auto tokens = std::move(disposables_);
    disposables_.clear();
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
        (*it)->dispose();
    }
}

} // namespace vorlane
