// What element trees without notifications or settable queries answer.
#include "Platform/Desktop/Accessibility.h"

namespace vorlane::platform {

std::optional<bool> Accessibility::isAttributeSettable(const AccessibilityElement&,
                                                       std::string_view) const {
    return std::nullopt;
}

std::shared_ptr<Disposable> Accessibility::observeNotifications(
    std::int32_t, std::vector<std::string>,
    std::function<void(const AccessibilityElement&, std::string_view)>) {
    return nullptr;
}

} // namespace vorlane::platform
