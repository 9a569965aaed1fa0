// The settings window's undo, in its header, on a real X server driven by xdotool: clicked more
// times than there are changes it goes on to the versions retained before them, older and older,
// and stops at the oldest, never round to the newest version (the state the undos took back); it
// is shut when nothing older than the live configuration is retained; after the History page's
// Apply it steps back to the version from before the Apply; the preview's Apply and Cancel,
// appearing and going, move neither step button from under the pointer; a version kept after a
// change was undone is captioned on the History page by the areas it changed; leaving the History
// page during a preview ends it and the header says so; and a burst of key presses on a slider
// that runs into its end is one step. Every wait is for what the program shows or for the clicks
// to have reached it, each step with its own time limit.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/UserGroupEditor.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/VorlaneX11/SettingsWindowX11Support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::clickAtScreen;
using test_support::clickSidebarEntry;
using test_support::clickWidget;
using test_support::labelsSetting;
using test_support::labelsSwitch;
using test_support::openSettingsOn;
using test_support::redoButton;
using test_support::runScript;
using test_support::scriptedSettingsWindow;
using test_support::settingsPageIs;
using test_support::settingsPageTitle;
using test_support::settingsPane;
using test_support::settingsWindowShown;
using test_support::sliderHandleOnScreen;
using test_support::Step;
using test_support::undoButton;
using test_support::undoOffersAChange;
using test_support::waitForTheBar;
using test_support::xdotool;

QAbstractButton* headerCancel() {
    auto* window = settingsWindowShown();
    return window ? window->findChild<QAbstractButton*>(QStringLiteral("settings.step.cancel"))
                  : nullptr;
}

QAbstractButton* headerApply() {
    auto* window = settingsWindowShown();
    return window ? window->findChild<QAbstractButton*>(QStringLiteral("settings.step.apply"))
                  : nullptr;
}

// Counts the pointer's releases over the undo button that reached the program, enabled or not:
// a click on a shut button has no other sign to wait for.
class ReleasesOverUndo final : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && watched == undoButton()) {
            ++count;
        }
        return false;
    }
};

std::vector<std::uint8_t> envelopeBytes(const PresetEnvelope& envelope) {
    return PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
}

// A stored configuration and the versions retained before it, oldest first.
void storeWithVersions(const test_support::ScratchStore& stored,
                       const std::vector<PresetEnvelope>& older) {
    ASSERT_TRUE(ConfigStore::write(envelopeBytes(FlagshipPresets::spar()), stored.configFile()));
    for (const auto& version : older) {
        ASSERT_TRUE(HistoryStore()
                        .mint(envelopeBytes(version), version.config, HistoryMintOptions{})
                        .entry());
    }
}

// The bar as a restart leaves it: its last change kept the configuration it stands in as the
// newest retained version.
Step keepTheLiveConfigurationAsTheNewestVersion() {
    // Kept unless the newest is that configuration already; a second keep then keeps nothing.
    const auto keep = [](BarController& bar) {
        return bar.presetCoordinator()->mintRetainedVersion(HistoryEntryKind::automatic, true, {});
    };
    return {"keep the live configuration as the newest version",
            [keep](BarController& bar) {
                (void)keep(bar);
                return true;
            },
            [keep](BarController& bar) { return !keep(bar).has_value(); }};
}

std::vector<std::string> retainedVersionIDs() {
    std::vector<std::string> ids;
    for (const auto& entry : HistoryStore().loadIndex().entries) {
        ids.push_back(entry.id);
    }
    return ids;
}

