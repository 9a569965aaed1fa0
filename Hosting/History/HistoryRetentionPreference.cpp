// The automatic version cap in user defaults.
#include "Hosting/History/HistoryRetentionPreference.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <variant>

namespace vorlane {

// Reads and writes the cap through the shared user defaults, which must not be null or
// construction throws. The minimum is applied both on reading and on writing, so a smaller value
// stored by other means is still raised by cap().
HistoryRetentionPreference::HistoryRetentionPreference(
    std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)) {
    if (!defaults_) {
        throw std::invalid_argument("HistoryRetentionPreference: null user defaults");
    }
}

std::int64_t HistoryRetentionPreference::cap() const {
    const auto stored = defaults_->value(key);
    if (!stored) {
        return defaultCap;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&*stored)) {
        return std::max(*integer, minimumCap);
    }
    if (const auto* number = std::get_if<double>(&*stored)) {
        // Only a whole number that an integer holds exactly.
        if (std::isfinite(*number) && std::trunc(*number) == *number && *number >= -9.0e18 &&
            *number <= 9.0e18) {
            // The bounds lie inside the 64-bit range, so the cast can't overflow. 25.0 gives 25
            // and -3.0 gives 1, while 25.5 falls through to the default.
            return std::max(static_cast<std::int64_t>(*number), minimumCap);
        }
    }
    return defaultCap;
}

void HistoryRetentionPreference::setCap(std::int64_t cap) {
    defaults_->set(key, std::max(cap, minimumCap));
}

} // namespace vorlane
