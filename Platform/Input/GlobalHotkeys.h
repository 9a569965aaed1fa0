// A key combination claimed for this program wherever the keyboard focus is: in other programs
// and in our own windows. On X11 that is a passive key grab on the root window, the one way to
// see a combination with its modifiers while another program has the focus. Key codes and
// modifier flags are the system's own numbers (shift 0x20000, control 0x40000, option 0x80000,
// command 0x100000; space 49 ...).
#pragma once

#include "Platform/Lifetime/Disposable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vorlane::platform {

// Main thread only.
class GlobalHotkeys {
public:
    virtual ~GlobalHotkeys() = default;

    // Claims a key with exactly these modifiers among shift, control, option and command (caps
    // lock and num lock neither help nor hinder) until the token is disposed; `pressed` runs on
    // the main thread for every press, auto-repeated ones included. Null when the combination
    // cannot be claimed: a flag outside those four, a key the backend cannot name, or another
    // program holding it.
    virtual std::shared_ptr<Disposable> claim(std::uint64_t modifierFlags, std::uint16_t keyCode,
                                              std::function<void()> pressed) = 0;
};

// The deterministic twin: claims are kept in a list, and press() plays a key press as the
// desktop would deliver it.
class ScriptedGlobalHotkeys final : public GlobalHotkeys {
public:
    ScriptedGlobalHotkeys();

    std::shared_ptr<Disposable> claim(std::uint64_t modifierFlags, std::uint16_t keyCode,
                                      std::function<void()> pressed) override;

    // A press anywhere on the desktop: runs the claim whose combination it is, if any (flags
    // outside the four modifiers are ignored, as the desktop ignores locks). Whether one took it.
    bool press(std::uint64_t modifierFlags, std::uint16_t keyCode);
    // Combinations held by another program: claiming them fails.
    void holdElsewhere(std::uint64_t modifierFlags, std::uint16_t keyCode);
    std::size_t claimCount() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace vorlane::platform