// One change, then more undos than there are changes: the first undo takes the change back, the
// next ones go on to the versions retained before it, older and older, never round to the state
// the undo took back; at the oldest the button is shut.
TEST(SettingsUndoStopsX11, UndoClickedPastTheFirstChangeGoesOnToOlderVersionsAndStops) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-undo-stops");
    storeWithVersions(stored, {FlagshipPresets::keel(), FlagshipPresets::berth()});
    const auto older = retainedVersionIDs();
    ASSERT_EQ(older.size(), 2u);

    ReleasesOverUndo releases;
    std::optional<std::string> labelsAtFirst;
    std::optional<std::string> labelsChanged;
    std::optional<std::string> previewed;
    std::string undoSaid;
    auto script = std::vector<Step>{waitForTheBar(), keepTheLiveConfigurationAsTheNewestVersion()};
    // The program makes its own application object: the watch goes on once it runs.
    script.push_back({"watch the pointer's releases",
                      [&](BarController&) {
                          qApp->installEventFilter(&releases);
                          return true;
                      },
                      [](BarController&) { return true; }});
    for (auto& step : openSettingsOn("Content")) {
        script.push_back(std::move(step));
    }
    script.push_back({"read Show item labels", [](BarController&) { return true; },
                      [&](BarController&) {
                          labelsAtFirst = labelsSetting();
                          return labelsSwitch() != nullptr && undoButton() != nullptr;
                      }});
    script.push_back(
        {"flip Show item labels", [](BarController&) { return clickWidget(labelsSwitch()); },
         [&](BarController&) {
             labelsChanged = labelsSetting();
             return labelsChanged && labelsChanged != labelsAtFirst && undoOffersAChange();
         }});
    script.push_back({"undo it in the header",
                      [&](BarController&) {
                          releases.count = 0;
                          return clickWidget(undoButton());
                      },
                      [&](BarController& bar) {
                          return releases.count == 1 && labelsSetting() == labelsAtFirst &&
                                 !bar.settingsWindowPresets()->previewedHistoryVersionID();
                      }});
    script.push_back({"undo once more: the newest version kept before the change",
                      [&](BarController&) {
                          releases.count = 0;
                          return clickWidget(undoButton());
                      },
                      [&](BarController& bar) {
                          previewed = bar.settingsWindowPresets()->previewedHistoryVersionID();
                          auto* apply = headerApply();
                          return releases.count == 1 && previewed && apply != nullptr &&
                                 apply->isVisible();
                      }});
    script.push_back({"see the version before the stored one, labels as at first",
                      [](BarController&) { return true; },
                      [&](BarController&) {
                          return previewed == older[1] && labelsSetting() == labelsAtFirst;
                      }});
    script.push_back({"click undo six times more",
                      [&](BarController&) {
                          auto* back = undoButton();
                          if (back == nullptr || !back->isVisible()) {
                              return false;
                          }
                          releases.count = 0;
                          const QPoint at = back->mapToGlobal(back->rect().center());
                          xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y()),
                                   "click", "--repeat", "6", "--delay", "120", "1"});
                          return true;
                      },
                      [&](BarController&) { return releases.count == 6; }});
    script.push_back({"see the oldest version shown and undo shut",
                      [](BarController&) { return true; },
                      [&](BarController& bar) {
                          auto* back = undoButton();
                          undoSaid = back ? back->accessibleName().toStdString() : "";
                          previewed = bar.settingsWindowPresets()->previewedHistoryVersionID();
                          return back != nullptr && !back->isEnabled() && previewed == older[0];
                      }});
    std::string lastShown;
    const auto stopped = runScript(std::move(script), lastShown);

    EXPECT_EQ(stopped, "") << "undo offered \"" << undoSaid
                           << "\"; previewed: " << previewed.value_or("none");
}

// A window opened when the only version retained is the configuration the bar stands in, as
// after a restart: there is nothing to undo and nothing older, so undo is shut and clicks on it
// start no preview.
TEST(SettingsUndoStopsX11, UndoIsShutInAWindowWithNothingBeforeTheLiveConfiguration) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-undo-shut");
    storeWithVersions(stored, {});

    ReleasesOverUndo releases;
    std::string undoSaid;
    auto script = std::vector<Step>{waitForTheBar(), keepTheLiveConfigurationAsTheNewestVersion()};
    script.push_back({"watch the pointer's releases",
                      [&](BarController&) {
                          qApp->installEventFilter(&releases);
                          return true;
                      },
                      [](BarController&) { return retainedVersionIDs().size() == 1; }});
    for (auto& step : openSettingsOn("Content")) {
        script.push_back(std::move(step));
    }
    script.push_back({"click undo three times",
                      [&](BarController&) {
                          auto* back = undoButton();
                          if (back == nullptr || !back->isVisible()) {
                              return false;
                          }
                          releases.count = 0;
                          const QPoint at = back->mapToGlobal(back->rect().center());
                          xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y()),
                                   "click", "--repeat", "3", "--delay", "120", "1"});
                          return true;
                      },
                      [&](BarController&) { return releases.count == 3; }});
    script.push_back({"see undo shut and no preview", [](BarController&) { return true; },
                      [&](BarController& bar) {
                          auto* back = undoButton();
                          auto* apply = headerApply();
                          undoSaid = back ? back->accessibleName().toStdString() : "";
                          return back != nullptr && !back->isEnabled() && apply != nullptr &&
                                 apply->isHidden() &&
                                 !bar.settingsWindowPresets()->previewedHistoryVersionID();
                      }});
    std::string lastShown;
    const auto stopped = runScript(std::move(script), lastShown);

    EXPECT_EQ(stopped, "") << "undo offered \"" << undoSaid << "\"";
}

