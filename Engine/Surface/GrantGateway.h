// The two system grants the bar works with (reading other applications' windows, capturing
// window pictures), the reader that answers whether each is held, and the gateway that keeps the
// last known pair and tells its handlers when a re-read changes it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane {

enum class GrantKind {
    // Reading and acting on other applications' windows.
    axTrust,
    // Capturing window pictures.
    screenCapture,
};

inline constexpr std::array<GrantKind, 2> allGrantKinds = {GrantKind::axTrust,
                                                           GrantKind::screenCapture};

struct GrantState {
    bool axTrust = false;
    bool screenCapture = false;

    bool operator==(const GrantState&) const = default;
};

// Answers without ever asking the user.
class GrantPreflightReading {
public:
    virtual ~GrantPreflightReading() = default;

    virtual bool isGranted(GrantKind kind) const = 0;
};

// Main thread only. Has no timer: its owner decides when to re-read.
class GrantGateway final {
public:
    using Handler = std::function<void(const GrantState&)>;

    explicit GrantGateway(std::shared_ptr<const GrantPreflightReading> reader);

    // Reads Accessibility, then Screen Recording; when nothing was recorded yet or either value
    // changed, records the new pair first and then calls every handler in registration order.
    GrantState recheck();
    // Handlers cannot be removed, and are not called with the present state.
    void onChange(Handler handler);
    const std::optional<GrantState>& current() const { return current_; }
    const std::shared_ptr<const GrantPreflightReading>& reader() const { return reader_; }

private:
    std::shared_ptr<const GrantPreflightReading> reader_;
    std::vector<Handler> handlers_;
    std::optional<GrantState> current_;
};

} // namespace vorlane
