// The bar program's settings window on a real X server with a window manager
// (scripts/with-x11-desktop), driven the way a user drives it, through the server's pointer and
// keyboard (xdotool) with a terminal as the other program: the controls of the page shown (the
// Edge box, the Item size slider) follow a retained version stepped to and applied from the
// header, an undo and a redo, and the History page captions those versions by the areas changed;
// the header's buttons draw their arrows and keep their tips inside the window; a combination
// recorded on the Shortcuts page (letters, function keys, digits, with modifiers or alone) works
// from the terminal, Escape and leaving the field end its recording with nothing bound, and two
// commands on one combination are both named and neither runs; a bar taken to a side edge and
// back reads nothing of the screen behind it; and no page shows the other platform's key symbols,
// names a modifier by the other platform's name or calls a desktop a Space. A program of its own,
// since the entry makes its own application object.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/ShortcutCaptureControlView.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/VorlaneX11/SettingsWindowX11Support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::clickOnWidget;
using test_support::scriptedSettingsWindow;
using test_support::showSettingsPageTitled;
using test_support::sliderHandleOnScreen;
using test_support::Step;

// The scratch folders of the test applications are the program's (ProgramBarX11Tests.cpp).

constexpr const char* chromeOwner = "app.vorlane.chrome";
constexpr const char* shortcutsOwner = "app.vorlane.shortcuts";
constexpr const char* openSettingsCommand = "app.vorlane.bar.settings";
constexpr const char* nextWindowCommand = "app.vorlane.group.next";
constexpr const char* redoCommand = "app.vorlane.settings.redo";

// A setting's stored text, through the program's own reader.
std::optional<std::string> storedSetting(const std::string& owner, const std::string& key) {
    const auto window = scriptedSettingsWindow();
    if (!window || !window->actions()) {
        return std::nullopt;
    }
    return SettingValues::over(*window->actions()).read(owner, key);
}

template <class View> View* shownControl(const std::string& owner, const std::string& key) {
    const auto window = scriptedSettingsWindow();
    if (!window) {
        return nullptr;
    }
    const auto& controls = window->detail().controlsByRowLabel();
    const auto found = controls.find({owner, key});
    return found == controls.end() ? nullptr : qobject_cast<View*>(found->second);
}

template <class View> View* headerButton(const char* name) {
    const auto window = scriptedSettingsWindow();
    return window ? window->window().findChild<View*>(QString::fromLatin1(name)) : nullptr;
}

// Clicks the header's undo or redo button once it offers what its name begins with ("Undo ",
// "Redo "): a step action for the scripts below.
bool clickHeaderStep(const char* name, const char* offers) {
    auto* button = headerButton<QAbstractButton>(name);
    if (button == nullptr || !button->accessibleName().startsWith(QString::fromLatin1(offers))) {
        return false;
    }
    clickOnWidget(*button);
    return true;
}

// What the Edge box shows, as its option's stored token.
std::optional<std::string> shownEdge() {
    auto* box = shownControl<QComboBox>(chromeOwner, "edge");
    if (box == nullptr || box->currentIndex() < 0) {
        return std::nullopt;
    }
    return box->currentData().toString().toStdString();
}

// The Edge box and the stored edge both say `token`.
bool edgeShowsAndHolds(const std::string& token) {
    return shownEdge() == token && storedSetting(chromeOwner, "edge") == token;
}

// The Item size row: its slider and the readout beside it.
QSlider* shownSizeSlider() {
    auto* row = shownControl<QWidget>(chromeOwner, "icon-size");
    return row ? row->findChild<QSlider*>() : nullptr;
}

std::string shownSizeReadout() {
    auto* row = shownControl<QWidget>(chromeOwner, "icon-size");
    auto* readout = row ? row->findChild<QLabel*>() : nullptr;
    return readout ? readout->text().toStdString() : std::string();
}

// The captions of the History page's rows as shown, top to bottom.
std::vector<std::string> shownVersionCaptions() {
    std::vector<std::string> captions;
    const auto window = scriptedSettingsWindow();
    if (!window) {
        return captions;
    }
    for (auto* caption :
         window->window().findChildren<QLabel*>(QStringLiteral("settings.history.caption"))) {
        if (caption->isVisible()) {
            captions.push_back(caption->text().toStdString());
        }
    }
    return captions;
}

ShortcutCaptureControlView* shownRecorder(const std::string& commandID) {
    return ShortcutCaptureControlView::of(
        shownControl<QWidget>(shortcutsOwner, "capture." + commandID));
}

std::string recorderTitle(const std::string& commandID) {
    auto* recorder = shownRecorder(commandID);
    return recorder ? recorder->recordButton().text().toStdString() : std::string();
}

// A click on the command's record button, scrolled into the pane's view first.
bool clickRecordButtonOf(const std::string& commandID) {
    const auto window = scriptedSettingsWindow();
    auto* recorder = shownRecorder(commandID);
    if (!window || recorder == nullptr || !recorder->recordButton().isVisible()) {
        return false;
    }
    window->detail().revealControl(shortcutsOwner, "capture." + commandID);
    clickOnWidget(recorder->recordButton());
    return true;
}

std::optional<std::string> storedCombo(const std::string& commandID) {
    return storedSetting(shortcutsOwner, "combo." + commandID);
}

// A terminal to press keys in, as a user presses them in some other program.
class OtherProgramTerminal {
public:
    OtherProgramTerminal() : process_({"xterm", "-title", "Settings keys terminal"}) {}

