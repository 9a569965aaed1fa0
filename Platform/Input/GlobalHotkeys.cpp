// The scripted hotkey claims.
#include "Platform/Input/GlobalHotkeys.h"

#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <utility>

namespace vorlane::platform {
namespace {

// Shift, control, option and command joined: 0x20000 + 0x40000 + 0x80000 + 0x100000 = 0x1E0000.
// claim() refuses flags outside this mask, while press() strips them.
constexpr std::uint64_t modifierKeys = 0x1E0000;

struct Combination {
    std::uint64_t modifierFlags = 0;
    std::uint16_t keyCode = 0;
    bool operator==(const Combination&) const = default;
};

} // namespace

// No two claims share a combination, because claim() refuses an equal one, so press() can stop at
// the first match.
struct ScriptedGlobalHotkeys::State {
    struct Claim {
        std::uint64_t id;
        Combination combination;
        std::function<void()> pressed;
    };
    std::vector<Claim> claims;
    std::vector<Combination> heldElsewhere;
    std::uint64_t nextID = 1;
};

ScriptedGlobalHotkeys::ScriptedGlobalHotkeys() : state_(std::make_shared<State>()) {}

std::shared_ptr<Disposable> ScriptedGlobalHotkeys::claim(std::uint64_t modifierFlags,
                                                         std::uint16_t keyCode,
                                                         std::function<void()> pressed) {
    assertMainThread("ScriptedGlobalHotkeys.claim");
    const Combination combination{modifierFlags, keyCode};
    const auto taken = [&](const Combination& other) { return other == combination; };
    // Caps lock (0x10000) with command gives 0x110000, which leaves 0x10000 outside the mask and
    // is refused.
    if ((modifierFlags & ~modifierKeys) != 0 ||
        std::any_of(state_->heldElsewhere.begin(), state_->heldElsewhere.end(), taken) ||
        std::any_of(state_->claims.begin(), state_->claims.end(),
                    [&](const State::Claim& claim) { return taken(claim.combination); })) {
        return nullptr;
    }
    // Ids are not reused, so disposing an old token cannot remove a later claim on the same
    // combination.
    const std::uint64_t id = state_->nextID++;
    state_->claims.push_back({id, combination, std::move(pressed)});
    return makeRegistryToken<State>(state_, [id](State& state) {
        std::erase_if(state.claims, [id](const State::Claim& claim) { return claim.id == id; });
    });
}

bool ScriptedGlobalHotkeys::press(std::uint64_t modifierFlags, std::uint16_t keyCode) {
    assertMainThread("ScriptedGlobalHotkeys.press");
    const Combination combination{modifierFlags & modifierKeys, keyCode};
    for (const auto& claim : state_->claims) {
        if (claim.combination == combination) {
            // A copy, because the handler may dispose its own token and so erase the claim that
            // holds it. Returning straight after keeps the loop off a list the handler may have
            // changed.
            const auto pressed = claim.pressed;
            pressed();
            return true;
        }
    }
    return false;
}

void ScriptedGlobalHotkeys::holdElsewhere(std::uint64_t modifierFlags, std::uint16_t keyCode) {
    // Only later claims are refused: one already made on this combination stays and still receives
    // its presses.
    state_->heldElsewhere.push_back({modifierFlags, keyCode});
}

std::size_t ScriptedGlobalHotkeys::claimCount() const {
    return state_->claims.size();
}

} // namespace vorlane::platform
