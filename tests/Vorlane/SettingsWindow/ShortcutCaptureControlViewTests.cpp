#include "Vorlane/SettingsWindow/ShortcutCaptureControlView.h"

#include "Vorlane/SettingsWindow/ShortcutBindingsNotification.h"
#include "tests/Vorlane/SettingsWindow/WindowPortDoubles.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

constexpr const char* owner = "app.vorlane.shortcuts";

struct Write {
    std::string extensionID;
    std::string key;
    std::string value;
    bool operator==(const Write&) const = default;
};

// The shortcuts' settings as the host actions reach them. Writes are only recorded, as the
// program applies them a turn later, until `applyWrites` stores them.
class ShortcutCaptureControlViewTest : public test_support::GuiTestSuite {
protected:
    ShortcutCaptureControlViewTest() {
        settings->text = [this](const std::string& extensionID,
                                const std::string& key) -> std::optional<std::string> {
            const auto found = stored.find({extensionID, key});
            return found == stored.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        settings->write = [this](const std::string& extensionID, const std::string& key,
                                 const std::string& value) {
            writes.push_back({extensionID, key, value});
        };
        actions.ports.settings = settings;
        actions.declaredCommandsRead = [this] { return declared; };
        observation = ShortcutBindingsNotification::observe(
            [this](const std::optional<ShortcutBindingChange>& change) {
                posted.push_back(change);
            });
    }
    void TearDown() override {
        windows.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GuiTestSuite::TearDown();
    }

    void store(const std::string& commandID, const std::string& text) {
        stored[{owner, "combo." + commandID}] = text;
    }
    void applyWrites() {
        for (const auto& write : writes) {
            stored[{write.extensionID, write.key}] = write.value;
        }
    }

    // A shown window holding the recorder of the command and a focused text field.
    ShortcutCaptureControlView& recorder(const DeclaredCommand& command) {
        auto window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        auto* view = makeShortcutCaptureControl(command, actions);
        layout->addWidget(view);
        auto* field = new QLineEdit;
        layout->addWidget(field);
        window->show();
        field->setFocus();
        fields.push_back(field);
        windows.push_back(std::move(window));
        auto* control = ShortcutCaptureControlView::of(view);
        EXPECT_NE(control, nullptr);
        return *control;
    }

    // A key press sent to a widget, which Qt first offers to the application's event filters.
    static void press(QWidget& receiver, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
                      const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&receiver, &event);
    }

    static std::string title(const ShortcutCaptureControlView& control) {
        return control.recordButton().text().toStdString();
    }
    static std::string accessibleName(const ShortcutCaptureControlView& control) {
        return control.view().accessibleName().toStdString();
    }
    static std::optional<std::string> caption(const ShortcutCaptureControlView& control) {
        const auto& label = control.collisionCaptionLabel();
        if (label.isHidden()) {
            EXPECT_TRUE(label.text().isEmpty());
            return std::nullopt;
        }
        return label.text().toStdString();
    }

    SettingsHostActions actions;
    // The settings port the actions carry, which they hold weakly.
    std::shared_ptr<ScriptedWindowSettings> settings = std::make_shared<ScriptedWindowSettings>();
    std::map<std::pair<std::string, std::string>, std::string> stored;
    std::vector<Write> writes;
    std::vector<DeclaredCommand> declared{{"app.vorlane.toggle-bar", "Show or Hide", ""},
                                          {"app.vorlane.focus.toggle", "Focus", ""}};
    std::vector<std::optional<ShortcutBindingChange>> posted;
    std::vector<QLineEdit*> fields;
    std::vector<std::unique_ptr<QWidget>> windows;
    std::shared_ptr<platform::Disposable> observation;
};

