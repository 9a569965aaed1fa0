// Alerts: a message with informative text, buttons in the order the caller gives (a
// destructive one marked) and an optional text field, shown modally or beside the program in a
// window of its own. Live on a QDialog; in tests a script answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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

// An alert that show() put up: its informative text can change while it stands, and the
// program can take it down.
class ShownAlert {
public:
    virtual ~ShownAlert() = default;
    virtual void setInformativeText(const std::string& text) = 0;
    // Takes it down unanswered; nothing once it is down.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Raises it above the other windows and gives it the focus, for a user who asks again for
    // what it answers; nothing once it is down.
    virtual void bringForward() {}
};

// Shows an alert and returns the button chosen. Work queued on the main executor keeps running
// while it waits.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual AlertResponse runModal(const Alert& alert) = 0;
    // Puts the alert up in a window of its own and returns at once: it holds none of the
    // program's input, so the bar and its menus answer while it stands. `answered` hears the
    // user's choice once, unless the program took the alert down first. A presenter that only
    // answers (a script) answers through runModal before this returns.
    virtual std::shared_ptr<ShownAlert> show(const Alert& alert,
                                             std::function<void(AlertResponse)> answered);
};

// A QDialog in its own event loop, or standing beside the program (show). Escape and closing
// answer the button titled "Cancel" when there is one, else the one titled "Hide", and are
// refused otherwise. Needs a QApplication.
class QtAlertPresenter final : public AlertPresenter {
public:
    AlertResponse runModal(const Alert& alert) override;
    std::shared_ptr<ShownAlert> show(const Alert& alert,
                                     std::function<void(AlertResponse)> answered) override;
};

// The alert as the dialog above lays it out, drawn unshown over the window colour, as PNG bytes;
// none without a widget application or when it cannot be drawn or encoded. Main thread.
std::optional<std::vector<std::uint8_t>> alertPNG(const Alert& alert);

// Answers from a queue and keeps every alert shown. An alert with nothing queued answers the
// first button. While it holds shown alerts, an alert put up by show() stands, unanswered, until
// answerShown answers it or the program takes it down.
class ScriptedAlertPresenter final : public AlertPresenter {
public:
    void answerNext(std::size_t button, std::string text = {});
    void setWhileOpen(std::function<void()> work) { whileOpen_ = std::move(work); }
    const std::vector<Alert>& shown() const { return shown_; }
    void holdShown(bool hold) { holdShown_ = hold; }
    // The alerts put up by show() that still stand, as their texts read now, oldest first.
    std::vector<Alert> standing() const;
    // Answers the oldest standing alert; false without one.
    bool answerShown(std::size_t button);
    // How many times the program brought a standing alert forward.
    std::size_t broughtForward() const;

    AlertResponse runModal(const Alert& alert) override;
    std::shared_ptr<ShownAlert> show(const Alert& alert,
                                     std::function<void(AlertResponse)> answered) override;

    struct Standing;

private:
    std::vector<AlertResponse> answers_;
    std::function<void()> whileOpen_;
    std::vector<Alert> shown_;
    bool holdShown_ = false;
    std::vector<std::shared_ptr<Standing>> standing_;
    std::shared_ptr<std::size_t> broughtForward_ = std::make_shared<std::size_t>(0);
};

} // namespace vorlane::platform
