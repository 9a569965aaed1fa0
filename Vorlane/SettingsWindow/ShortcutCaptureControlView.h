// The recorder of one command's key combination on the Shortcuts page: a button showing the
// combination that, once clicked, takes the next key press in its window as the new one, with
// or without modifiers (Escape alone, a click elsewhere, the keyboard taken elsewhere or the
// window left ends the recording with nothing written); a clear button that leaves the command
// unbound; and an orange caption naming the other commands bound to the same combination, said
// again whenever any recorder announces a change. Combinations show and are spoken by this
// desktop's key names (Ctrl-Alt-9). The recorder touches no setting itself: it reads and writes
// through its closures.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"
#include "Platform/Lifetime/Disposable.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"
#include "Vorlane/SettingsWindow/ShortcutBindingsNotification.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QObject;
class QPushButton;
class QWidget;

namespace vorlane {

// The recorder lives inside its view: whoever takes the view owns both, and the recorder ends
// with it.
class ShortcutCaptureControlView final {
public:
    struct Controls {
        std::string commandID;
        // Names the command in the accessibility texts.
        std::string label;
        // The stored combination text, or none.
        std::function<std::optional<std::string>()> comboRead;
        // Stores a combination text; the empty text leaves the command unbound.
        std::function<void(const std::string&)> comboWrite;
        // The caption for this command, given the change that has just been announced, if any.
        std::function<std::optional<std::string>(const std::optional<ShortcutBindingChange>&)>
            collisionCaptionRead;
    };

    static constexpr const char* noBindingTitle = "Click to record a shortcut";
    static constexpr const char* recordingTitle = "Press a key\u2026";
    static constexpr const char* clearDescription = "Clear";
    static constexpr int recordButtonMinimumWidth = 160;
    static constexpr int captionWidth = 260;
    static constexpr const char* heldElsewhereCaption =
        "Another program holds this shortcut, so it never reaches Vorlane. Record another.";

    // A new recorder in a parentless view, showing the stored combination and its caption.
    // Main thread.
    static ShortcutCaptureControlView& make(Controls controls);
    // The recorder a view is, or nullptr.
    static ShortcutCaptureControlView* of(QWidget* view);
    ~ShortcutCaptureControlView();
    ShortcutCaptureControlView(const ShortcutCaptureControlView&) = delete;
    ShortcutCaptureControlView& operator=(const ShortcutCaptureControlView&) = delete;

    QWidget& view() const { return *view_; }
    QPushButton& recordButton() const { return *recordButton_; }
    QPushButton& clearButton() const { return *clearButton_; }
    QLabel& collisionCaptionLabel() const { return *collisionCaptionLabel_; }
    bool isCapturing() const { return isCapturing_; }

    // What the buttons do when clicked.
    void recordTapped();
    void clearTapped();
    // The user left a recording under way (clicked elsewhere, took the keyboard elsewhere,
    // closed or left the window): it ends as a second click on the record button ends it,
    // writing nothing and showing the stored combination again.
    void leaveRecording();

    // A key press in the program while recording: true when the recorder takes it. Key presses
    // reach it through an application event filter, before any widget (Tab's focus move
    // included) sees them.
    bool keyDown(std::uint16_t keyCode, std::uint64_t modifierFlags);

private:
    explicit ShortcutCaptureControlView(Controls controls);
    void build();
    void show(const std::optional<std::string>& text);
    void updateCaption(const std::optional<ShortcutBindingChange>& change);
    void startRecording();
    void stopRecording();
    void dropMonitor();
    void announce(const std::string& text);

    Controls controls_;
    QWidget* view_ = nullptr;
    QPushButton* recordButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QLabel* collisionCaptionLabel_ = nullptr;
    // The height the caption's place keeps, shown or not.
    int captionHeight_ = 0;
    // The application event filter while recording.
    std::unique_ptr<QObject> localMonitor_;
    std::shared_ptr<platform::Disposable> bindingsChangeToken_;
    bool isCapturing_ = false;
};

// A recorder of that command bound to the shortcuts extension's "combo.<id>" setting through
// `values` (unset: the actions' settings port), its caption read from the live keymap with the
// announced change laid over the store. Main thread.
QWidget* makeShortcutCaptureControl(const DeclaredCommand& command,
                                    const SettingsHostActions& actions, SettingValues values = {});

} // namespace vorlane