TEST_F(ShortcutCaptureControlViewTest, ShowsTheStoredTextOrTheDefaultOrNoBinding) {
    struct Case {
        std::string name;
        std::string defaultCombo;
        std::optional<std::string> stored;
        std::string title;
        bool clearEnabled;
        std::string accessible;
    };
    const std::vector<Case> cases{
        {"no text and no default", "", std::nullopt, "Click to record a shortcut", false,
         "Bar shortcut, none"},
        {"the default", "control+option+left", std::nullopt, "Ctrl-Alt-Left", true,
         "Bar shortcut, Ctrl-Alt-Left"},
        {"stored text over the default", "control+option+left", "command+shift+9", "Shift-Super-9",
         true, "Bar shortcut, Shift-Super-9"},
        {"a stored clear shadows the default", "control+option+left", "",
         "Click to record a shortcut", false, "Bar shortcut, none"},
        {"text that does not parse", "", "command+key12", "Click to record a shortcut", false,
         "Bar shortcut, none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stored.clear();
        if (c.stored) {
            store("bar", *c.stored);
        }
        auto& control = recorder({"bar", "Bar", c.defaultCombo});
        EXPECT_EQ(title(control), c.title);
        EXPECT_EQ(control.clearButton().isEnabled(), c.clearEnabled);
        EXPECT_EQ(accessibleName(control), c.accessible);
        EXPECT_FALSE(control.isCapturing());
    }
    EXPECT_TRUE(writes.empty()) << "showing writes nothing, not even over unparsable text";
    EXPECT_TRUE(posted.empty());
}

TEST_F(ShortcutCaptureControlViewTest, RecordsTheFirstKeyWithAPlacePressedInItsWindow) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::string stored;
        std::string title;
    };
    const std::vector<Case> cases{
        {Qt::Key_9, Qt::ControlModifier | Qt::AltModifier, "control+option+9", "Ctrl-Alt-9"},
        {Qt::Key_O, Qt::ControlModifier | Qt::AltModifier, "control+option+o", "Ctrl-Alt-O"},
        {Qt::Key_O, Qt::MetaModifier | Qt::AltModifier, "option+command+o", "Alt-Super-O"},
        {Qt::Key_O, Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier,
         "option+shift+command+o", "Alt-Shift-Super-O"},
        {Qt::Key_F9, {}, "f9", "F9"},
        // A key without modifiers is a combination too.
        {Qt::Key_K, {}, "k", "K"},
        // Escape with a modifier is a combination; alone it backs out (below).
        {Qt::Key_Escape, Qt::ControlModifier, "control+escape", "Ctrl-Escape"},
        // Tab reaches the recorder before the window moves the focus with it.
        {Qt::Key_Tab, Qt::ControlModifier, "control+tab", "Ctrl-Tab"},
        {Qt::Key_QuoteLeft, Qt::MetaModifier, "command+`", "Super-`"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        writes.clear();
        posted.clear();
        auto& control = recorder(declared[0]);
        auto* field = fields.back();
        control.recordButton().click();
        ASSERT_TRUE(control.isCapturing());
        EXPECT_EQ(title(control), "Press a key\u2026");
        EXPECT_FALSE(control.clearButton().isEnabled());
        EXPECT_EQ(accessibleName(control), "Show or Hide shortcut, waiting for a key press");

        // A modifier pressed on its own, or a key of no place, is swallowed and the recording
        // goes on.
        press(*field, Qt::Key_Control, Qt::ControlModifier);
        press(*field, Qt::Key_VolumeUp, {});
        EXPECT_TRUE(control.isCapturing());
        EXPECT_TRUE(writes.empty());

        press(*field, c.key, c.modifiers);
        EXPECT_FALSE(control.isCapturing());
        EXPECT_EQ(writes, (std::vector<Write>{{owner, "combo.app.vorlane.toggle-bar", c.stored}}));
        EXPECT_EQ(title(control), c.title);
        EXPECT_TRUE(control.clearButton().isEnabled());
        // Heard by the same names as read: this desktop's key names.
        EXPECT_EQ(accessibleName(control), "Show or Hide shortcut, " + c.title);
        EXPECT_EQ(posted, (std::vector<std::optional<ShortcutBindingChange>>{
                              ShortcutBindingChange{"app.vorlane.toggle-bar", c.stored}}));

        // The monitor is gone: the next key is the field's again.
        press(*field, Qt::Key_J, {}, QStringLiteral("j"));
        EXPECT_EQ(field->text().toStdString(), "j");
        EXPECT_EQ(writes.size(), 1U);
    }
}

