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

// In a .cpp file's unnamed namespace, after OpenSSL's own headers: declares `struct OpenSsl`,
// one pointer for each function LIST names (LIST(X) calls X(name) for each), and
// `const OpenSsl& openSsl()`, which finds them all the first time and throws std::runtime_error
// naming the library or function that is missing.
#define VORLANE_OPENSSL_FUNCTIONS(LIST)                                                            \
    struct OpenSsl {                                                                               \
        LIST(VORLANE_OPENSSL_MEMBER)                                                               \
    };                                                                                             \
    const OpenSsl& openSsl() {                                                                     \
        static const OpenSsl functions = [] {                                                      \
            auto& library = ::vorlane::platform::libcrypto();                                      \
            OpenSsl found;                                                                         \
            LIST(VORLANE_OPENSSL_FIND)                                                             \
            return found;                                                                          \
        }();                                                                                       \
        return functions;                                                                          \
    }
#define VORLANE_OPENSSL_MEMBER(name) decltype(&::name) name = nullptr;
#define VORLANE_OPENSSL_FIND(name) found.name = library.function<decltype(::name)>(#name);