    // The terminal's window, once the server lists it.
    std::optional<std::string> window() {
        if (!window_) {
            window_ = test_support::firstLine(
                {"xdotool", "search", "--onlyvisible", "--pid", std::to_string(process_.pid())});
        }
        return window_;
    }
    Step activate(std::string name) {
        return {std::move(name),
                [this](BarController&) {
                    const auto id = window();
                    if (!id) {
                        return false;
                    }
                    test_support::xdotool({"windowactivate", *id});
                    return true;
                },
                [this](BarController&) { return test_support::activeWindow() == window(); }};
    }

private:
    ChildProcess process_;
    std::optional<std::string> window_;
};

Step pressKeys(std::string name, std::string keys, std::function<bool(BarController&)> done) {
    return {std::move(name),
            [keys](BarController&) {
                test_support::xdotool({"key", keys});
                return true;
            },
            std::move(done)};
}

bool settingsWindowShows() {
    const auto window = scriptedSettingsWindow();
    return window && window->window().isVisible();
}

bool settingsWindowHidden() {
    const auto window = scriptedSettingsWindow();
    return window && !window->window().isVisible();
}

// Done once the window has stayed hidden for a while after the step acted: long beyond the few
// turns a bound combination takes to open it.
std::function<bool(BarController&)> settingsWindowStaysHidden() {
    auto since = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
    return [since](BarController&) {
        if (!settingsWindowHidden()) {
            return false;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!*since) {
            *since = now;
        }
        return now - **since > 1500ms;
    };
}

Step closeSettingsWindow(std::string name) {
    return {std::move(name),
            [](BarController&) {
                const auto window = scriptedSettingsWindow();
                if (!window) {
                    return false;
                }
                window->window().close();
                return true;
            },
            [](BarController&) { return settingsWindowHidden(); }};
}

std::vector<std::uint8_t> configurationBytes(const PresetEnvelope& envelope) {
    return PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
}

// Whether the picture has a pixel that is not wholly clear.
bool iconPaints(const QIcon& icon) {
    const QImage picture = icon.pixmap(QSize(26, 26)).toImage();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) > 0) {
                return true;
            }
        }
    }
    return false;
}

// A step that clicks the shown Edge box open, done once its list pops up.
Step openTheEdgeBox(const std::string& name) {
    return {name,
            [](BarController&) {
                auto* box = shownControl<QComboBox>(chromeOwner, "edge");
                if (box == nullptr) {
                    return false;
                }
                clickOnWidget(*box);
                return true;
            },
            [](BarController&) { return QApplication::activePopupWidget() != nullptr; }};
}