TEST_F(ShortcutCaptureControlViewTest, EscapeAloneEndsTheRecordingWithNothingWritten) {
    store("app.vorlane.toggle-bar", "control+option+left");
    auto& control = recorder(declared[0]);
    auto* field = fields.back();
    control.recordButton().click();
    ASSERT_TRUE(control.isCapturing());
    press(*field, Qt::Key_Escape, {});
    EXPECT_FALSE(control.isCapturing());
    EXPECT_EQ(title(control), "Ctrl-Alt-Left");
    EXPECT_TRUE(control.clearButton().isEnabled());
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(posted.empty());
    press(*field, Qt::Key_J, {}, QStringLiteral("j"));
    EXPECT_EQ(field->text().toStdString(), "j") << "the monitor went with the recording";
}

TEST_F(ShortcutCaptureControlViewTest, KeysOfAnotherWindowPassAndTheRecordingGoesOn) {
    auto& control = recorder(declared[0]);
    auto& other = recorder(declared[1]);
    auto* otherField = fields.back();
    control.recordButton().click();
    ASSERT_TRUE(control.isCapturing());
    press(*otherField, Qt::Key_9, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(control.isCapturing());
    EXPECT_FALSE(other.isCapturing());
    EXPECT_TRUE(writes.empty());
    press(*otherField, Qt::Key_J, {}, QStringLiteral("j"));
    EXPECT_EQ(otherField->text().toStdString(), "j") << "the other window keeps its keys";
}

// Qt asks the window's widgets before a key press may fire a menu shortcut; while recording, the
// recorder's window keeps the press for itself.
TEST_F(ShortcutCaptureControlViewTest, WhileRecordingNoShortcutOfItsWindowTakesThePress) {
    auto& control = recorder(declared[0]);
    recorder(declared[1]);
    auto& otherButton = ShortcutCaptureControlView::of(windows.back()->findChild<QWidget*>(
                                                           QString(), Qt::FindDirectChildrenOnly))
                            ->recordButton();
    const auto kept = [](QWidget& receiver) {
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_9,
                           Qt::ControlModifier | Qt::AltModifier);
        override.ignore();
        QApplication::sendEvent(&receiver, &override);
        return override.isAccepted();
    };
    EXPECT_FALSE(kept(control.recordButton()));
    control.recordButton().click();
    EXPECT_TRUE(kept(control.recordButton()));
    EXPECT_FALSE(kept(otherButton)) << "another window's shortcuts stay as they are";
    EXPECT_TRUE(control.isCapturing()) << "only the press itself records";
    control.recordButton().click();
    EXPECT_FALSE(kept(control.recordButton()));
}

TEST_F(ShortcutCaptureControlViewTest, ClickingAgainStopsTheRecordingWithoutWriting) {
    store("app.vorlane.toggle-bar", "control+option+left");
    auto& control = recorder(declared[0]);
    auto* field = fields.back();
    control.recordButton().click();
    control.recordButton().click();
    EXPECT_FALSE(control.isCapturing());
    EXPECT_EQ(title(control), "Ctrl-Alt-Left");
    EXPECT_TRUE(control.clearButton().isEnabled());
    press(*field, Qt::Key_9, Qt::ControlModifier);
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(title(control), "Ctrl-Alt-Left");
}

// Leaving a recording ends it as a second click on the record button does: nothing written,
// the stored combination shown again, and the next key press the window's own.
TEST_F(ShortcutCaptureControlViewTest, LeavingTheRecordingEndsItWithoutWriting) {
    struct Case {
        std::string name;
        std::function<void(ShortcutCaptureControlView&, QLineEdit&)> leave;
    };
    const std::vector<Case> cases{
        {"a click elsewhere in its window",
         [](ShortcutCaptureControlView&, QLineEdit& field) {
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&field, &press);
         }},
        {"the keyboard taken elsewhere",
         [](ShortcutCaptureControlView& control, QLineEdit& field) {
             control.recordButton().setFocus(Qt::TabFocusReason);
             QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
             QApplication::sendEvent(&control.recordButton(), &out);
             field.setFocus();
         }},
        {"its window closed",
         [](ShortcutCaptureControlView& control, QLineEdit&) { control.view().window()->close(); }},
        {"its window no longer the active one",
         [](ShortcutCaptureControlView& control, QLineEdit&) {
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(control.view().window(), &deactivate);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writes.clear();
        posted.clear();
        store("app.vorlane.toggle-bar", "control+option+left");
        auto& control = recorder(declared[0]);
        auto* field = fields.back();
        control.recordButton().click();
        ASSERT_TRUE(control.isCapturing());
        c.leave(control, *field);
        EXPECT_FALSE(control.isCapturing());
        EXPECT_EQ(title(control), "Ctrl-Alt-Left");
        EXPECT_TRUE(control.clearButton().isEnabled());
        EXPECT_EQ(accessibleName(control), "Show or Hide shortcut, Ctrl-Alt-Left");
        press(*field, Qt::Key_9, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(writes.empty());
        EXPECT_TRUE(posted.empty());
        EXPECT_EQ(title(control), "Ctrl-Alt-Left");
    }
}

// A click on the record button itself is its second click, and the recording takes the keys of
// its window until then.
TEST_F(ShortcutCaptureControlViewTest, AClickOnTheRecordButtonIsNoLeaving) {
    auto& control = recorder(declared[0]);
    control.recordButton().click();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&control.recordButton(), &press);
    EXPECT_TRUE(control.isCapturing());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&control.recordButton(), &release);
    EXPECT_FALSE(control.isCapturing()) << "the click ended it, as a second click does";
    EXPECT_TRUE(writes.empty());
}

