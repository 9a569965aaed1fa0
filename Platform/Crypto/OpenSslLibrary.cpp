#include "Platform/Crypto/OpenSslLibrary.h"

#include <openssl/opensslv.h>

#include <string>

namespace vorlane::platform {

SystemLibrary& libcrypto() {
    static SystemLibrary library("libcrypto.so." + std::to_string(OPENSSL_VERSION_MAJOR));
    return library;
}

} // namespace vorlane::platform