TEST(ProgramSettingsX11, TheShownControlFollowsAnAppliedVersionAnUndoAndARedo) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    test_support::ScratchStore store("settings-follow");
    // The bar runs at the bottom; the history keeps a version of it on the left edge.
    ASSERT_TRUE(
        ConfigStore::write(configurationBytes(FlagshipPresets::spar()), store.configFile()));
    PresetEnvelope leftEdge = FlagshipPresets::spar();
    leftEdge.config.chrome.orientation = Orientation::vertical;
    leftEdge.config.chrome.crossSide = CrossSide::start;
    ASSERT_TRUE(HistoryStore()
                    .mint(configurationBytes(leftEdge), leftEdge.config, HistoryMintOptions{})
                    .entry());
    OtherProgramTerminal terminal;

    auto lastStepBack = std::make_shared<std::chrono::steady_clock::time_point>();
    bool iconsDrawn = false;
    std::optional<QRect> tipFrame;
    std::optional<QRect> windowFrame;
    std::string tipText;
    std::optional<std::string> sizeBefore;
    std::optional<std::string> sizeDragged;
    std::string readoutBefore;
    std::string readoutDragged;
    std::vector<std::string> captions;
    const std::vector<Step> script{
        terminal.activate("make the terminal the active window"),
        pressKeys("open Settings from the terminal with its keys", "alt+shift+super+Return",
                  [](BarController&) { return settingsWindowShows(); }),
        {"show the Placement page",
         [](BarController&) { return showSettingsPageTitled("Placement"); },
         [&](BarController&) {
             auto* back = headerButton<QAbstractButton>("settings.step.back");
             auto* forward = headerButton<QAbstractButton>("settings.step.forward");
             iconsDrawn =
                 back && forward && iconPaints(back->icon()) && iconPaints(forward->icon());
             return edgeShowsAndHolds("bottom");
         }},
        {"step back in the header to the version on the left edge",
         [lastStepBack](BarController&) {
             auto* back = headerButton<QAbstractButton>("settings.step.back");
             if (back == nullptr || !back->isEnabled()) {
                 return false;
             }
             clickOnWidget(*back);
             *lastStepBack = std::chrono::steady_clock::now();
             return true;
         },
         [lastStepBack](BarController&) {
             if (edgeShowsAndHolds("left")) {
                 return true;
             }
             // The newest version may be the configuration the bar runs: step on past it.
             auto* back = headerButton<QAbstractButton>("settings.step.back");
             if (back && back->isEnabled() && storedSetting(chromeOwner, "edge") == "bottom" &&
                 std::chrono::steady_clock::now() - *lastStepBack > 2s) {
                 clickOnWidget(*back);
                 *lastStepBack = std::chrono::steady_clock::now();
             }
             return false;
         }},
        {"keep it with Apply",
         [](BarController&) {
             auto* apply = headerButton<QPushButton>("settings.step.apply");
             if (apply == nullptr || !apply->isVisible()) {
                 return false;
             }
             clickOnWidget(*apply);
             return true;
         },
         [](BarController&) {
             auto* apply = headerButton<QPushButton>("settings.step.apply");
             return apply && !apply->isVisible() && edgeShowsAndHolds("left");
         }},
        openTheEdgeBox("open the Edge box"),
        {"choose Top",
         [](BarController&) {
             test_support::xdotool({"type", "Top"});
             test_support::xdotool({"key", "Return"});
             return true;
         },
         [](BarController&) { return edgeShowsAndHolds("top"); }},
        {"undo in the header",
         [](BarController&) { return clickHeaderStep("settings.step.back", "Undo "); },
         [](BarController&) { return edgeShowsAndHolds("left"); }},
        {"redo in the header",
         [](BarController&) { return clickHeaderStep("settings.step.forward", "Redo "); },
         [](BarController&) { return edgeShowsAndHolds("top"); }},
        // A slider follows as the Edge box does.
        {"show the Size and spacing page",
         [](BarController&) { return showSettingsPageTitled("Size and spacing"); },
         [&](BarController&) {
             sizeBefore = storedSetting(chromeOwner, "icon-size");
             readoutBefore = shownSizeReadout();
             return shownSizeSlider() != nullptr && !readoutBefore.empty();
         }},
        {"drag the Item size slider to the left",
         [](BarController&) {
             auto* slider = shownSizeSlider();
             const auto handle = slider ? sliderHandleOnScreen(*slider) : std::nullopt;
             if (!handle) {
                 return false;
             }
             const auto at = [&](int dx) {
                 return std::vector<std::string>{"mousemove", std::to_string(handle->x() - dx),
                                                 std::to_string(handle->y())};
             };
             std::vector<std::string> drag = at(0);
             drag.push_back("mousedown");
             drag.push_back("1");
             for (int dx = 10; dx <= 60; dx += 10) {
                 const auto move = at(dx);
                 drag.insert(drag.end(), move.begin(), move.end());
             }
             drag.push_back("mouseup");
             drag.push_back("1");
             test_support::pointer(drag);
             return true;
         },
         [&](BarController&) {
             sizeDragged = storedSetting(chromeOwner, "icon-size");
             readoutDragged = shownSizeReadout();
             return sizeDragged && sizeDragged != sizeBefore && readoutDragged != readoutBefore;
         }},
        {"undo the drag in the header",
         [](BarController&) { return clickHeaderStep("settings.step.back", "Undo "); },
         [&](BarController&) {
             return storedSetting(chromeOwner, "icon-size") == sizeBefore &&
                    shownSizeReadout() == readoutBefore;
         }},
        {"redo the drag in the header",
         [](BarController&) { return clickHeaderStep("settings.step.forward", "Redo "); },
         [&](BarController&) {
             return storedSetting(chromeOwner, "icon-size") == sizeDragged &&
                    shownSizeReadout() == readoutDragged;
         }},
        // Each version made here is captioned by the area it changed: the edge and the item size
        // are the bar's look.
        {"show the History page", [](BarController&) { return showSettingsPageTitled("History"); },
         [&](BarController&) {
             captions = shownVersionCaptions();
             const auto has = [&](const char* caption) {
                 return std::find(captions.begin(), captions.end(), caption) != captions.end();
             };
             return has("Bar") && !has("Edge") && !has("Item size");
         }},
        {"rest the pointer on the undo button",
         [](BarController&) {
             auto* back = headerButton<QAbstractButton>("settings.step.back");
             if (back == nullptr) {
                 return false;
             }
             const QPoint middle = back->mapToGlobal(back->rect().center());
             test_support::pointer(
                 {"mousemove", std::to_string(middle.x() + 1), std::to_string(middle.y())});
             return true;
         },
         [&](BarController&) {
             for (QWidget* top : QApplication::topLevelWidgets()) {
                 auto* tip = qobject_cast<QLabel*>(top);
                 if (tip && tip->objectName() == QStringLiteral("qtooltip_label") &&
                     tip->isVisible()) {
                     tipFrame = tip->frameGeometry();
                     tipText = tip->text().toStdString();
                     windowFrame = scriptedSettingsWindow()->window().frameGeometry();
                     return true;
                 }
             }
             return false;
         }},
    };
    std::string lastShown;
    const auto stoppedAt = test_support::runScript(script, lastShown);
    EXPECT_EQ(stoppedAt, "") << "the bar showed: " << lastShown
                             << "; the History page listed: " << ::testing::PrintToString(captions);
    for (const auto& caption : captions) {
        EXPECT_EQ(caption.find("Chrome"), std::string::npos) << caption;
    }
    EXPECT_TRUE(iconsDrawn) << "a step button shows an empty face";
    ASSERT_TRUE(tipFrame && windowFrame);
    EXPECT_TRUE(windowFrame->contains(*tipFrame))
        << "the tip \"" << tipText << "\" at " << tipFrame->x() << "," << tipFrame->y() << " "
        << tipFrame->width() << "x" << tipFrame->height() << " leaves the window at "
        << windowFrame->x() << "," << windowFrame->y() << " " << windowFrame->width() << "x"
        << windowFrame->height();
    EXPECT_EQ(tipText.rfind("Undo Change. ", 0), 0U) << tipText;
}

// Whether the bar reads the screen behind it over and over.
bool readsTheScreen(BarController& bar) {
    const auto& reader = test_support::drawnBy(bar).surfaceCompositeReader();
    return reader && reader->isPolling();
}

