// Feeds arbitrary bytes to the reader of saved link files, in both their forms. It answers an
// address or nothing; an address is never empty, never longer than the file, and the bytes of a
// file past the cap are never read.
#include "Hosting/Files/LiveLinkService.h"
#include "fuzz/FuzzFinding.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace vorlane;

using vorlane::fuzz::finding;

void check(std::string_view bytes, const LinkFileLimits& limits) {
    const auto address = linkAddressFromBytes(bytes, limits);
    if (!address) {
        return;
    }
    if (bytes.size() > limits.maxBytes) {
        finding("a file past the cap gave an address");
    }
    if (address->empty()) {
        finding("an empty address");
    }
    if (address->size() > bytes.size()) {
        finding("an address longer than its file");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(bytes, LinkFileLimits{});
    // Tight limits, which the default ones would hide on small inputs.
    check(bytes, LinkFileLimits{size / 2 + 1, 3, 16});
    return 0;
}