// The History page's rows that are shown, oldest version first.
std::vector<QAbstractButton*> shownVersionRows() {
    auto* pane = settingsPane();
    std::vector<QAbstractButton*> rows;
    if (pane == nullptr) {
        return rows;
    }
    for (auto* row : pane->findChildren<QAbstractButton*>(QStringLiteral("settings.history.row"))) {
        if (row->isVisible()) {
            rows.push_back(row);
        }
    }
    return rows;
}

QAbstractButton* historyPageApply() {
    auto* pane = settingsPane();
    return pane ? pane->findChild<QAbstractButton*>(QStringLiteral("settings.history.apply"))
                : nullptr;
}

// With nothing left to undo, an older version applied on the History page: the configuration
// from before the Apply is a retained version, and the header's undo steps back to it.
TEST(SettingsUndoStopsX11, UndoAfterTheHistoryPagesApplyStepsBackToTheVersionBeforeIt) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-undo-after-apply");
    storeWithVersions(stored, {});

    std::optional<std::string> labelsAtFirst;
    std::optional<std::string> labelsFlipped;
    std::size_t versionsAtFirst = 0;
    std::vector<std::string> versions;
    std::optional<std::string> previewed;
    std::string undoSaid;
    auto script = std::vector<Step>{waitForTheBar()};
    for (auto& step : openSettingsOn("Content")) {
        script.push_back(std::move(step));
    }
    script.push_back({"read Show item labels", [](BarController&) { return true; },
                      [&](BarController&) {
                          labelsAtFirst = labelsSetting();
                          versionsAtFirst = retainedVersionIDs().size();
                          return labelsSwitch() != nullptr;
                      }});
    script.push_back(
        {"flip Show item labels", [](BarController&) { return clickWidget(labelsSwitch()); },
         [&](BarController&) {
             labelsFlipped = labelsSetting();
             return labelsFlipped && labelsFlipped != labelsAtFirst && undoOffersAChange() &&
                    retainedVersionIDs().size() == versionsAtFirst + 1;
         }});
    script.push_back({"flip it back", [](BarController&) { return clickWidget(labelsSwitch()); },
                      [&](BarController&) {
                          return labelsSetting() == labelsAtFirst &&
                                 retainedVersionIDs().size() == versionsAtFirst + 2;
                      }});
    script.push_back({"undo the flip back",
                      [](BarController&) { return clickWidget(undoButton()); },
                      [&](BarController&) { return labelsSetting() == labelsFlipped; }});
    script.push_back({"undo the first flip: nothing left to undo",
                      [](BarController&) { return clickWidget(undoButton()); },
                      [&](BarController&) {
                          auto* back = undoButton();
                          return labelsSetting() == labelsAtFirst && back != nullptr &&
                                 !undoOffersAChange();
                      }});
    script.push_back({"choose History in the sidebar",
                      [](BarController&) { return clickSidebarEntry("History"); },
                      [&](BarController&) {
                          versions = retainedVersionIDs();
                          return settingsPageIs("History") &&
                                 shownVersionRows().size() == versions.size();
                      }});
    script.push_back({"click the row of the version with the labels flipped",
                      [&](BarController&) {
                          const auto rows = shownVersionRows();
                          return rows.size() > versionsAtFirst &&
                                 clickWidget(rows[versionsAtFirst]);
                      },
                      [&](BarController& bar) {
                          auto* apply = historyPageApply();
                          return bar.settingsWindowPresets()->previewedHistoryVersionID() ==
                                     versions[versionsAtFirst] &&
                                 apply != nullptr && apply->isVisible();
                      }});
    script.push_back({"press the page's Apply",
                      [](BarController&) { return clickWidget(historyPageApply()); },
                      [&](BarController& bar) {
                          return !bar.settingsWindowPresets()->previewedHistoryVersionID() &&
                                 labelsSetting() == labelsFlipped &&
                                 retainedVersionIDs().size() == versionsAtFirst + 3;
                      }});
    script.push_back({"see undo open", [](BarController&) { return true; },
                      [&](BarController&) {
                          auto* back = undoButton();
                          undoSaid = back ? back->accessibleName().toStdString() : "";
                          return back != nullptr && back->isEnabled();
                      }});
    script.push_back({"undo in the header: the version from before the Apply",
                      [](BarController&) { return clickWidget(undoButton()); },
                      [&](BarController& bar) {
                          previewed = bar.settingsWindowPresets()->previewedHistoryVersionID();
                          return previewed && labelsSetting() == labelsAtFirst;
                      }});
    std::string lastShown;
    const auto stopped = runScript(std::move(script), lastShown);

    EXPECT_EQ(stopped, "") << "undo offered \"" << undoSaid
                           << "\"; previewed: " << previewed.value_or("none");
    ASSERT_EQ(versions.size(), versionsAtFirst + 2);
    EXPECT_EQ(previewed, versions.back());
}