// A bar taken to a side edge and back, by choosing Bottom or by undoing the change, costs at the
// bottom what a bar started there costs: nothing reads the screen behind it, over the two
// seconds after its items came to rest (its reader, once started, reads once a second).
TEST(ProgramSettingsX11, ABarBackFromASideEdgeStopsReadingTheScreen) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    struct Case {
        const char* side;
        const char* token;
        bool undo;
    };
    for (const Case& c : {Case{"Left", "left", true}, Case{"Left", "left", false},
                          Case{"Right", "right", true}, Case{"Right", "right", false}}) {
        SCOPED_TRACE(std::string(c.side) + (c.undo ? ", undone" : ", then Bottom"));
        test_support::ScratchStore store("settings-side-and-back");
        ASSERT_TRUE(
            ConfigStore::write(configurationBytes(FlagshipPresets::spar()), store.configFile()));
        OtherProgramTerminal terminal;
        bool readAtTheSide = false;
        const auto choose = [&readAtTheSide](const std::string& shown, const std::string& token) {
            return Step{"choose " + shown,
                        [shown](BarController&) {
                            test_support::xdotool({"type", shown});
                            test_support::xdotool({"key", "Return"});
                            return true;
                        },
                        [token, &readAtTheSide](BarController& bar) {
                            readAtTheSide = readAtTheSide || readsTheScreen(bar);
                            return edgeShowsAndHolds(token);
                        }};
        };
        std::vector<Step> script{
            terminal.activate("make the terminal the active window"),
            pressKeys("open Settings from the terminal with its keys", "alt+shift+super+Return",
                      [](BarController&) { return settingsWindowShows(); }),
            {"show the Placement page",
             [](BarController&) { return showSettingsPageTitled("Placement"); },
             [](BarController& bar) {
                 return edgeShowsAndHolds("bottom") && !readsTheScreen(bar);
             }},
            openTheEdgeBox("open the Edge box"),
            choose(c.side, c.token),
        };
        if (c.undo) {
            script.push_back(
                {"undo in the header",
                 [](BarController&) { return clickHeaderStep("settings.step.back", "Undo Edge"); },
                 [](BarController&) { return edgeShowsAndHolds("bottom"); }});
        } else {
            script.push_back(openTheEdgeBox("open the Edge box again"));
            script.push_back(choose("Bottom", "bottom"));
        }
        auto quietSince = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
        script.push_back({"read nothing of the screen back at the bottom",
                          [](BarController&) { return true; },
                          [quietSince](BarController& bar) {
                              const auto now = std::chrono::steady_clock::now();
                              if (readsTheScreen(bar) ||
                                  test_support::itemViewsMove(test_support::drawnBy(bar))) {
                                  quietSince->reset();
                                  return false;
                              }
                              if (!*quietSince) {
                                  *quietSince = now;
                              }
                              return now - **quietSince >= 2s;
                          }});
        std::string lastShown;
        EXPECT_EQ(test_support::runScript(script, lastShown), "")
            << "the bar showed: " << lastShown
            << "; it read the screen at the side edge: " << readAtTheSide;
    }
}

// Done once the command's field records.
std::function<bool(BarController&)> recording(const std::string& commandID) {
    return [commandID](BarController&) {
        auto* recorder = shownRecorder(commandID);
        return recorder && recorder->isCapturing() &&
               recorderTitle(commandID) == ShortcutCaptureControlView::recordingTitle;
    };
}

// Done once the command's field has stopped recording, stores `text` and shows `title`.
std::function<bool(BarController&)> recorded(std::string commandID, std::string text,
                                             std::string title) {
    return [=](BarController&) {
        auto* recorder = shownRecorder(commandID);
        return recorder && !recorder->isCapturing() && storedCombo(commandID) == text &&
               recorderTitle(commandID) == title;
    };
}

// Records `keys` in the Open Settings field, closes Settings, and opens it again with those keys
// pressed in the terminal.
std::vector<Step> recordAndUseSteps(OtherProgramTerminal& terminal, const std::string& keys,
                                    const std::string& text, const std::string& title) {
    return std::vector<Step>{
        {"click the Open Settings field for " + keys,
         [](BarController&) { return clickRecordButtonOf(openSettingsCommand); },
         recording(openSettingsCommand)},
        pressKeys("press " + keys, keys, recorded(openSettingsCommand, text, title)),
        closeSettingsWindow("close Settings after recording " + keys),
        terminal.activate("make the terminal active to press " + keys),
        pressKeys("press " + keys + " in the terminal", keys,
                  [](BarController&) { return settingsWindowShows(); }),
    };
}

// From the terminal, Settings opened with its shipped keys and its Shortcuts page shown.
std::vector<Step> shortcutsPageOpenedFrom(OtherProgramTerminal& terminal) {
    return std::vector<Step>{
        terminal.activate("make the terminal the active window"),
        pressKeys("open Settings from the terminal with its shipped keys", "alt+shift+super+Return",
                  [](BarController&) { return settingsWindowShows(); }),
        {"show the Shortcuts page",
         [](BarController&) { return showSettingsPageTitled("Shortcuts"); },
         [](BarController&) {
             return recorderTitle(openSettingsCommand) == "Alt-Shift-Super-Return";
         }},
    };
}

