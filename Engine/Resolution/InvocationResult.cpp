/*
 * Picks the JSON case of a result from two nullable pointers, outside the template, so all result
 * types share one encoding.
 */
#include "Engine/Resolution/InvocationResult.h"

#include "Platform/Crypto/Base64.h"

#include <nlohmann/json.hpp>

namespace vorlane {

nlohmann::json invocationResultJson(const std::vector<std::uint8_t>* valueBytes,
                                    const std::string* failureText) {
    // Tests the pointer, not the length: a value of zero bytes is still written as "value", not
    // "absent".
    if (valueBytes) {
        return platform::caseObject0("value", platform::base64Encode(*valueBytes));
    }
    if (failureText) {
        return platform::caseObject0("failure", *failureText);
    }
    return platform::emptyCase("absent");
}

} // namespace vorlane
