// OpenSSL's libcrypto, opened with the first digest or signature rather than linked: most runs of
// the bar never hash or verify anything before its first frame, and the library is costly to load.
// Each caller finds the functions it calls with SystemLibrary::function, so that OpenSSL's own
// headers stay in the .cpp files that call it.
#pragma once

#include "Platform/Lifetime/SystemLibrary.h"

namespace vorlane::platform {

// Any thread. libcrypto by the name of the major version the program was built against, whose
// interface stays the same across its minor versions.
SystemLibrary& libcrypto();

} // namespace vorlane::platform