TEST(ProgramSettingsX11, ACombinationRecordedFromTheKeysWorksFromAnotherProgram) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    test_support::ScratchStore store("settings-shortcuts");
    OtherProgramTerminal terminal;
    const auto clickRecord = [](BarController&) {
        return clickRecordButtonOf(openSettingsCommand);
    };
    const auto clickRecordOf = [](std::string commandID) {
        return [commandID](BarController&) { return clickRecordButtonOf(commandID); };
    };
    const auto recordAndUse = [&terminal](const std::string& keys, const std::string& text,
                                          const std::string& title) {
        return recordAndUseSteps(terminal, keys, text, title);
    };
    std::optional<std::string> collisionOfOpen;
    std::optional<std::string> collisionOfNext;

    std::vector<Step> script = shortcutsPageOpenedFrom(terminal);
    const auto add = [&script](std::vector<Step> steps) {
        script.insert(script.end(), std::make_move_iterator(steps.begin()),
                      std::make_move_iterator(steps.end()));
    };
    // Letters, function keys and digits, with any modifiers.
    add(recordAndUse("ctrl+alt+o", "control+option+o", "Ctrl-Alt-O"));
    add(recordAndUse("F9", "f9", "F9"));
    add({
        closeSettingsWindow("close Settings before the keys given up"),
        terminal.activate("make the terminal active for the keys given up"),
        pressKeys("press Ctrl-Alt-O in the terminal, no longer bound", "ctrl+alt+o",
                  settingsWindowStaysHidden()),
        pressKeys("open Settings with F9", "F9",
                  [](BarController&) { return settingsWindowShows(); }),
    });
    add(recordAndUse("super+alt+o", "option+command+o", "Alt-Super-O"));
    add(recordAndUse("shift+alt+super+o", "option+shift+command+o", "Alt-Shift-Super-O"));
    add({
        // Escape alone backs out and binds nothing.
        {"click the Open Settings field before Escape", clickRecord,
         recording(openSettingsCommand)},
        pressKeys("press Escape", "Escape",
                  recorded(openSettingsCommand, "option+shift+command+o", "Alt-Shift-Super-O")),
        {"click the Redo field before Escape", clickRecordOf(redoCommand), recording(redoCommand)},
        pressKeys("press Escape in the Redo field", "Escape",
                  [](BarController&) {
                      auto* recorder = shownRecorder(redoCommand);
                      return recorder && !recorder->isCapturing() && !storedCombo(redoCommand) &&
                             recorderTitle(redoCommand) == "Alt-Shift-Super-Up";
                  }),
        // Leaving the field ends its recording, whichever way it is left.
        {"click the Open Settings field to leave it by a click", clickRecord,
         recording(openSettingsCommand)},
        {"click elsewhere on the page",
         [](BarController&) {
             const auto window = scriptedSettingsWindow();
             if (!window) {
                 return false;
             }
             // A spot on the page as scrolled: the view's corner, not the page's.
             QWidget& page = window->detail().contentView();
             QWidget* shown = page.parentWidget() ? page.parentWidget() : &page;
             const QPoint spot = shown->mapToGlobal(QPoint(8, 8));
             test_support::pointer(
                 {"mousemove", std::to_string(spot.x()), std::to_string(spot.y()), "click", "1"});
             return true;
         },
         recorded(openSettingsCommand, "option+shift+command+o", "Alt-Shift-Super-O")},
        // The header's undo ends it too, and the field then shows what the undo gave back.
        {"click the Open Settings field to leave it by an undo", clickRecord,
         recording(openSettingsCommand)},
        {"undo in the header",
         [](BarController&) { return clickHeaderStep("settings.step.back", "Undo "); },
         recorded(openSettingsCommand, "option+command+o", "Alt-Super-O")},
        {"click the Open Settings field to leave it by closing", clickRecord,
         recording(openSettingsCommand)},
        closeSettingsWindow("close Settings while the field records"),
        pressKeys("open Settings again with its keys", "super+alt+o",
                  [](BarController& bar) {
                      return settingsWindowShows() &&
                             recorded(openSettingsCommand, "option+command+o", "Alt-Super-O")(bar);
                  }),
    });
    // A key without modifiers, as any other.
    add(recordAndUse("k", "k", "K"));
    add({
        {"clear the Redo field",
         [](BarController&) {
             const auto window = scriptedSettingsWindow();
             auto* recorder = shownRecorder(redoCommand);
             if (!window || recorder == nullptr || !recorder->clearButton().isEnabled()) {
                 return false;
             }
             window->detail().revealControl(shortcutsOwner, std::string("capture.") + redoCommand);
             clickOnWidget(recorder->clearButton());
             return true;
         },
         recorded(redoCommand, "", ShortcutCaptureControlView::noBindingTitle)},
        // The same combination for a second command: both fields name the other, and the keys
        // run neither.
        {"click the Next window field", clickRecordOf(nextWindowCommand),
         recording(nextWindowCommand)},
        pressKeys("press K for it too", "k",
                  [&](BarController& bar) {
                      if (!recorded(nextWindowCommand, "k", "K")(bar)) {
                          return false;
                      }
                      auto* open = shownRecorder(openSettingsCommand);
                      auto* next = shownRecorder(nextWindowCommand);
                      if (open == nullptr || next == nullptr ||
                          open->collisionCaptionLabel().isHidden() ||
                          next->collisionCaptionLabel().isHidden()) {
                          return false;
                      }
                      collisionOfOpen = open->collisionCaptionLabel().text().toStdString();
                      collisionOfNext = next->collisionCaptionLabel().text().toStdString();
                      return true;
                  }),
        closeSettingsWindow("close Settings before the colliding keys"),
        terminal.activate("make the terminal active for the colliding keys"),
        pressKeys("press K, now bound twice", "k", settingsWindowStaysHidden()),
    });
    std::string lastShown;
    std::string openField;
    const auto stoppedAt =
        test_support::runScript(script, lastShown, std::chrono::milliseconds(100), [&] {
            auto* recorder = shownRecorder(openSettingsCommand);
            auto* back = headerButton<QAbstractButton>("settings.step.back");
            openField = std::string(recorder == nullptr       ? "no field"
                                    : recorder->isCapturing() ? "recording"
                                                              : "not recording") +
                        ", stored " + storedCombo(openSettingsCommand).value_or("nothing") +
                        ", shows " + recorderTitle(openSettingsCommand) + ", undo offers " +
                        (back ? back->accessibleName().toStdString() : std::string("nothing"));
        });
    EXPECT_EQ(stoppedAt, "") << "the bar showed: " << lastShown
                             << "; the Open Settings field: " << openField;
    EXPECT_EQ(collisionOfOpen, "Also bound to Next window in the group.");
    EXPECT_EQ(collisionOfNext, "Also bound to Open Settings.");
}

