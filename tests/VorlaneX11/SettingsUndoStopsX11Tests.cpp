// The settings window's undo, in its header, on a real X server driven by xdotool: clicked more
// times than there are changes it goes on to the versions retained before them, older and older,
// and stops at the oldest, never round to the newest version (the state the undos took back); it
// is shut when nothing older than the live configuration is retained; and the preview's Apply and
// Cancel, appearing and going, move neither step button from under the pointer; and a version kept
// after a change was undone is captioned on the History page by the areas it changed. Every wait is
// for what the program shows or for the clicks to have reached it, each step with its own time
// limit.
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
#include <QTreeWidget>

#include <gtest/gtest.h>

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

} // namespace
} // namespace vorlane
