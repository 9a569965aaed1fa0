// The one way the trust stores change user defaults: never throwing, since a store that
// guards extension loading must answer even when its defaults cannot be saved.
#pragma once

#include <functional>

namespace vorlane::TrustDefaults {

// Runs the change; one the defaults refuse (std::invalid_argument, an identifier that is not
// well-formed UTF-8) is dropped with a debug log line naming `where`. A change the defaults
// cannot save is theirs to keep and tell, as every store of user defaults does.
void change(const char* where, const std::function<void()>& change);

} // namespace vorlane::TrustDefaults