// Another client (here xdotool, as a window manager may while it takes the window down) leaves
// the closed window one pixel square; opened again, the window lies on the screen, centred at
// the size it shows at, and its header's step buttons are where the pointer can reach them.
TEST(ProgramSettingsX11, SettingsClosedAtASizeAnotherClientGaveOpensWhollyOnTheScreen) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    test_support::ScratchStore store("settings-reopened-size");
    OtherProgramTerminal terminal;
    std::optional<QRect> shown;
    std::optional<QRect> available;
    std::optional<QRect> stepBack;
    std::optional<QRect> inside;
    const std::vector<Step> script{
        terminal.activate("make the terminal the active window"),
        pressKeys("open Settings from the terminal with its keys", "alt+shift+super+Return",
                  [](BarController&) { return settingsWindowShows(); }),
        closeSettingsWindow("close Settings"),
        {"make the closed window one pixel square from another client",
         [](BarController&) {
             const auto window = scriptedSettingsWindow();
             if (!window) {
                 return false;
             }
             test_support::xdotool(
                 {"windowsize", std::to_string(window->window().winId()), "1", "1"});
             return true;
         },
         [](BarController&) {
             const auto window = scriptedSettingsWindow();
             return window && window->window().size() == QSize(1, 1);
         }},
        terminal.activate("make the terminal active again"),
        pressKeys("open Settings again with its keys", "alt+shift+super+Return",
                  [&](BarController&) {
                      const auto window = scriptedSettingsWindow();
                      auto* back = headerButton<QAbstractButton>("settings.step.back");
                      if (!settingsWindowShows() || back == nullptr ||
                          window->window().size() == QSize(1, 1)) {
                          return false;
                      }
                      shown = window->window().frameGeometry();
                      inside = window->window().geometry();
                      available = window->window().screen()->availableGeometry();
                      stepBack = QRect(back->mapToGlobal(QPoint(0, 0)), back->size());
                      return true;
                  }),
    };
    std::string lastShown;
    const auto stoppedAt = test_support::runScript(script, lastShown);
    ASSERT_EQ(stoppedAt, "") << "the bar showed: " << lastShown;
    ASSERT_TRUE(shown && available && stepBack);
    const auto text = [](const QRect& frame) {
        return std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " +
               std::to_string(frame.width()) + "x" + std::to_string(frame.height());
    };
    EXPECT_TRUE(available->contains(*shown))
        << "the window at " << text(*shown) << " leaves the screen's " << text(*available);
    EXPECT_TRUE(available->contains(*stepBack)) << "the undo button at " << text(*stepBack);
    // Centred as nearly as the window manager's frame, unknown while the window is closed, lets.
    const int frameX = shown->width() - inside->width();
    const int frameY = shown->height() - inside->height();
    EXPECT_LE(std::abs(shown->center().x() - available->center().x()), frameX + 1) << text(*shown);
    EXPECT_LE(std::abs(shown->center().y() - available->center().y()), frameY + 1) << text(*shown);
}

// The keyboard layout of the X server, as a user switches it.
bool setLayout(const std::string& layout) {
    ChildProcess process({"setxkbmap", layout});
    return process.waitForExit(10s) == 0;
}

// Shift with a digit is recorded by the digit's key, Shift a modifier ("Shift-1", not the "!" it
// types), and the grab then works from another program; also on a layout whose Shift and 7 type
// "/", so that no table of the characters of one layout stands in for the key.
TEST(ProgramSettingsX11, ShiftWithADigitIsRecordedByItsKeyAndWorksFromAnotherProgram) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(setLayout("us"));
    test_support::ScratchStore store("settings-shift-digit");
    OtherProgramTerminal terminal;
    const auto recordAndUse = [&terminal](const std::string& keys, const std::string& text,
                                          const std::string& title) {
        return recordAndUseSteps(terminal, keys, text, title);
    };
    std::vector<Step> script = shortcutsPageOpenedFrom(terminal);
    const auto add = [&script](std::vector<Step> steps) {
        script.insert(script.end(), std::make_move_iterator(steps.begin()),
                      std::make_move_iterator(steps.end()));
    };
    add(recordAndUse("shift+1", "shift+1", "Shift-1"));
    add(recordAndUse("ctrl+shift+9", "control+shift+9", "Ctrl-Shift-9"));
    add({{"switch the keyboard to a German layout", [](BarController&) { return setLayout("de"); },
          [](BarController&) { return true; }}});
    add(recordAndUse("shift+7", "shift+7", "Shift-7"));
    std::string lastShown;
    const auto stoppedAt = test_support::runScript(script, lastShown);
    EXPECT_TRUE(setLayout("us"));
    EXPECT_EQ(stoppedAt, "") << "the bar showed: " << lastShown << "; the field reads \""
                             << recorderTitle(openSettingsCommand) << "\", stored \""
                             << storedCombo(openSettingsCommand).value_or("(none)") << "\"";
}

