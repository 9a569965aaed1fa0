// The one way the trust stores change user defaults: never throwing, since a store that
// guards extension loading must answer even when its defaults cannot be saved.
#pragma once

#include <functional>

namespace vorlane::TrustDefaults {

// Runs the change; one the defaults refuse (std::invalid_argument) or cannot save
// (std::system_error) is dropped with a debug log line naming `where`.
void change(const char* where, const std::function<void()>& change);

} // namespace vorlane::TrustDefaults
