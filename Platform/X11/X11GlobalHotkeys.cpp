// Key grabs on the root window, the lock variants of each, and the reader of grabbed presses.
#include "Platform/X11/X11GlobalHotkeys.h"

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/X11/XcbConnection.h"
#include "Platform/X11/XcbKeyboard.h"

#include <pthread.h>

#include <algorithm>
#include <array>
#include <utility>

namespace vorlane::platform::x11 {
namespace {

constexpr std::uint64_t shiftFlag = 0x20000;
constexpr std::uint64_t controlFlag = 0x40000;
constexpr std::uint64_t optionFlag = 0x80000;
constexpr std::uint64_t commandFlag = 0x100000;
constexpr std::uint64_t modifierKeys = shiftFlag | controlFlag | optionFlag | commandFlag;

// System key code, X key code: the letters, digits and punctuation of the main block, the
// arrows, then the editing keys and F1 to F12.
constexpr std::pair<std::uint16_t, std::uint8_t> keyTable[] = {
    {0, 38},   {1, 39},    {2, 40},    {3, 41},    {4, 43},    {5, 42},    {6, 52},    {7, 53},
    {8, 54},   {9, 55},    {11, 56},   {12, 24},   {13, 25},   {14, 26},   {15, 27},   {16, 29},
    {17, 28},  {18, 10},   {19, 11},   {20, 12},   {21, 13},   {22, 15},   {23, 14},   {24, 21},
    {25, 18},  {26, 16},   {27, 20},   {28, 17},   {29, 19},   {30, 35},   {31, 32},   {32, 30},
    {33, 34},  {34, 31},   {35, 33},   {36, 36},   {37, 46},   {38, 44},   {39, 48},   {40, 45},
    {41, 47},  {42, 51},   {43, 59},   {44, 61},   {45, 57},   {46, 58},   {47, 60},   {48, 23},
    {49, 65},  {50, 49},   {53, 9},    {76, 104},  {123, 113}, {124, 114}, {125, 116}, {126, 111},
    {51, 22},  {117, 119}, {115, 110}, {119, 115}, {116, 112}, {121, 117}, {122, 67},  {120, 68},
    {99, 69},  {118, 70},  {96, 71},   {97, 72},   {98, 73},   {100, 74},  {101, 75},  {109, 76},
    {103, 95}, {111, 96},
};

// The places of the keys that name the modifiers worth finding.
constexpr std::array<std::uint8_t, 2> altKeys = {64, 108};
constexpr std::array<std::uint8_t, 2> superKeys = {133, 134};
constexpr std::uint8_t numLockKey = 77;

// The mask of the first of mod1 ... mod5 that holds one of the keys.
std::optional<std::uint16_t> modifierHolding(const std::vector<std::vector<std::uint8_t>>& mapping,
                                             const std::uint8_t* keys, std::size_t count) {
    for (std::size_t modifier = 3; modifier < std::min<std::size_t>(mapping.size(), 8);
         ++modifier) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto& held = mapping[modifier];
            if (std::find(held.begin(), held.end(), keys[i]) != held.end()) {
                return std::uint16_t(1u << modifier);
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::uint8_t> x11KeyCodeOfSystemKeyCode(std::uint16_t keyCode) {
    for (const auto& [system, x11] : keyTable) {
        if (system == keyCode) {
            return x11;
        }
    }
    return std::nullopt;
}

X11ModifierMasks
X11ModifierMasks::fromMapping(const std::vector<std::vector<std::uint8_t>>& mapping) {
    X11ModifierMasks masks;
    if (auto alt = modifierHolding(mapping, altKeys.data(), altKeys.size())) {
        masks.option = *alt;
    }
    if (auto super = modifierHolding(mapping, superKeys.data(), superKeys.size())) {
        masks.command = *super;
    }
    if (auto numLock = modifierHolding(mapping, &numLockKey, 1)) {
        masks.numLock = *numLock;
    }
    return masks;
}

std::optional<std::uint16_t> X11ModifierMasks::maskOf(std::uint64_t modifierFlags) const {
    if ((modifierFlags & ~modifierKeys) != 0) {
        return std::nullopt;
    }
    std::uint16_t mask = 0;
    if (modifierFlags & shiftFlag) {
        mask |= shift;
    }
    if (modifierFlags & controlFlag) {
        mask |= control;
    }
    if (modifierFlags & optionFlag) {
        mask |= option;
    }
    if (modifierFlags & commandFlag) {
        mask |= command;
    }
    return mask;
}

std::shared_ptr<X11GlobalHotkeys> X11GlobalHotkeys::start(Executor& executor,
                                                          const char* displayName) {
    auto connection = XcbConnection::open(displayName);
    if (!connection) {
        return nullptr;
    }
    std::shared_ptr<X11GlobalHotkeys> hotkeys(
        new X11GlobalHotkeys(executor, std::move(connection)));
    hotkeys->reader_ = std::thread(&X11GlobalHotkeys::read, hotkeys.get(),
                                   std::weak_ptr<X11GlobalHotkeys>(hotkeys));
    return hotkeys;
}

X11GlobalHotkeys::X11GlobalHotkeys(Executor& executor, std::unique_ptr<XcbConnection> connection)
    : executor_(&executor), connection_(std::move(connection)),
      masks_(X11ModifierMasks::fromMapping(XcbKeyboard(*connection_).modifierMapping())) {}

X11GlobalHotkeys::~X11GlobalHotkeys() {
    stopping_ = true;
    wake_.wake();
    if (reader_.joinable()) {
        reader_.join();
    }
    for (const auto& [id, claim] : claims_) {
        XcbKeyboard(*connection_).ungrabKeys(claim.keycode, grabbedMasks(claim.modifiers));
    }
}

std::shared_ptr<Disposable> X11GlobalHotkeys::claim(std::uint64_t modifierFlags,
                                                    std::uint16_t keyCode,
                                                    std::function<void()> pressed) {
    assertMainThread("X11GlobalHotkeys.claim");
    const auto modifiers = masks_.maskOf(modifierFlags);
    const auto keycode = x11KeyCodeOfSystemKeyCode(keyCode);
    if (!modifiers || !keycode) {
        return nullptr;
    }
    const auto masks = grabbedMasks(*modifiers);
    const auto taken = XcbKeyboard(*connection_).grabKeys(*keycode, masks);
    if (std::find(taken.begin(), taken.end(), false) != taken.end()) {
        // Held by another client: what was grabbed goes again, so nothing is half claimed.
        std::vector<std::uint16_t> grabbed;
        for (std::size_t index = 0; index < masks.size(); ++index) {
            if (taken[index]) {
                grabbed.push_back(masks[index]);
            }
        }
        XcbKeyboard(*connection_).ungrabKeys(*keycode, grabbed);
        wake_.wake();
        return nullptr;
    }
    // Waiting for the grabs' answers may have read a press into xcb's queue, which the reader's
    // sleep on the descriptor would not see.
    wake_.wake();
    const std::uint64_t id = nextClaim_++;
    claims_.emplace(id, Claim{*keycode, *modifiers, std::move(pressed)});
    return makeRegistryToken<X11GlobalHotkeys>(
        weak_from_this(), [id](X11GlobalHotkeys& hotkeys) { hotkeys.release(id); });
}

void X11GlobalHotkeys::release(std::uint64_t id) {
    assertMainThread("X11GlobalHotkeys.release");
    const auto found = claims_.find(id);
    if (found == claims_.end()) {
        return;
    }
    const Claim claim = found->second;
    claims_.erase(found);
    XcbKeyboard(*connection_).ungrabKeys(claim.keycode, grabbedMasks(claim.modifiers));
    wake_.wake();
}

std::vector<std::uint16_t> X11GlobalHotkeys::grabbedMasks(std::uint16_t modifiers) const {
    std::vector<std::uint16_t> masks;
    for (const std::uint16_t locks : {std::uint16_t(0), masks_.capsLock, masks_.numLock,
                                      std::uint16_t(masks_.capsLock | masks_.numLock)}) {
        masks.push_back(std::uint16_t(modifiers | locks));
    }
    return masks;
}

void X11GlobalHotkeys::read(std::weak_ptr<X11GlobalHotkeys> self) {
    pthread_setname_np(pthread_self(), "hotkeys");
    while (!stopping_) {
        // What is queued or readable now, without waiting; then sleep until more comes.
        const auto press = XcbKeyboard(*connection_).nextKeyPress(0);
        if (!press) {
            if (connection_->hasError()) {
                return;
            }
            wake_.wait(connection_->fileDescriptor());
            continue;
        }
        executor_->post([self, press = *press] {
            if (const auto held = self.lock()) {
                held->dispatch(press.keycode, press.state);
            }
        });
    }
}

void X11GlobalHotkeys::dispatch(std::uint8_t keycode, std::uint16_t state) {
    // Buttons held at the press play no part; nor do the locks.
    const auto modifiers = std::uint16_t(masks_.withoutLocks(state) & 0xFF);
    for (const auto& [id, claim] : claims_) {
        if (claim.keycode == keycode && claim.modifiers == modifiers) {
            const auto pressed = claim.pressed;
            pressed();
            return;
        }
    }
}

} // namespace vorlane::platform::x11