// The header's word that the last page change ended a preview; empty while it is not shown.
std::string previewEndedWord() {
    auto* window = settingsWindowShown();
    auto* label = window
                      ? window->findChild<QLabel*>(QStringLiteral("settings.header.previewEnded"))
                      : nullptr;
    return label != nullptr && label->isVisible() ? label->text().toStdString() : "";
}

// A version previewed on the History page, then another page chosen in the sidebar: the preview
// ends, the bar is back as it was, and the header says why; the page after that no longer says
// it.
TEST(SettingsUndoStopsX11, LeavingTheHistoryPageDuringAPreviewSaysThePreviewEnded) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-preview-left");
    storeWithVersions(stored, {});

    std::optional<std::string> labelsAtFirst;
    std::optional<std::string> labelsFlipped;
    std::string saidOnContent;
    std::string onContentSeen;
    QRect lastFrame;
    int stillFor = 0;
    auto script = std::vector<Step>{waitForTheBar(), keepTheLiveConfigurationAsTheNewestVersion()};
    for (auto& step : openSettingsOn("Content")) {
        script.push_back(std::move(step));
    }
    script.push_back({"flip Show item labels",
                      [&](BarController&) {
                          labelsAtFirst = labelsSetting();
                          return clickWidget(labelsSwitch());
                      },
                      [&](BarController&) {
                          labelsFlipped = labelsSetting();
                          return labelsFlipped && labelsFlipped != labelsAtFirst &&
                                 undoOffersAChange();
                      }});
    script.push_back({"choose History in the sidebar",
                      [](BarController&) { return clickSidebarEntry("History"); },
                      [&](BarController&) {
                          return settingsPageIs("History") && !shownVersionRows().empty() &&
                                 previewEndedWord().empty();
                      }});
    script.push_back({"click the row of the version from before the flip",
                      [](BarController&) {
                          const auto rows = shownVersionRows();
                          return !rows.empty() && clickWidget(rows.front());
                      },
                      [&](BarController& bar) {
                          // The previewed bar's other thickness moves its strut, and the window
                          // manager the settings window with it: the sidebar is clicked once the
                          // window stands still, or the click meets another row.
                          auto* window = settingsWindowShown();
                          const QRect frame = window ? window->frameGeometry() : QRect();
                          stillFor = frame == lastFrame ? stillFor + 1 : 0;
                          lastFrame = frame;
                          return bar.settingsWindowPresets()->previewedHistoryVersionID() &&
                                 labelsSetting() != labelsFlipped && stillFor >= 5;
                      }});
    script.push_back({"choose Content in the sidebar",
                      [](BarController&) { return clickSidebarEntry("Content"); },
                      [&](BarController& bar) {
                          saidOnContent = previewEndedWord();
                          const bool onContent = settingsPageIs("Content");
                          const bool previewing =
                              bar.settingsWindowPresets()->previewedHistoryVersionID().has_value();
                          const bool flippedAgain = labelsSetting() == labelsFlipped;
                          onContentSeen = std::string("content page ") +
                                          (onContent ? "shown" : "not shown") + " (title \"" +
                                          (settingsPageTitle() != nullptr
                                               ? settingsPageTitle()->text().toStdString()
                                               : std::string("none")) +
                                          "\"), preview " + (previewing ? "still on" : "ended") +
                                          ", labels " +
                                          (flippedAgain ? "as flipped" : "not as flipped");
                          return onContent && !previewing && flippedAgain && !saidOnContent.empty();
                      }});
    script.push_back(
        {"choose History again: nothing ended this time",
         [](BarController&) { return clickSidebarEntry("History"); },
         [&](BarController&) { return settingsPageIs("History") && previewEndedWord().empty(); }});
    std::string lastShown;
    const auto stopped = runScript(std::move(script), lastShown);

    EXPECT_EQ(stopped, "") << onContentSeen;
    EXPECT_EQ(saidOnContent, SettingsSidebarController::previewEndedNotice);
}

