// The step header of the settings window: two step buttons that undo and redo settings changes
// and, when there is nothing to undo or redo, step through the retained versions of the
// configuration instead, previewing each live; and, while a version is previewed, "Apply" to
// keep it and "Cancel" to return to the configuration from before. Everything it shows is read
// back through its actions on every update, never kept beyond the copy shown.
#pragma once

#include "Hosting/History/HistoryPage.h"
#include "Hosting/Settings/SettingsStepPresentation.h"

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace vorlane {

struct SettingsStepActions {
    std::function<SettingsStepPresentation()> presentationRead;
    std::function<void()> stepBack;
    std::function<void()> stepForward;
    std::function<HistoryStepPresentation()> historyStatusRead;
    std::function<void()> stepHistoryBack;
    std::function<void()> stepHistoryForward;
    std::function<void()> applyHistoryStep;
    std::function<void()> cancelHistoryStep;

    // Where no bar is attached: nothing to step either way, no preview, and no action.
    static SettingsStepActions inert();
};

class SettingsStepHeaderControls {
public:
    static constexpr const char* previousVersionLabel =
        "Step to the previous retained version, available";
    static constexpr const char* nextVersionLabel = "Step to the next retained version, available";
    static constexpr const char* previousVersionTooltip = "the previous retained version";
    static constexpr const char* nextVersionTooltip = "the next retained version";

    explicit SettingsStepHeaderControls(SettingsStepActions actions);
    ~SettingsStepHeaderControls();
    SettingsStepHeaderControls(const SettingsStepHeaderControls&) = delete;
    SettingsStepHeaderControls& operator=(const SettingsStepHeaderControls&) = delete;

    // The row of buttons; whoever embeds it owns it.
    QWidget& view() const;
    // How tall the row is while Apply and Cancel show: whoever embeds it gives it that height
    // from the start, so their coming moves the step buttons no lower.
    int heightWithEveryButton() const;
    // The way back and the way forward; each says what it reaches, and its shortcut, to
    // assistive technology (accessible name and description) and shows a ring while it has the
    // keyboard focus.
    QWidget& stepBackButton() const;
    QWidget& stepForwardButton() const;

    // Reads what can be stepped now and brings the buttons up to date; touches nothing when
    // both reads equal what the buttons show.
    void applyPresentation();

    // The buttons' actions; each ends by bringing the buttons up to date. A step undoes or
    // redoes when the presentation shown says the settings can step that way, else it steps
    // through the retained versions.
    void takeStepBack();
    void takeStepForward();
    void takeApplyHistoryStep();
    void takeCancelHistoryStep();

    const std::optional<SettingsStepPresentation>& applied() const { return applied_; }
    const std::optional<HistoryStepPresentation>& appliedHistoryStatus() const {
        return appliedHistoryStatus_;
    }

private:
    struct Buttons;
    SettingsStepActions actions_;
    std::optional<SettingsStepPresentation> applied_;
    std::optional<HistoryStepPresentation> appliedHistoryStatus_;
    std::unique_ptr<Buttons> buttons_;
};

} // namespace vorlane
