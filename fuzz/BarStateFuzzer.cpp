// Feeds arbitrary bytes to the reader of the bar's state file (a damaged disk, a hand edit). It
// may only refuse; what it reads must write and read back the same, or the next save would
// lose the arrangement. The damage declaration must agree with the reader: a refusal for every
// file the reader cannot use, none for one it can.
#include "Hosting/Stores/BarStateStore.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace {

using namespace vorlane;

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "bar state finding: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto state = BarStateStore::decode(bytes);
    const auto refusal = BarStateStore::declaration("state.json").refusal(bytes);
    const bool usable = state && BarState::isSupportedFormatVersion(state->formatVersion);
    if (usable == refusal.has_value()) {
        finding("the damage declaration and the reader disagree");
    }
    if (!state) {
        return 0;
    }
    std::string written;
    try {
        written = platform::dumpCompact(toJson(*state));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        finding("a state that was read cannot be written");
    }
    const auto again = BarStateStore::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
    if (!again) {
        finding("a state written back is refused");
    }
    if (!(*again == *state)) {
        finding("a state reads back differently once written");
    }
    return 0;
}