// Where a widget stands on the screen, as "x,y wxh"; empty while it is not shown.
std::string onScreen(QWidget* widget) {
    if (widget == nullptr || !widget->isVisible()) {
        return "";
    }
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return std::to_string(at.x()) + "," + std::to_string(at.y()) + " " +
           std::to_string(widget->width()) + "x" + std::to_string(widget->height());
}

// The step buttons' places once the header has laid itself out: a reading is taken when it
// equals the one of the script's previous turn, so a layout still on its way is not mistaken for
// buttons that stayed.
struct SettledStepButtons {
    std::string undo;
    std::string redo;
    std::string last;

    bool read() {
        const auto undoNow = onScreen(undoButton());
        const auto redoNow = onScreen(redoButton());
        const auto now = undoNow + " / " + redoNow;
        if (undoNow.empty() || redoNow.empty() || now != last) {
            last = now;
            return false;
        }
        undo = undoNow;
        redo = redoNow;
        return true;
    }
};

// A preview started by a click on undo shows Apply and Cancel; neither their coming nor their
// going moves the step buttons: the next click where the pointer rests is on undo again.
TEST(SettingsUndoStopsX11, ApplyAndCancelComingAndGoingMoveNoStepButton) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-undo-stays");
    storeWithVersions(stored, {FlagshipPresets::keel(), FlagshipPresets::berth()});

    SettledStepButtons atFirst;
    SettledStepButtons previewing;
    SettledStepButtons afterCancel;
    QPoint clicked;
    bool undoUnderThePointer = false;
    auto script = std::vector<Step>{waitForTheBar(), keepTheLiveConfigurationAsTheNewestVersion()};
    for (auto& step : openSettingsOn("Content")) {
        script.push_back(std::move(step));
    }
    script.push_back({"read where the step buttons stand", [](BarController&) { return true; },
                      [&](BarController& bar) {
                          auto* back = undoButton();
                          auto* apply = headerApply();
                          return back != nullptr && back->isEnabled() && apply != nullptr &&
                                 apply->isHidden() &&
                                 !bar.settingsWindowPresets()->previewedHistoryVersionID() &&
                                 atFirst.read();
                      }});
    script.push_back({"click undo: a preview of the version before",
                      [&](BarController&) {
                          auto* back = undoButton();
                          clicked = back->mapToGlobal(back->rect().center());
                          test_support::clickAtScreen(clicked);
                          return true;
                      },
                      [&](BarController& bar) {
                          auto* apply = headerApply();
                          auto* cancel = headerCancel();
                          if (!bar.settingsWindowPresets()->previewedHistoryVersionID() ||
                              apply == nullptr || !apply->isVisible() || cancel == nullptr ||
                              !cancel->isVisible() || !previewing.read()) {
                              return false;
                          }
                          undoUnderThePointer = QApplication::widgetAt(clicked) == undoButton();
                          return true;
                      }});
    script.push_back({"press Cancel", [](BarController&) { return clickWidget(headerCancel()); },
                      [&](BarController& bar) {
                          auto* apply = headerApply();
                          return !bar.settingsWindowPresets()->previewedHistoryVersionID() &&
                                 apply != nullptr && apply->isHidden() && afterCancel.read();
                      }});
    std::string lastShown;
    const auto stopped = runScript(std::move(script), lastShown);

    EXPECT_EQ(stopped, "");
    ASSERT_FALSE(atFirst.undo.empty());
    EXPECT_EQ(previewing.undo, atFirst.undo) << "undo moved when Apply and Cancel came";
    EXPECT_EQ(previewing.redo, atFirst.redo) << "redo moved when Apply and Cancel came";
    EXPECT_TRUE(undoUnderThePointer) << "the pointer no longer rests on undo";
    EXPECT_EQ(afterCancel.undo, atFirst.undo) << "undo moved when Apply and Cancel went";
    EXPECT_EQ(afterCancel.redo, atFirst.redo) << "redo moved when Apply and Cancel went";
}