// Where each shortcut field's record button is on screen, by command.
std::map<std::string, QPoint> recordButtonPlaces() {
    std::map<std::string, QPoint> places;
    const auto window = scriptedSettingsWindow();
    if (!window) {
        return places;
    }
    for (const auto& [owned, control] : window->detail().controlsByRowLabel()) {
        if (auto* recorder = ShortcutCaptureControlView::of(control)) {
            places[owned.key] = recorder->recordButton().mapToGlobal(QPoint(0, 0));
        }
    }
    return places;
}

// Super-F2 switches openbox's desktops: the combination is the window manager's, and the field
// says so as it says a combination is shared, with no field moving for it, down or sideways.
TEST(ProgramSettingsX11, ACombinationTheWindowManagerHoldsIsToldOnItsFieldInPlace) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    test_support::ScratchStore store("settings-held-keys");
    std::map<std::string, QPoint> before;
    std::map<std::string, QPoint> after;
    std::string caption;
    std::vector<Step> script{
        pressKeys("open Settings with its shipped keys", "alt+shift+super+Return",
                  [](BarController&) { return settingsWindowShows(); }),
        {"show the Shortcuts page",
         [](BarController&) { return showSettingsPageTitled("Shortcuts"); },
         [&](BarController&) {
             before = recordButtonPlaces();
             auto* recorder = shownRecorder(openSettingsCommand);
             return recorder && recorder->collisionCaptionLabel().isHidden() &&
                    recorderTitle(openSettingsCommand) == "Alt-Shift-Super-Return";
         }},
        {"click the Open Settings field",
         [](BarController&) { return clickRecordButtonOf(openSettingsCommand); },
         [](BarController&) {
             auto* recorder = shownRecorder(openSettingsCommand);
             return recorder && recorder->isCapturing();
         }},
        pressKeys("press Super-F2", "super+F2",
                  [&](BarController&) {
                      auto* recorder = shownRecorder(openSettingsCommand);
                      if (!recorder || recorder->isCapturing() ||
                          storedCombo(openSettingsCommand) != "command+f2" ||
                          recorder->collisionCaptionLabel().isHidden()) {
                          return false;
                      }
                      caption = recorder->collisionCaptionLabel().text().toStdString();
                      after = recordButtonPlaces();
                      return true;
                  }),
    };
    std::string lastShown;
    const auto stoppedAt = test_support::runScript(script, lastShown);
    EXPECT_EQ(stoppedAt, "") << "the bar showed: " << lastShown;
    EXPECT_EQ(caption, ShortcutCaptureControlView::heldElsewhereCaption);
    ASSERT_FALSE(before.empty());
    for (const auto& [key, place] : before) {
        const auto moved = after.find(key);
        ASSERT_NE(moved, after.end()) << key;
        EXPECT_EQ(moved->second.x(), place.x()) << key << " moved sideways";
        EXPECT_EQ(moved->second.y(), place.y()) << key << " moved down or up";
    }
}

