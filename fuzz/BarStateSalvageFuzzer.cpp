// Feeds arbitrary bytes, as a state file the bar moved aside as damaged, to the reader that keeps
// every record it still holds. Besides never crashing, what it keeps is a state of a version this
// build reads that writes and reads back as itself (the bar writes it at once), every record of a
// file the state's reader accepts whole is kept, and the count of what was kept names each list
// that kept a record.
#include "Hosting/Stores/BarState.h"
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
    const auto salvage = salvageBarState(bytes);
    const auto whole = BarStateStore::decode(bytes);
    if (whole && BarState::isSupportedFormatVersion(whole->formatVersion)) {
        if (!salvage || salvage->lost != 0 || !(salvage->state == *whole)) {
            finding("a state file read whole lost records to its salvage");
        }
    }
    if (!salvage) {
        return 0;
    }
    const auto& state = salvage->state;
    if (!BarState::isSupportedFormatVersion(state.formatVersion)) {
        finding("a salvaged state of a version this build does not read");
    }
    const bool keptSome = !state.groups.empty() || !state.placementOverrides.empty() ||
                          !state.membershipOverrides.empty() || !state.renderOverrides.empty() ||
                          !state.itemPreferenceOverrides.empty();
    if (keptSome == salvage->keptText().empty()) {
        finding("the count of what was kept disagrees with the state");
    }
    fuzz::expectWritesBackAsItself("a salvaged state", state, BarStateStore::decode);
    return 0;
}