// The caption of the History page's last row, the newest version, as it is drawn; empty while
// the page shows no rows.
std::string newestVersionCaption() {
    auto* pane = settingsPane();
    const auto captions =
        pane ? pane->findChildren<QLabel*>(QStringLiteral("settings.history.caption"))
             : QList<QLabel*>{};
    if (captions.isEmpty() || !captions.back()->isVisible()) {
        return "";
    }
    return captions.back()->text().toStdString();
}

// The stored text of one setting, as the settings window reads it.
std::optional<std::string> storedSetting(const std::string& extensionID, std::string_view key) {
    const auto window = scriptedSettingsWindow();
    if (!window || !window->actions()) {
        return std::nullopt;
    }
    return SettingValues::over(*window->actions()).read(extensionID, std::string(key));
}

// The pop-up of one setting on the page shown.
QComboBox* settingPopUp(const std::string& extensionID, std::string_view key) {
    const auto window = scriptedSettingsWindow();
    if (!window) {
        return nullptr;
    }
    const auto& controls = window->detail().controlsByRowLabel();
    const auto found = controls.find({extensionID, std::string(key)});
    if (found == controls.end()) {
        return nullptr;
    }
    auto* box = qobject_cast<QComboBox*>(found->second);
    return box ? box : found->second->findChild<QComboBox*>();
}

// Clicks the row of that text in the list a pop-up shows while it is open; false while no list
// shows it.
bool clickOpenPopUpRow(const QString& text) {
    auto* popup = QApplication::activePopupWidget();
    auto* list = popup ? popup->findChild<QAbstractItemView*>() : nullptr;
    if (list == nullptr || !list->isVisible()) {
        return false;
    }
    const auto rows = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                           Qt::MatchExactly);
    if (rows.isEmpty()) {
        return false;
    }
    clickAtScreen(list->viewport()->mapToGlobal(list->visualRect(rows.front()).center()));
    return true;
}

// A setting changed and undone in the header, then a group made on the bar: the version the bar
// keeps for the group holds the setting as it was, and its row is captioned by the areas of the
// configuration that differ from the version before it ("Bar", "Bar, Extension settings").
TEST(SettingsUndoStopsX11, AVersionKeptAfterAnUndoIsCaptionedByTheAreasItChanged) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    struct Case {
        const char* what;
        const char* page;
        std::string extensionID;
        std::string_view key;
        // Changes the setting as a user does on the page; each step is tried again next turn
        // while it answers false.
        std::vector<std::function<bool()>> change;
        const char* caption;
    };
    const auto& chrome = builtin::chrome;
    const auto& materials = builtin::materials;
    const std::vector<Case> cases = {
        {"a switch the bar's record holds",
         "Content",
         chrome,
         BundledChromeStrategyExtension::showLabelsConfigKey,
         {[] { return clickWidget(labelsSwitch()); }},
         "Bar"},
        {"a material, held by the bar's record and the materials' settings",
         "Background",
         materials,
         BundledMaterialExtension::materialConfigKey,
         {[&] {
              return clickWidget(
                  settingPopUp(materials, BundledMaterialExtension::materialConfigKey));
          },
          [] { return clickOpenPopUpRow(QStringLiteral("Frosted")); }},
         "Bar, Extension settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test_support::ScratchStore stored("settings-undo-named");
        storeWithVersions(stored, {});

        std::optional<std::string> atFirst;
        std::size_t versionsBefore = 0;
        std::string caption;
        auto script =
            std::vector<Step>{waitForTheBar(), keepTheLiveConfigurationAsTheNewestVersion()};
        for (auto& step : openSettingsOn(c.page)) {
            script.push_back(std::move(step));
        }
        script.push_back({"read the setting", [](BarController&) { return true; },
                          [&](BarController&) {
                              atFirst = storedSetting(c.extensionID, c.key);
                              versionsBefore = retainedVersionIDs().size();
                              return undoButton() != nullptr;
                          }});
        for (const auto& act : c.change) {
            script.push_back({"change it on the page", [act](BarController&) { return act(); },
                              [](BarController&) { return true; }});
        }
        script.push_back({"see its version kept", [](BarController&) { return true; },
                          [&](BarController&) {
                              return storedSetting(c.extensionID, c.key) != atFirst &&
                                     undoOffersAChange() &&
                                     retainedVersionIDs().size() == versionsBefore + 1;
                          }});
        script.push_back(
            {"undo it in the header", [](BarController&) { return clickWidget(undoButton()); },
             [&](BarController&) { return storedSetting(c.extensionID, c.key) == atFirst; }});
        script.push_back(
            {"make a group on the bar and see its version kept",
             [](BarController& bar) {
                 bar.userGroupEditor()->createUserGroup(
                     {{"window:named-after-undo-1"}, {"window:named-after-undo-2"}});
                 return true;
             },
             [&](BarController&) { return retainedVersionIDs().size() == versionsBefore + 2; }});
        script.push_back({"choose History in the sidebar",
                          [](BarController&) { return clickSidebarEntry("History"); },
                          [&](BarController&) {
                              caption = newestVersionCaption();
                              return settingsPageIs("History") && !caption.empty();
                          }});
        std::string lastShown;
        const auto stopped = runScript(std::move(script), lastShown);

        EXPECT_EQ(stopped, "");
        EXPECT_EQ(caption, c.caption);
    }
}