TEST_F(ShortcutCaptureControlViewTest, ClearingStoresTheEmptyTextOverTheDefault) {
    auto& control = recorder({"bar", "Bar", "control+option+left"});
    auto* field = fields.back();
    ASSERT_TRUE(control.clearButton().isEnabled());
    control.recordButton().click();
    // The clear button is off while recording; clearing then also ends the recording.
    control.clearTapped();
    EXPECT_FALSE(control.isCapturing());
    EXPECT_EQ(writes, (std::vector<Write>{{owner, "combo.bar", ""}}));
    EXPECT_EQ(title(control), "Click to record a shortcut");
    EXPECT_FALSE(control.clearButton().isEnabled());
    EXPECT_EQ(accessibleName(control), "Bar shortcut, none");
    EXPECT_EQ(posted, (std::vector<std::optional<ShortcutBindingChange>>{
                          ShortcutBindingChange{"bar", ""}}));
    press(*field, Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(writes.size(), 1U) << "no recording left running";

    applyWrites();
    auto& again = recorder({"bar", "Bar", "control+option+left"});
    EXPECT_EQ(title(again), "Click to record a shortcut") << "the stored clear shadows the default";
}

TEST_F(ShortcutCaptureControlViewTest, TwoRecordersSayWhichOtherCommandSharesTheirCombination) {
    store("app.vorlane.toggle-bar", "control+option+9");
    auto& bar = recorder(declared[0]);
    auto& focus = recorder(declared[1]);
    auto* focusField = fields.back();
    EXPECT_EQ(caption(bar), std::nullopt);
    EXPECT_EQ(caption(focus), std::nullopt);

    // The store has not taken the write yet: the announced change counts all the same.
    focus.recordButton().click();
    press(*focusField, Qt::Key_9, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(caption(focus), "Also bound to Show or Hide.");
    EXPECT_EQ(caption(bar), "Also bound to Focus.");

    applyWrites();
    writes.clear();
    // The store still binds the bar's command until this write is applied.
    bar.clearTapped();
    EXPECT_EQ(caption(bar), std::nullopt);
    EXPECT_EQ(caption(focus), std::nullopt);

    // A post carrying no change reads the store as it stands.
    ShortcutBindingsNotification::post(std::nullopt);
    EXPECT_EQ(caption(focus), "Also bound to Show or Hide.");
    EXPECT_EQ(caption(bar), "Also bound to Focus.");
}

// The width a layout gives a view: its size hint, never less than its minimum.
int laidOutWidth(const QWidget& view) {
    return view.sizeHint().expandedTo(view.minimumSize()).width();
}

// A combination another program holds is told on its field, as a shared one is; the field and
// the buttons in it keep their width and place whichever caption shows.
TEST_F(ShortcutCaptureControlViewTest, ACombinationAnotherProgramHoldsIsToldOnItsFieldInPlace) {
    std::vector<std::string> asked;
    actions.shortcutHeldElsewhere = [&asked](const std::string& comboText) {
        asked.push_back(comboText);
        return comboText == "command+f2";
    };
    auto& focus = recorder(declared[1]);
    auto* field = fields.back();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(caption(focus), std::nullopt);
    const int width = laidOutWidth(focus.view());
    const QPoint buttonAt = focus.recordButton().pos();

    focus.recordButton().click();
    press(*field, Qt::Key_F2, Qt::MetaModifier);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(caption(focus), ShortcutCaptureControlView::heldElsewhereCaption);
    EXPECT_EQ(asked.back(), "command+f2");
    EXPECT_EQ(laidOutWidth(focus.view()), width) << "the field widened with its caption";
    EXPECT_EQ(focus.recordButton().pos(), buttonAt) << "the button moved with its caption";

    // A combination shared with another command is told first; one held by nobody, not at all.
    store("app.vorlane.toggle-bar", "control+option+9");
    focus.recordButton().click();
    press(*field, Qt::Key_9, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(caption(focus), "Also bound to Show or Hide.");
    focus.recordButton().click();
    press(*field, Qt::Key_F3, Qt::MetaModifier);
    EXPECT_EQ(caption(focus), std::nullopt);
    EXPECT_EQ(laidOutWidth(focus.view()), width);
}

// A caption keeps its place below the buttons whether it shows or not, 260 points wide and as
// tall as the held shortcut's caption wraps to, so a usual caption coming or going moves no later
// field down and none sideways; only a longer one takes the lines it wraps to, with a size fixed
// to them, so the page that holds it lays it out whole.
TEST_F(ShortcutCaptureControlViewTest, ACaptionKeepsItsPlaceShownOrNot) {
    declared = {{"a", "Short", ""},
                {"b", "Brief", ""},
                {"c", "A command with a rather long label that runs on", ""},
                {"d", "Another command whose label is just as long as that", ""},
                {"e", "Tiny", ""},
                {"f", "Alone", ""}};
    for (const char* id : {"a", "c", "d"}) {
        store(id, "control+option+9");
    }
    for (const char* id : {"b", "e"}) {
        store(id, "control+option+8");
    }
    store("f", "control+option+7");
    auto& shortCaption = recorder(declared[1]);
    auto& longCaption = recorder(declared[0]);
    auto& none = recorder(declared[5]);
    const auto& brief = shortCaption.collisionCaptionLabel();
    const auto& wrapped = longCaption.collisionCaptionLabel();
    ASSERT_FALSE(brief.isHidden());
    ASSERT_FALSE(wrapped.isHidden());
    ASSERT_TRUE(none.collisionCaptionLabel().isHidden());
    QLabel held(QString::fromUtf8(ShortcutCaptureControlView::heldElsewhereCaption));
    held.setFont(brief.font());
    held.setWordWrap(true);
    const int line = brief.fontMetrics().height();
    EXPECT_EQ(brief.size(), QSize(ShortcutCaptureControlView::captionWidth,
                                  held.heightForWidth(ShortcutCaptureControlView::captionWidth)));
    EXPECT_EQ(none.collisionCaptionLabel().size(), brief.size()) << "the place is kept hidden";
    EXPECT_EQ(none.view().sizeHint(), shortCaption.view().sizeHint());
    EXPECT_EQ(brief.minimumSize(), brief.maximumSize());
    EXPECT_EQ(wrapped.width(), ShortcutCaptureControlView::captionWidth);
    EXPECT_EQ(wrapped.minimumSize(), wrapped.maximumSize());
    EXPECT_GE(wrapped.height(), 2 * line) << wrapped.text().toStdString();
    EXPECT_EQ(wrapped.height(), wrapped.heightForWidth(wrapped.width()));
    // The recorder's view holds the whole caption below its buttons, which keep their width.
    EXPECT_GE(longCaption.view().sizeHint().height(),
              longCaption.recordButton().sizeHint().height() + 4 + wrapped.height());
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(longCaption.recordButton().width(), shortCaption.recordButton().width());
}

TEST_F(ShortcutCaptureControlViewTest, AGoneRecorderNeitherTakesKeysNorHearsChanges) {
    auto& control = recorder(declared[0]);
    auto* field = fields.back();
    control.recordButton().click();
    delete &control.view();
    press(*field, Qt::Key_9, {}, QStringLiteral("9"));
    EXPECT_EQ(field->text().toStdString(), "9");
    ShortcutBindingsNotification::post(ShortcutBindingChange{"app.vorlane.focus.toggle", "tab"});
    EXPECT_TRUE(writes.empty());
}

} // namespace
} // namespace vorlane