// The texts of a view and all it holds that a person reads or hears.
void gatherShownTexts(QWidget& root, std::vector<std::string>& texts) {
    std::vector<QWidget*> views{&root};
    const auto children = root.findChildren<QWidget*>();
    views.insert(views.end(), children.begin(), children.end());
    const auto add = [&texts](const QString& text) {
        if (!text.isEmpty()) {
            texts.push_back(text.toStdString());
        }
    };
    for (QWidget* view : views) {
        add(view->toolTip());
        add(view->accessibleName());
        add(view->accessibleDescription());
        add(view->windowTitle());
        if (auto* label = qobject_cast<QLabel*>(view)) {
            add(label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(view)) {
            add(button->text());
        } else if (auto* box = qobject_cast<QComboBox*>(view)) {
            for (int index = 0; index < box->count(); ++index) {
                add(box->itemText(index));
            }
        } else if (auto* field = qobject_cast<QLineEdit*>(view)) {
            add(field->text());
            add(field->placeholderText());
        }
    }
}

// Why a shown text breaks the wording rules, or nothing: the other platform's key symbols, or
// "Space" for a desktop. The Space key keeps its name, joined to its modifiers or alone.
std::optional<std::string> wordingFault(const std::string& text) {
    for (const char* symbol : {"\u2318", "\u2325", "\u2303", "\u21E7", "\u21A9", "\u238B"}) {
        if (text.find(symbol) != std::string::npos) {
            return std::string("the key symbol ") + symbol;
        }
    }
    // A combination names its modifiers as this desktop's keyboards do: Ctrl, Alt, Super.
    static const QRegularExpression otherModifierNames(
        QStringLiteral("\\b(Command|Option|Control|Cmd)-|-(Command|Option|Control|Cmd)\\b"));
    if (const auto found = otherModifierNames.match(QString::fromStdString(text));
        found.hasMatch()) {
        return "the other platform's key name in \"" + found.captured(0).toStdString() + "\"";
    }
    // The rest of the wording table: the other platform's programs and settings, the program's
    // own words for its parts, and one spelling of color, gray and center.
    static const QRegularExpression otherWords(
        QStringLiteral("\\b(colour|grey|centre|centred|host|hosts|chrome|tower|towers|surface|"
                       "surfaces|opinionated|web site|bundle|bundles|Finder|macOS|Mac|Apple|"
                       "System Settings|System Preferences|Mission Control|Screen Recording|"
                       "Granted|system dock|menu bar icon|the menu bar)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto found = otherWords.match(QString::fromStdString(text)); found.hasMatch()) {
        return "the word \"" + found.captured(0).toStdString() + "\" WORDING.md leaves out";
    }
    static const QRegularExpression spaces(QStringLiteral("(?<![-\\w])Spaces?\\b"));
    QString shown = QString::fromStdString(text);
    // Room between things, not a desktop.
    shown.remove(QStringLiteral("Space before the first icon"));
    if (shown != QStringLiteral("Space") && spaces.match(shown).hasMatch()) {
        return std::string("\"Space\" for a desktop");
    }
    return std::nullopt;
}

TEST(ProgramSettingsX11, NoPageShowsTheOtherPlatformsKeySymbolsOrSpaces) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    // The rule itself, on texts it must catch and texts it must let be.
    EXPECT_TRUE(wordingFault("\u2325\u21E7\u2318\u21A9"));
    EXPECT_TRUE(wordingFault("Undoes your change \u00B7 \u2318Z"));
    EXPECT_TRUE(wordingFault("Show on every Space"));
    EXPECT_TRUE(wordingFault("Spaces"));
    EXPECT_TRUE(wordingFault("Desktop Space"));
    EXPECT_TRUE(wordingFault("Undoes your change \u00B7 Command-Z"));
    EXPECT_TRUE(wordingFault("Control-Option-Left"));
    EXPECT_TRUE(wordingFault("Shift-Option"));
    EXPECT_FALSE(wordingFault("Ctrl-Alt-Left"));
    EXPECT_FALSE(wordingFault("Alt-Shift-Super-O"));
    EXPECT_FALSE(wordingFault("Options for the command-line"));
    EXPECT_FALSE(wordingFault("Alt-Shift-Super-Space"));
    EXPECT_FALSE(wordingFault("Space"));
    EXPECT_FALSE(wordingFault("the space it gives back"));
    EXPECT_FALSE(wordingFault("Spacing"));
    EXPECT_FALSE(wordingFault("Space before the first icon and after the last."));
    // The words of the list, and words that only look like them.
    for (const char* faulty :
         {"Reset every setting to the opinionated default.", "Group chrome",
          "How far the tower sits from the bar edge.", "It runs isolated from the host.",
          "the second surface onto the list", "The first colour a shader can read.",
          "Reopen it from the menu bar icon", "Look on the Vorlane web site for anything newer.",
          "It reveals the application's own bundle in a Files window.", "Hide the system dock",
          "Screen Recording", "\u2713 Granted", "Show in Finder"}) {
        EXPECT_TRUE(wordingFault(faulty)) << faulty;
    }
    for (const char* fine :
         {"Color", "The color the bar leans toward", "the tray icon",
          "Add the commands an application offers on its own menu bar", "Ghosting", "Chromebook"}) {
        EXPECT_FALSE(wordingFault(fine)) << fine;
    }

    test_support::ScratchStore store("settings-wording");
    std::vector<std::string> faults;
    std::size_t pagesRead = 0;
    std::size_t textsRead = 0;
    const std::vector<Step> script{
        {"open Settings",
         [](BarController&) {
             auto* delegate = test_support::scriptedDelegate();
             if (delegate == nullptr) {
                 return false;
             }
             delegate->openSettings();
             return true;
         },
         [](BarController&) { return settingsWindowShows(); }},
        {"read every page",
         [&](BarController&) {
             const auto window = scriptedSettingsWindow();
             if (!window) {
                 return false;
             }
             std::set<std::string> reported;
             std::vector<std::string> texts;
             for (const auto& entry : window->model()->entries()) {
                 texts.push_back(entry.title);
             }
             for (const auto& destination : window->model()->destinations()) {
                 window->showDestination(destination);
                 ++pagesRead;
                 // The build row's label says "Built"; the value beside it says it no more.
                 if (auto* stamp = window->window().findChild<QLabel*>(
                         QStringLiteral("settings.general.buildStamp"));
                     stamp && stamp->isVisible() && stamp->text().startsWith("Built")) {
                     faults.push_back(destination.title +
                                      ": \"Built: " + stamp->text().toStdString() + "\"");
                 }
                 texts.push_back(destination.title);
                 gatherShownTexts(window->window(), texts);
                 for (const auto& text : texts) {
                     if (const auto fault = wordingFault(text);
                         fault && reported.insert(destination.title + text).second) {
                         faults.push_back(destination.title + ": " + *fault + " in \"" + text +
                                          "\"");
                     }
                 }
                 textsRead += texts.size();
                 texts.clear();
             }
             return true;
         },
         [](BarController&) { return true; }},
    };
    std::string lastShown;
    const auto stoppedAt = test_support::runScript(script, lastShown);
    EXPECT_EQ(stoppedAt, "") << "the bar showed: " << lastShown;
    EXPECT_GT(pagesRead, 10U) << "the window showed too few pages to read";
    EXPECT_GT(textsRead, 500U);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

} // namespace
} // namespace vorlane