// The Item size slider of the page shown.
QSlider* itemSizeSlider() {
    const auto window = scriptedSettingsWindow();
    if (!window) {
        return nullptr;
    }
    const auto& controls = window->detail().controlsByRowLabel();
    const auto found = controls.find(
        {builtin::chrome, std::string(BundledChromeStrategyExtension::iconSizeConfigKey)});
    return found == controls.end() ? nullptr : found->second->findChild<QSlider*>();
}

// A burst of key presses on the Item size slider, 30 Right and 20 Left 30 ms apart, runs into the
// slider's end on the way: the presses there move nothing, yet the user is still at it, so the
// burst is one step, and one undo takes the size back to where it stood before the first press.
TEST(SettingsUndoStopsX11, AKeyBurstOnASliderIsOneStepThroughItsEnd) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-undo-burst");
    storeWithVersions(stored, {});
    const std::string key(BundledChromeStrategyExtension::iconSizeConfigKey);

    std::optional<std::string> sizeBefore;
    std::optional<std::string> sizeAfterUndo;
    std::unique_ptr<test_support::ChildProcess> presses;
    auto script = std::vector<Step>{waitForTheBar()};
    for (auto& step : openSettingsOn("Size and spacing")) {
        script.push_back(std::move(step));
    }
    script.push_back({"click the Item size slider's handle",
                      [&](BarController&) {
                          auto* slider = itemSizeSlider();
                          const auto handle = slider && slider->isVisible()
                                                  ? sliderHandleOnScreen(*slider)
                                                  : std::nullopt;
                          if (!handle) {
                              return false;
                          }
                          sizeBefore = storedSetting(builtin::chrome, key);
                          clickAtScreen(*handle);
                          return true;
                      },
                      [&](BarController&) {
                          auto* slider = itemSizeSlider();
                          return slider != nullptr && slider->hasFocus() &&
                                 storedSetting(builtin::chrome, key) == sizeBefore;
                      }});
    script.push_back({"press Right 30 times and Left 20 times, 30 ms apart",
                      [&](BarController&) {
                          std::vector<std::string> keys{"xdotool", "key", "--delay", "30"};
                          keys.insert(keys.end(), 30, "Right");
                          keys.insert(keys.end(), 20, "Left");
                          presses = std::make_unique<test_support::ChildProcess>(keys);
                          return presses->started();
                      },
                      [&](BarController&) {
                          // The slider's least size: 20 presses back from its end reach it.
                          return presses->waitForExit(std::chrono::milliseconds(0)) == 0 &&
                                 storedSetting(builtin::chrome, key) == "24" && undoOffersAChange();
                      }});
    script.push_back({"undo once in the header",
                      [](BarController&) { return clickWidget(undoButton()); },
                      [&](BarController&) {
                          sizeAfterUndo = storedSetting(builtin::chrome, key);
                          return sizeAfterUndo != "24" && !undoOffersAChange();
                      }});
    std::string lastShown;
    const auto stopped = runScript(std::move(script), lastShown);

    EXPECT_EQ(stopped, "");
    EXPECT_NE(sizeBefore, "24") << "the burst would change nothing";
    EXPECT_EQ(sizeAfterUndo, sizeBefore) << "one undo took the burst back only part of the way";
}

} // namespace
} // namespace vorlane
