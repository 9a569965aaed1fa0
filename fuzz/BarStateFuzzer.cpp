// Feeds arbitrary bytes to the reader of the bar's state file (a damaged disk, a hand edit). It
// may only refuse; what it reads must write and read back the same, or the next save would
// lose the arrangement. The damage declaration must agree with the reader: a refusal for every
// file the reader cannot use, none for one it can.
#include "Hosting/Stores/BarStateStore.h"
#include "fuzz/FuzzFinding.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using namespace vorlane;

using vorlane::fuzz::finding;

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
    fuzz::expectWritesBackAsItself("a state", *state, BarStateStore::decode);
    return 0;
}
