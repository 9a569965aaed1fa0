// Alerts: a message with informative text, buttons in the order the caller gives (a
// destructive one marked) and an optional text field, shown modally. Live on a QDialog; in
// tests a script answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

enum class AlertStyle { warning, informational, critical };

struct AlertButton {
    std::string title;
    bool destructive = false;

    bool operator==(const AlertButton&) const = default;
};

struct Alert {
    AlertStyle style = AlertStyle::warning;
    std::string messageText;
    std::string informativeText;
    // The first is the default; with none the alert shows one "OK".
    std::vector<AlertButton> buttons;
    // With a value the alert shows a text field holding it.
    std::optional<std::string> textField;

    bool operator==(const Alert&) const = default;
};

struct AlertResponse {
    // Index into the alert's buttons, in the caller's order.
    std::size_t button = 0;
    // The text field's content, empty without one.
    std::string text;

    bool operator==(const AlertResponse&) const = default;
};

// Shows an alert and returns the button chosen. Work queued on the main executor keeps running
// while it waits.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual AlertResponse runModal(const Alert& alert) = 0;
};

// A QDialog in its own event loop. Escape and closing answer the button titled "Cancel" when
// there is one and are refused otherwise. Needs a QApplication.
class QtAlertPresenter final : public AlertPresenter {
public:
    AlertResponse runModal(const Alert& alert) override;
};

// The alert as the dialog above lays it out, drawn unshown over the window colour, as PNG bytes;
// none without a widget application or when it cannot be drawn or encoded. Main thread.
std::optional<std::vector<std::uint8_t>> alertPNG(const Alert& alert);

// Answers from a queue and keeps every alert shown. An alert with nothing queued answers the
// first button.
class ScriptedAlertPresenter final : public AlertPresenter {
public:
    void answerNext(std::size_t button, std::string text = {});
    void setWhileOpen(std::function<void()> work) { whileOpen_ = std::move(work); }
    const std::vector<Alert>& shown() const { return shown_; }

    AlertResponse runModal(const Alert& alert) override;

private:
    std::vector<AlertResponse> answers_;
    std::function<void()> whileOpen_;
    std::vector<Alert> shown_;
};

} // namespace vorlane::platform
