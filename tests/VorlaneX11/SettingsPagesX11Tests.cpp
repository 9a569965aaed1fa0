// The settings window of the bar program on a real X server the size of a small laptop's screen
// (1280 by 720, scripts/with-x11-desktop), driven the way a user drives it: the shortcut opens
// it, and the server's pointer and keyboard (xdotool) choose its pages, rows, buttons and menu
// rows. The History page keeps its place through a preview and its Cancel; Customize Item takes
// an icon by its name in the icon theme and keeps it after a restart, keeps the item's own icon
// for a name the theme lacks, and ends with its Close button; the media chooser opens on
// the shipped samples and lists the shader there; the save panel and the review of a loaded file
// fit the screen, the review follows the alert when it is made larger, and the same file cut
// short is refused as damaged; a shared library in
// the extensions folder that is no extension is listed and, once consented to, refused in words
// while the bar stays up; the Focus page shows every one of its settings, its never-hide list
// names each application once and never the bar, and Focus mode hides every other application at
// once, both of two terminals too; a
// page rebuilt under the pointer stays where it was. Every wait is for what the program or the X
// server shows, each step with its own time limit. A program of its own, since the entry makes
// its own application object.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Look/ImageRef.h"
#include "Hosting/Extensions/ExtensionScanner.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Platform/UI/Images.h"
#include "Platform/Web/WebEngine.h"
#include "Platform/Web/WebEngineProcessSignal.h"
#include "Vorlane/Background/BundledSamples.h"
#include "Vorlane/Editors/CustomizeItemWindow.h"
#include "Vorlane/Presets/QtPresetPanels.h"
#include "Vorlane/Presets/SharedConfigImportReviewView.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/HistoryListView.h"
#include "Vorlane/SettingsWindow/SettingsFormGridView.h"
#include "Vorlane/SettingsWindow/SettingsListView.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/Shell/RunnerProgram.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Support/EngineReadings.h"
#include "tests/VorlaneX11/BarX11Support.h"
#include "tests/VorlaneX11/SettingsWindowX11Support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::clickAtScreen;
using test_support::clickSidebarEntry;
using test_support::clickWidget;
using test_support::describeFrame;
using test_support::fitsTheWorkArea;
using test_support::openSettingsOn;
using test_support::openSettingsWithItsShortcut;
using test_support::runScript;
using test_support::settingsPageIs;
using test_support::settingsPageTitle;
using test_support::settingsPane;
using test_support::settingsWindowInFront;
using test_support::settingsWindowShown;
using test_support::Step;
using test_support::waitForTheBar;
using test_support::xdotool;

// The build passes the path in as a macro. It is made a std::string because it heads the argument
// lists of the child processes the tests start. It has to stay above the environment below, whose
// initialiser reads it: namespace-scope objects of one source file that need initialising at run
// time are built in the order they are defined.
const std::string settingsTestClient = VORLANE_X11_TEST_CLIENT;

// Registering during static initialisation puts the scratch applications in place before
// GoogleTest runs its first test. GoogleTest owns the environment from here on and deletes it, so
// nothing here may. The pointer is kept just so that the call has a place at namespace scope,
// which is why it is marked as possibly unused.
[[maybe_unused]] const auto* const settingsScratch =
    ::testing::AddGlobalTestEnvironment(new test_support::ScratchApplications(
        "vorlane-program-settings-x11-tests", settingsTestClient));

// ---- What the program shows, found as a user finds it: by what is on screen ----

// The modal dialog up now when it carries that object name.
QWidget* modalNamed(const char* objectName) {
    // Qt reports the innermost modal window, so a dialog of this name that lies beneath another
    // modal is not found. Callers use that both ways: a panel's name shows that it is up, and a
    // different name shows that the earlier dialog has given way to the next one.
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() && modal->objectName() == QLatin1String(objectName)
               ? modal
               : nullptr;
}

// The shown widget of that kind in the pane whose text is the one given.
template <typename Widget> Widget* paneWidgetTexted(const QString& text) {
    // The search goes through the pane's whole widget tree and takes the first exact match, so the
    // text must be given with its real ellipsis character. Steps look the widget up again in each
    // lambda instead of keeping a pointer, because a page that is rebuilt replaces its widgets
    // between two turns of the script.
    auto* pane = settingsPane();
    if (pane == nullptr) {
        return nullptr;
    }
    for (auto* widget : pane->findChildren<Widget*>()) {
        if (widget->isVisible() && widget->text() == text) {
            return widget;
        }
    }
    return nullptr;
}

// Whether a widget lies wholly inside the pane's visible part.
bool wholeInPane(QWidget* widget) {
    // Null is accepted and gives false, so a lookup can be passed straight in. The position is
    // taken in the viewport's coordinates, which move with the scrolling: in a viewport 400 tall,
    // a widget 24 tall whose top is at 390 ends at 414 and does not count as whole. A widget
    // taller than the viewport never does.
    auto* pane = settingsPane();
    if (pane == nullptr || widget == nullptr || !widget->isVisible()) {
        return false;
    }
    const QRect shown(widget->mapTo(pane->viewport(), QPoint(0, 0)), widget->size());
    return pane->viewport()->rect().contains(shown);
}

// Turns the wheel over the pane, away from any control, until the widget is wholly in view;
// false while it is not.
bool wheelPaneUntilShown(QWidget* widget) {
    // Each call turns the wheel by at most one notch and then returns false, even if that notch
    // was enough. It is meant as a step's action, which is tried again while it returns false: the
    // next call sees the widget where the page has moved it and either returns true or turns once
    // more.
    auto* pane = settingsPane();
    if (pane == nullptr || widget == nullptr) {
        return false;
    }
    if (wholeInPane(widget)) {
        return true;
    }
    // The label column's left edge holds no control.
    const QPoint spot = pane->viewport()->mapToGlobal(QPoint(6, pane->viewport()->height() / 2));
    // X sends wheel turns as buttons: 5 is down and 4 is up. The test is on the widget's top edge.
    // In a viewport 400 tall, a top at 390 is cut at the bottom and asks for 5, while a top at -30
    // has gone past the upper edge and asks for 4.
    const bool below = widget->mapTo(pane->viewport(), QPoint(0, 0)).y() > 0;
    xdotool({"mousemove", std::to_string(spot.x()), std::to_string(spot.y()), "click",
             below ? "5" : "4"});
    return false;
}

// Runs the bar once with these steps and hands back what the tests compare with the empty string:
// empty for a script that ran through, otherwise the step where it stopped. The second result of
// runScript is dropped here, so a test that needs more detail in its message records it in
// variables of its own.
std::string runSettingsScript(std::vector<Step> script) {
    std::string lastShown;
    return runScript(std::move(script), lastShown);
}

// Puts a shipped preset into the byte form of an exported one: configuration, lockfile and meta
// together. The History test feeds the same form to the configuration store and to the history
// store, so that the version in use and the older ones can be read alike.
std::vector<std::uint8_t> envelopeBytes(const PresetEnvelope& envelope) {
    return PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta);
}

// ---- History ----

HistoryListView* shownHistoryList() {
    // The widget is found by its object name and then turned into the list object that belongs to
    // it. Null covers another page being open, the list being hidden and the window not being up
    // yet, so the steps can treat null as a reason to try again.
    auto* pane = settingsPane();
    auto* view =
        pane ? pane->findChild<QWidget*>(QStringLiteral("settings.history.list")) : nullptr;
    return view && view->isVisible() ? HistoryListView::of(view) : nullptr;
}

// The page is drawn from its leading edge: not moved sideways, its title at the page's inset.
bool pageFlushWithItsLeadingEdge() {
    // Both conditions are needed. A page scrolled sideways by 12 shows its title 12 pixels left of
    // the inset, while a page laid out wrongly can have its scroll bar at 0 and still start
    // elsewhere. A missing title counts as not flush.
    auto* pane = settingsPane();
    auto* title = settingsPageTitle();
    return pane != nullptr && title != nullptr && pane->horizontalScrollBar()->value() == 0 &&
           title->mapTo(pane->viewport(), QPoint(0, 0)).x() == SettingsFormGridView::leadingInset;
}

// The stores are filled before the bar starts, so the page finds its versions when it opens. While
// the script runs, the checks copy what they see into the locals below, and the expectations read
// those copies after it has returned. That way a failure names the property that broke and not
// just the step.
TEST(ProgramSettingsX11, TheHistoryPageKeepsItsPlaceThroughAPreviewAndItsCancel) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-history");
    ASSERT_TRUE(ConfigStore::write(envelopeBytes(FlagshipPresets::spar()), stored.configFile()));
    // These two versions give the page the rows the script needs: it clicks the row at index 1 and
    // waits for at least two. Minting has to yield an entry for both, otherwise the script would
    // wait for a row that cannot come.
    for (const auto& older : {FlagshipPresets::keel(), FlagshipPresets::berth()}) {
        ASSERT_TRUE(
            HistoryStore().mint(envelopeBytes(older), older.config, HistoryMintOptions{}).entry());
    }

    // Screen coordinates of the click, kept so that the check can ask afterwards whether the
    // marked row still lies under that very point.
    QPoint clicked;
    bool markedOnFirstClick = false;
    bool markedRowUnderThePointer = false;
    bool flushWhilePreviewed = false;
    bool flushAfterCancel = false;
    bool titleShownAfterCancel = false;
    std::string retentionNumber;
    // Starts at -1 because 0 is the number the test hopes for: if the last step never counted, the
    // expectation fails instead of passing on an untouched variable.
    int shownNumberBoxes = -1;
    // The script is built in the order it runs, beginning with the bar being up and the page being
    // open. Its lambdas hold references to the locals above, so those have to outlive the call
    // that runs it. Moving the steps out of the returned vector is fine, as the range-for keeps
    // that temporary alive through the loop.
    auto script = std::vector<Step>{waitForTheBar()};
    for (auto& step : openSettingsOn("History")) {
        script.push_back(std::move(step));
    }
    script.push_back(
        {"click the second version once",
         [&](BarController&) {
             // The rows may not be there on the first turns. An action that returns false has not
             // clicked anything and is tried again, so the size and the visibility are tested
             // before the position is taken: a row not yet shown would give a meaningless spot.
             auto* list = shownHistoryList();
             const auto rows = list ? list->rowViews() : std::vector<QWidget*>{};
             if (rows.size() < 2 || !rows[1]->isVisible()) {
                 return false;
             }
             clicked = rows[1]->mapToGlobal(rows[1]->rect().center());
             clickAtScreen(clicked);
             return true;
         },
         [&](BarController&) {
             auto* list = shownHistoryList();
             // The mark on the row and the button row that comes with a preview are awaited
             // together. The places are measured only once both are there, because the button row
             // coming in is just what could push the list or the page aside.
             if (list == nullptr || !list->isRowMarked(1) || list->buttonRow().isHidden()) {
                 return false;
             }
             markedOnFirstClick = true;
             // The list did not move under the pointer: the marked row is still where it was
             // clicked.
             const auto rows = list->rowViews();
             // The rows are fetched again and compared in screen coordinates. With a row 40 tall,
             // the click was 20 below its top; if the list had moved by 25, the point would fall
             // outside the row and this would be false.
             markedRowUnderThePointer =
                 rows.size() > 1 &&
                 QRect(rows[1]->mapToGlobal(QPoint(0, 0)), rows[1]->size()).contains(clicked);
             flushWhilePreviewed = pageFlushWithItsLeadingEdge();
             return true;
         }});
    script.push_back({"press Cancel",
                      [&](BarController&) {
                          auto* list = shownHistoryList();
                          return list != nullptr && clickWidget(&list->cancelButton());
                      },
                      [&](BarController&) {
                          auto* list = shownHistoryList();
                          // The button row going away marks the end of the preview. The offsets
                          // are read after that, so they describe the page as Cancel leaves it.
                          if (list == nullptr || !list->buttonRow().isHidden()) {
                              return false;
                          }
                          flushAfterCancel = pageFlushWithItsLeadingEdge();
                          titleShownAfterCancel = wholeInPane(settingsPageTitle());
                          auto* pane = settingsPane();
                          auto* number = pane->findChild<QLabel*>(
                              QStringLiteral("settings.history.retention.value"));
                          retentionNumber = number ? number->text().toStdString() : "";
                          // Counting starts from 0 on this turn. The search also reaches the line
                          // edit inside a QSpinBox, so a spin box shown beside the number label
                          // would be counted as a second place where the number stands.
                          shownNumberBoxes = 0;
                          for (auto* box : pane->findChildren<QLineEdit*>()) {
                              shownNumberBoxes += box->isVisible() ? 1 : 0;
                          }
                          return true;
                      }});
    const auto stopped = runSettingsScript(std::move(script));

    EXPECT_EQ(stopped, "");
    EXPECT_TRUE(markedOnFirstClick) << "one click on a version previews it";
    EXPECT_TRUE(markedRowUnderThePointer) << "the list moved under the pointer";
    EXPECT_TRUE(flushWhilePreviewed) << "the page moved sideways while previewing";
    EXPECT_TRUE(flushAfterCancel) << "the page stayed moved sideways after Cancel";
    EXPECT_TRUE(titleShownAfterCancel);
    EXPECT_EQ(retentionNumber, "100");
    EXPECT_EQ(shownNumberBoxes, 0) << "the retention cap shows its number once, beside arrows";
}

// ---- Customize Item ----

QWidget* customizeWindowShown() {
    // Goes over the application's top-level widgets, as the window is not a child of anything the
    // test holds. Hidden ones are skipped: a window that was closed but still exists counts as
    // gone, which is what the step that presses Close waits for.
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() &&
            widget->windowTitle() == QLatin1String(CustomizeItemInspectorController::title)) {
            return widget;
        }
    }
    return nullptr;
}

// Doubles as the sign that the Customize Item window is ready: the step that opens it waits for
// this field and not just for the window, since the next steps type into it.
QLineEdit* customizeIconField() {
    auto* window = customizeWindowShown();
    return window ? window->findChild<QLineEdit*>(QStringLiteral("customize.symbol")) : nullptr;
}

// Returns the note whether or not it is visible, so the callers can tell a hidden note from a
// missing one. Steps that want no note still ask for the label to exist, or look at its visibility
// separately.
QLabel* customizeIconNote() {
    auto* window = customizeWindowShown();
    return window ? window->findChild<QLabel*>(QStringLiteral("customize.symbolNote")) : nullptr;
}

// The picture the probe's bar item shows now, none while it shows none.
std::optional<QImage> probeItemPicture(BarController& bar) {
    // The drawn views and the items they were made from are two lists in the same order, so index
    // i in one belongs to index i in the other. The item is recognised through its source and the
    // picture is read from its view.
    const RenderCoordinator& drawn = test_support::drawnBy(bar);
    for (std::size_t i = 0; i < drawn.itemViews().size(); ++i) {
        if (test_support::applicationOf(drawn.itemViewSourceItems()[i]) !=
            test_support::probeEntry) {
            continue;
        }
        const auto image = drawn.itemViews()[i]->imageView();
        // A view without an image view, an image view without an image and a null image all mean
        // that nothing is drawn yet. They give nullopt, and the colour checks then simply wait for
        // another turn.
        if (!image || !image->image() || image->image()->isNull()) {
            return std::nullopt;
        }
        const platform::Bitmap& bitmap = image->image()->bitmap();
        // This QImage constructor borrows the pixel buffer, so the copy is what lets the result
        // outlive the bitmap, which the bar may replace at its next drawing. The row length is the
        // width times 4 bytes with no padding: 192 bytes for a picture 48 wide.
        return QImage(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width,
                      bitmap.height, bitmap.width * 4, QImage::Format_ARGB32_Premultiplied)
            .copy();
    }
    return std::nullopt;
}

// The caption the probe's bar item is given now, empty while it has none.
std::string probeItemLabel(BarController& bar) {
    // Reads the caption from the effective render spec, the one in which the user's changes to the
    // item already count, and not from the window's title. A spec that is not a composed one, or
    // one without a label, gives the empty string, as does a probe that has no item.
    const RenderCoordinator& drawn = test_support::drawnBy(bar);
    for (const auto& item : drawn.itemViewSourceItems()) {
        if (test_support::applicationOf(item) != test_support::probeEntry) {
            continue;
        }
        const RenderSpec look = ItemViewBuilder::effectiveRenderSpec(drawn, item);
        const auto* composed = look.as<RenderSpec::Composed>();
        return composed && composed->attributes.label ? *composed->attributes.label : "";
    }
    return "";
}

// Clicks the row's place on the screen instead of triggering the action, so the menu has to be
// open and the row reachable for the pointer. Disabled rows are passed over: a row that is still
// greyed out leads to another try, not to a click without effect.
bool pressMenuRowTitled(const QString& title) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
        return false;
    }
    for (auto* action : menu->actions()) {
        if (action->text() == title && action->isEnabled()) {
            clickAtScreen(menu->mapToGlobal(menu->actionGeometry(action).center()));
            return true;
        }
    }
    return false;
}

// Clicks the icon field, replaces its text by typing and ends the editing with Tab.
bool typeIconName(const std::string& name) {
    auto* field = customizeIconField();
    if (!clickWidget(field)) {
        return false;
    }
    // The field still holds what an earlier step typed. Without selecting it first, the new name
    // would be added to the old one, and the theme would be asked for a name that no step meant.
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "--delay", "20", name});
    xdotool({"key", "Tab"});
    return true;
}

// One store serves two runs of the bar: the first changes the item through the window, the second
// has just the stored result to go by. What the item wears is told by colour, because the probe's
// own icon and the theme's icon each have a colour of their own.
TEST(ProgramSettingsX11, CustomizeItemTakesAnIconByItsThemeNameAndKeepsItAfterARestart) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-customize");
    ChildProcess probe({settingsTestClient, "--title", "Probe one", "--class", "probe,Probe"});
    // The client writes a line once its window is up. Waiting for it here keeps a client that
    // failed to start apart from a bar that failed to show the item.
    ASSERT_TRUE(probe.readLine(10s)) << "the test client showed no window";
    // An icon the scratch icon theme holds, of its own colour, and a name it lacks.
    const std::string themeName = "org.example." + test_support::numberedApplication(5);
    // Name and colour come from the same number, 5 in both calls, and that is what ties the typed
    // name to the colour expected on the bar. Changing one means changing the other.
    const QColor themeColour = test_support::numberedColor(5);
    const std::string unknownName = "no-such-icon-anywhere";

    const auto probeItem = [](BarController& bar) {
        return test_support::itemOnScreen(bar,
                                          test_support::windowItemOf(test_support::probeEntry));
    };
    const auto showsColour = [](BarController& bar, const QColor& colour) {
        const auto picture = probeItemPicture(bar);
        return picture && test_support::showsColour(*picture, colour);
    };
    // Starts as true because the test wants false at the end. In the same way the flags that
    // should become true start as false, so a step that was never reached cannot make its
    // expectation pass.
    bool noteForThemeName = true;
    std::string customizeFrame;
    bool customizeFits = false;
    std::string chooserFrame;
    bool chooserFits = false;
    bool noteForUnknownName = false;
    bool pictureForUnknownName = false;
    std::vector<Step> script{
        {"wait for the probe's item with its own icon", [](BarController&) { return true; },
         [&](BarController& bar) { return showsColour(bar, test_support::probeColor); }},
        {"open the probe's item menu",
         [&](BarController& bar) {
             // The item's spot is looked up at the moment of the click, since items move while the
             // bar settles. Button 3 is the right button, which opens the item's menu; without a
             // spot nothing is clicked and the action is tried again.
             const auto at = probeItem(bar);
             if (at) {
                 clickAtScreen(QPoint(at->first, at->second), 3);
             }
             return at.has_value();
         },
         [](BarController&) { return QApplication::activePopupWidget() != nullptr; }},
        {"choose Customize Item…",
         [](BarController&) { return pressMenuRowTitled(QStringLiteral("Customize Item\u2026")); },
         [](BarController&) { return customizeIconField() != nullptr; }},
        {"see the window whole in the work area", [](BarController&) { return true; },
         [&](BarController&) {
             // The frame's description is stored next to the verdict, so a window that does not
             // fit is reported with its geometry and not as a bare false.
             auto* window = customizeWindowShown();
             customizeFrame = describeFrame(window);
             customizeFits = fitsTheWorkArea(window);
             return window != nullptr;
         }},
        {"type the theme's icon name without leaving the field",
         [&](BarController&) {
             auto* field = customizeIconField();
             if (!clickWidget(field)) {
                 return false;
             }
             xdotool({"type", "--delay", "20", themeName});
             return true;
         },
         [&](BarController& bar) {
             // Focus still in the field proves that the icon was taken while typing. If the bar
             // applied the name only when the editing ended, the colour would come after focus had
             // moved, and this step would run into its time limit.
             auto* field = customizeIconField();
             return field && field->hasFocus() && showsColour(bar, themeColour);
         }},
        {"type the theme's icon name and press Tab",
         [&](BarController&) { return typeIconName(themeName); },
         [&](BarController& bar) {
             // Read again on each turn, so the variable ends with the last state seen. The step
             // passes when the colour is right and the note is away, the state that the
             // expectation after the script checks once more.
             auto* note = customizeIconNote();
             noteForThemeName = note != nullptr && note->isVisible();
             return showsColour(bar, themeColour) && !noteForThemeName;
         }},
        {"type a name the icon theme lacks and press Tab",
         [&](BarController&) { return typeIconName(unknownName); },
         [&](BarController& bar) {
             // The note is awaited first, because it is the sign that the unknown name was looked
             // up and rejected. Reading the item before that would prove nothing: it could still
             // be showing the icon from the step before.
             auto* note = customizeIconNote();
             if (note == nullptr || !note->isVisible()) {
                 return false;
             }
             noteForUnknownName = true;
             // The item keeps its own icon: no empty slot, no generic icon.
             pictureForUnknownName = showsColour(bar, test_support::probeColor);
             return true;
         }},
        // The chooser of the theme's icons: searched, and its row taken with Return.
        {"open the icon chooser",
         [](BarController&) {
             auto* window = customizeWindowShown();
             return clickWidget(
                 window ? window->findChild<QPushButton*>(QStringLiteral("customize.chooseIcon"))
                        : nullptr);
         },
         [&](BarController&) {
             // The chooser has to be the active window, not merely exist: the next step types
             // without clicking anywhere, and the X server sends those keys to the window that
             // holds the focus.
             auto* chooser = QApplication::activeWindow();
             if (chooser == nullptr ||
                 chooser->objectName() != QLatin1String("customize.iconChooser")) {
                 return false;
             }
             // The theme's names are read off the main thread: the search goes over them once
             // they are listed.
             auto* list = chooser->findChild<QAbstractItemView*>(
                 QStringLiteral("customize.iconChooser.list"));
             if (list == nullptr || list->model() == nullptr || list->model()->rowCount() == 0) {
                 return false;
             }
             chooserFrame = describeFrame(chooser);
             chooserFits = fitsTheWorkArea(chooser);
             return true;
         }},
        {"search the chooser for the theme's icon and take it with Return",
         [&](BarController&) {
             xdotool({"type", "--delay", "20", themeName});
             xdotool({"key", "Return"});
             return true;
         },
         [&](BarController& bar) {
             // Four things together show that the row was taken: the name stands in the field, the
             // note exists, it is hidden, and the bar has drawn the theme's colour. The field
             // alone would change before the bar does.
             auto* field = customizeIconField();
             auto* note = customizeIconNote();
             return field && field->text().toStdString() == themeName && note &&
                    !note->isVisible() && showsColour(bar, themeColour);
         }},
        // Pressing Close ends the icon field's editing first: the note under it goes, and the
        // button must stay under the pointer for the click to land.
        {"type a name, then the theme's icon name, and press Close without leaving the field",
         [&](BarController&) {
             // The whole sequence is one action, so focus is still in the icon field when Close is
             // pressed. Splitting it at the last click would let the check run in between and lose
             // the case this step is about: editing ended by the press itself.
             auto* window = customizeWindowShown();
             auto* name =
                 window ? window->findChild<QLineEdit*>(QStringLiteral("customize.name")) : nullptr;
             if (!clickWidget(name)) {
                 return false;
             }
             xdotool({"type", "--delay", "20", "Renamed"});
             if (!clickWidget(customizeIconField())) {
                 return false;
             }
             xdotool({"key", "ctrl+a"});
             xdotool({"type", "--delay", "20", themeName});
             return clickWidget(window->findChild<QPushButton*>(QStringLiteral("customize.close")));
         },
         [](BarController&) { return customizeWindowShown() == nullptr; }},
        {"see the name and the theme's icon on the item", [](BarController&) { return true; },
         [&](BarController& bar) {
             // Read after the window has closed, so the values can no longer be a mere preview of
             // open fields. Both edits are asked for, the name that was left by clicking elsewhere
             // and the icon name that was left by Close.
             return probeItemLabel(bar) == "Renamed" && showsColour(bar, themeColour);
         }},
    };
    const auto stopped = runSettingsScript(std::move(script));
    EXPECT_EQ(stopped, "");
    EXPECT_TRUE(noteForUnknownName) << "the window says nothing of a name the theme lacks";
    EXPECT_TRUE(pictureForUnknownName) << "a name the theme lacks took the item's own icon";
    EXPECT_FALSE(noteForThemeName);
    EXPECT_TRUE(customizeFits) << "Customize Item " << customizeFrame;
    EXPECT_TRUE(chooserFits) << "the icon chooser " << chooserFrame;

    // Started again, the bar shows the icon and the name the item was given.
    const auto again = runSettingsScript(
        {{"wait for the probe's item with the theme's icon and its name",
          [](BarController&) { return true; },
          [&](BarController& bar) {
              // The store and the probe are the same as before, but no window was opened and
              // nothing typed in this run. Icon and name can therefore come only from what the
              // first run stored.
              return showsColour(bar, themeColour) && probeItemLabel(bar) == "Renamed";
          }}});
    EXPECT_EQ(again, "");
}

// ---- The media chooser ----

// The file list of the open panel up now, as its view shows it.
std::vector<std::string> filesListedIn(QFileDialog& dialog) {
    // Reads the rows through the view's own model and root index, so the result is what the
    // dialog's filter and current folder leave visible, not what lies on the disk. This works on
    // Qt's own dialog, whose two file views carry the object names tested below; the hidden one of
    // the two is skipped.
    std::vector<std::string> names;
    for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
        const bool files = view->objectName() == QLatin1String("listView") ||
                           view->objectName() == QLatin1String("treeView");
        if (!files || !view->isVisible() || view->model() == nullptr) {
            continue;
        }
        // The model holds a whole tree of folders. Counting the rows under the view's root index
        // keeps the listing to the folder on show, and column 0 is the name.
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            names.push_back(view->model()->index(row, 0, root).data().toString().toStdString());
        }
    }
    return names;
}

// The sample file is checked before the bar starts, so a build that did not put the samples in
// place fails here with its reason and not later as an empty file list.
TEST(ProgramSettingsX11, TheMediaChooserOpensOnTheSamplesAndItsFilterListsTheShader) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const auto samples = BundledSamples::folder();
    ASSERT_TRUE(samples && std::filesystem::exists(*samples / "wave.frag"))
        << "the build puts the shipped samples beside this program";
    const test_support::ScratchStore stored("settings-media");

    std::vector<std::string> listed;
    std::string folderShown;
    bool titleFits = false;
    std::string summaryAfter;
    auto script = std::vector<Step>{waitForTheBar()};
    for (auto& step : openSettingsOn("Background")) {
        script.push_back(std::move(step));
    }
    script.push_back({"open the Background pop-up",
                      [](BarController&) {
                          auto* pane = settingsPane();
                          // The first combo box of the page is the background picker. QList::value
                          // returns a null pointer for an empty list, so a page still being built
                          // leads to another try and not to an access out of range.
                          auto* picker = pane ? pane->findChildren<QComboBox*>().value(0) : nullptr;
                          return clickWidget(picker);
                      },
                      [](BarController&) { return QApplication::activePopupWidget() != nullptr; }});
    script.push_back(
        {"choose Your Own Media",
         [](BarController&) {
             auto* pane = settingsPane();
             auto* picker = pane ? pane->findChildren<QComboBox*>().value(0) : nullptr;
             // findText gives -1 when there is no such entry. The list must also be visible,
             // because the row's rectangle is turned into a screen position right below, and a
             // closed list would have none worth clicking.
             const int index = picker ? picker->findText(QStringLiteral("Your Own Media")) : -1;
             if (index < 0 || !picker->view()->isVisible()) {
                 return false;
             }
             auto* view = picker->view();
             clickAtScreen(view->viewport()->mapToGlobal(
                 view->visualRect(view->model()->index(index, 0)).center()));
             return true;
         },
         [](BarController&) {
             return paneWidgetTexted<QPushButton>(QStringLiteral("Choose\u2026")) != nullptr;
         }});
    // Where the user scrolled the page to before the pick.
    int offsetBefore = -1;
    script.push_back({"press Choose…",
                      [&](BarController&) {
                          auto* button =
                              paneWidgetTexted<QPushButton>(QStringLiteral("Choose\u2026"));
                          // While the button is being wheeled into view the action keeps returning
                          // false. The offset below is therefore taken on the turn that presses
                          // the button, when the page rests where the user would have left it.
                          if (!wheelPaneUntilShown(button)) {
                              return false;
                          }
                          offsetBefore = settingsPane()->verticalScrollBar()->value();
                          return clickWidget(button);
                      },
                      [&](BarController&) {
                          auto* dialog = qobject_cast<QFileDialog*>(modalNamed("open-panel"));
                          if (dialog == nullptr) {
                              return false;
                          }
                          // Qt fills the file list in the background, so the first readings can be
                          // empty or partial. The list is read afresh on each turn until the
                          // shader is in it; on a timeout the last reading stays.
                          listed = filesListedIn(*dialog);
                          folderShown = dialog->directory().absolutePath().toStdString();
                          const QFontMetrics metrics(QApplication::font());
                          // The title counts as whole when its text is narrower than the window's
                          // frame less 120 pixels. In a frame 700 wide, a title of 579 fits and
                          // one of 580 does not. The width is measured in the application's font.
                          titleFits = metrics.horizontalAdvance(dialog->windowTitle()) <
                                      dialog->frameGeometry().width() - 120;
                          return std::ranges::find(listed, "wave.frag") != listed.end();
                      }});
    script.push_back(
        {"choose the wave shader",
         [](BarController&) {
             auto* dialog = qobject_cast<QFileDialog*>(modalNamed("open-panel"));
             // This is the object name Qt gives the name field of its own file dialog. A bare file
             // name is enough here because the dialog already stands in the samples folder, which
             // the expectations confirm.
             auto* field =
                 dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
             if (!clickWidget(field)) {
                 return false;
             }
             xdotool({"type", "--delay", "20", "wave.frag"});
             xdotool({"key", "Return"});
             return true;
         },
         [&](BarController&) {
             // The panel has to be gone first. After that the labels are searched, and the last
             // visible one that starts with these words is kept; the check holds as soon as one
             // was found.
             if (QApplication::activeModalWidget() != nullptr) {
                 return false;
             }
             auto* pane = settingsPane();
             // The chooser's summary beside its button names what the bar now wears.
             for (auto* label : pane ? pane->findChildren<QLabel*>() : QList<QLabel*>{}) {
                 if (label->isVisible() && label->text().startsWith(QStringLiteral("Your "))) {
                     summaryAfter = label->text().toStdString();
                 }
             }
             return summaryAfter.rfind("Your ", 0) == 0;
         }});
    // Once the page settles, the summary shows every line it wraps to.
    auto settledSince = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
    bool summaryWhole = false;
    bool chooseShown = false;
    // A scroll bar's value cannot be -1 here, so the first turn counts as a change and sets the
    // time stamp. The later turns rely on that when they read the stamp.
    int paneOffset = -1;
    script.push_back(
        {"see the page where it was once it settles", [](BarController&) { return true; },
         [&, settledSince](BarController&) {
             // Looked up again on each turn, since taking the file rebuilds the page and the
             // earlier widgets may be gone. If one of the three is missing the turn is skipped,
             // which leaves the time stamp as it was.
             auto* pane = settingsPane();
             auto* button = paneWidgetTexted<QPushButton>(QStringLiteral("Choose\u2026"));
             auto* summary =
                 pane ? pane->findChild<QLabel*>(QStringLiteral("settings.media.summary"))
                      : nullptr;
             if (pane == nullptr || button == nullptr || summary == nullptr) {
                 return false;
             }
             const int offset = pane->verticalScrollBar()->value();
             // Each new offset starts the clock again. The step ends only after the same offset
             // has been read for more than 1500 ms, so a page that first jumps to the top and is
             // then put back is judged by where it comes to rest.
             if (offset != paneOffset) {
                 paneOffset = offset;
                 *settledSince = std::chrono::steady_clock::now();
                 return false;
             }
             // The label is whole when it is at least as tall as its text needs at its present
             // width. If the text wraps to two lines and needs 32 pixels, a label 16 tall shows
             // half of it and fails.
             summaryWhole = summary->height() >= summary->heightForWidth(summary->width());
             summaryAfter = summary->text().toStdString();
             chooseShown = wholeInPane(button);
             return std::chrono::steady_clock::now() - **settledSince > 1500ms;
         }});
    const auto stopped = runSettingsScript(std::move(script));

    EXPECT_EQ(stopped, "");
    EXPECT_TRUE(summaryWhole) << "the summary is cut: " << summaryAfter;
    // The page reopens where the user had it, Choose… in view.
    EXPECT_EQ(paneOffset, offsetBefore);
    EXPECT_TRUE(chooseShown) << "Choose\u2026 is out of view after the pick";
    // Compared with the folder found at the start of the test, this shows that the panel opened on
    // the samples by itself: no step changes the folder.
    EXPECT_EQ(folderShown, samples->string());
    EXPECT_NE(std::ranges::find(listed, "wave.frag"), listed.end())
        << "the chooser's filter hides the shader";
    EXPECT_TRUE(titleFits) << "the chooser's title is cut in its title bar";
    // It names the shader the bar wears, not a page.
    EXPECT_EQ(summaryAfter, "Your shader, drawn at the bar's own size.");
}

// ---- Saving and loading a settings file ----

// Presses the button of that title in the modal up now.
bool pressModalButton(const QString& title) {
    // Works on the innermost modal alone, so with a panel over an alert it is the panel's buttons
    // that are searched. The text has to match exactly, and a button that is not visible is passed
    // over.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        return false;
    }
    for (auto* button : modal->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text() == title) {
            return clickWidget(button);
        }
    }
    return false;
}

// Types a path into a file panel's name field and presses Return.
bool typeIntoFilePanel(const char* panelName, const std::string& path) {
    auto* panel = modalNamed(panelName);
    auto* field = panel ? panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!clickWidget(field)) {
        return false;
    }
    // A save panel may propose a name of its own, so the field is emptied by selecting its
    // contents. The callers type a full path, which holds whatever folder the panel happens to
    // show.
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "--delay", "10", path});
    xdotool({"key", "Return"});
    return true;
}

// The widest and the narrowest of the review's lines, and whether each wrapping line has the
// height its words need at its width.
struct ReviewLines {
    // Widths and heights are in pixels. The two readings of a test, before and after the alert is
    // enlarged, are compared field by field to show that lines and list follow the window.
    int widest = 0;
    int narrowest = 0;
    bool wholeLines = false;
    int listHeight = 0;
};

std::optional<ReviewLines> reviewLines() {
    // The lookup goes down by name from the alert to the review and on to its scroll area. An
    // alert without a review, such as the one that reports a finished save, ends it early with
    // nullopt.
    auto* alert = modalNamed(QtPresetPanels::alertName);
    auto* review =
        alert ? alert->findChild<QWidget*>(QStringLiteral("sharedConfig.importReview")) : nullptr;
    auto* list =
        review ? review->findChild<QScrollArea*>(QStringLiteral("sharedConfig.importReview.scroll"))
               : nullptr;
    if (list == nullptr || !list->isVisible()) {
        return std::nullopt;
    }
    ReviewLines lines;
    // A start far above the width of a label on this screen, so the first visible label replaces
    // it: of labels 560 and 540 wide, 540 remains. If no label is visible it stays at 1048576
    // while the widest stays at 0.
    lines.narrowest = 1 << 20;
    lines.wholeLines = true;
    lines.listHeight = list->height();
    for (auto* label : list->widget()->findChildren<QLabel*>()) {
        if (!label->isVisible()) {
            continue;
        }
        lines.widest = std::max(lines.widest, label->width());
        lines.narrowest = std::min(lines.narrowest, label->width());
        // Only wrapping labels are tested, as just those change their height with their width. One
        // label that is too short makes the whole reading false.
        if (label->wordWrap() && label->height() < label->heightForWidth(label->width())) {
            lines.wholeLines = false;
        }
    }
    return lines;
}

// Two steps and not one: the first wheels the button into view and waits until it is whole there,
// the second clicks it. The title and the callback are copied into the lambdas, because the steps
// run long after this function has returned; what the callback itself refers to must still be
// alive then.
std::vector<Step> pressPaneButton(const QString& title, std::function<bool()> done) {
    return {{"show " + title.toStdString() + " on the General page",
             [title](BarController&) {
                 auto* button = paneWidgetTexted<QPushButton>(title);
                 return button != nullptr && wheelPaneUntilShown(button);
             },
             [title](BarController&) { return wholeInPane(paneWidgetTexted<QPushButton>(title)); }},
            {"press " + title.toStdString(),
             [title](BarController&) { return clickWidget(paneWidgetTexted<QPushButton>(title)); },
             [done](BarController&) { return done(); }}};
}

// One file goes through the whole test: saved, loaded, its review enlarged and cancelled, then cut
// short and loaded again. The steps depend on each other in that order, and the alerts in between
// have to be answered, since the next page button cannot be pressed while a modal is up.
TEST(ProgramSettingsX11, TheSavePanelAndTheReviewOfALoadedFileFitTheScreenAndTheReviewReflows) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-share");
    const auto saved = std::filesystem::temp_directory_path() /
                       ("vorlane-settings-share-" + std::to_string(::getpid()) + ".vorlaneshare");
    // A file left by an earlier run under the same process number would meet the save step's wait
    // for the file to exist and could make the panel ask about replacing it. It is removed before
    // the bar starts.
    std::filesystem::remove(saved);

    std::string settingsFrame;
    bool settingsFits = false;
    std::string saveFrame;
    bool saveFits = false;
    std::string saveFolder;
    // The user's documents folder where there is one, else home.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/";
    // Worked out here by the same rule the panel is expected to follow, so the test gives the
    // right answer on a machine with a Documents folder and on one without.
    const std::string userFolder =
        std::filesystem::is_directory(home + "/Documents") ? home + "/Documents" : home;
    std::string reviewFrame;
    bool reviewFits = false;
    std::optional<ReviewLines> opened;
    std::optional<ReviewLines> enlarged;
    auto script = std::vector<Step>{waitForTheBar()};
    for (auto& step : openSettingsOn("General")) {
        script.push_back(std::move(step));
    }
    const auto add = [&script](std::vector<Step> steps) {
        for (auto& step : steps) {
            script.push_back(std::move(step));
        }
    };
    // The panel must also be the active window, because the next step sends keys to it. The
    // settings window is measured in the same turn, with the panel up, and a null from the lookup
    // leads to another turn.
    add(pressPaneButton(QStringLiteral("Save\u2026"), [&] {
        auto* panel = modalNamed(QtPresetPanels::savePanelName);
        if (panel == nullptr || !panel->isActiveWindow()) {
            return false;
        }
        settingsFrame = describeFrame(settingsWindowShown());
        settingsFits = fitsTheWorkArea(settingsWindowShown());
        saveFrame = describeFrame(panel);
        saveFits = fitsTheWorkArea(panel);
        if (auto* files = qobject_cast<QFileDialog*>(panel)) {
            saveFolder = files->directory().absolutePath().toStdString();
        }
        return true;
    }));
    add({{"save the file",
          [&](BarController&) { return typeIntoFilePanel(QtPresetPanels::savePanelName, saved); },
          [&](BarController&) {
              // The file alone could be there before the program has reported it. The alert has
              // another object name than the save panel, so finding it also shows that the panel
              // is no longer the innermost modal.
              return std::filesystem::exists(saved) && modalNamed(QtPresetPanels::alertName);
          }},
         {"answer the saved alert", [](BarController&) { return pressModalButton("OK"); },
          [](BarController&) { return QApplication::activeModalWidget() == nullptr; }}});
    add(pressPaneButton(QStringLiteral("Load\u2026"),
                        [] { return modalNamed(QtPresetPanels::openPanelName) != nullptr; }));
    add({{"open the saved file",
          [&](BarController&) { return typeIntoFilePanel(QtPresetPanels::openPanelName, saved); },
          [&](BarController&) {
              auto* alert = modalNamed(QtPresetPanels::alertName);
              // Read on each turn until the alert is active and the review's list is visible. The
              // value left here is the base the enlarged reading is measured against, so it must
              // come from before the resize.
              opened = reviewLines();
              if (alert == nullptr || !opened || !alert->isActiveWindow()) {
                  return false;
              }
              reviewFrame = describeFrame(alert);
              reviewFits = fitsTheWorkArea(alert);
              return true;
          }},
         {"make the review's alert larger",
          [](BarController&) {
              auto* alert = modalNamed(QtPresetPanels::alertName);
              if (alert == nullptr) {
                  return false;
              }
              // The size is asked for from outside through the window's X id, as a user's drag of
              // the frame would reach the program. 900 by 640 is larger than the alert as it opens
              // and still fits the 1280 by 720 screen.
              xdotool({"windowsize", std::to_string(alert->winId()), "900", "640"});
              return true;
          },
          [&](BarController&) {
              // The resize arrives some turns later. The step waits until both the list's height
              // and the widest line have grown; how much they must have grown is left to the
              // expectations, which ask for more than 100 and 200 pixels.
              enlarged = reviewLines();
              return enlarged && opened && enlarged->listHeight > opened->listHeight &&
                     enlarged->widest > opened->widest;
          }},
         {"cancel the load", [](BarController&) { return pressModalButton("Cancel"); },
          [](BarController&) {
              // The alert that says the load was stopped has the same object name as the one that
              // held the review. The missing review widget is what tells the two apart.
              auto* alert = modalNamed(QtPresetPanels::alertName);
              return alert != nullptr &&
                     alert->findChild<QWidget*>(QStringLiteral("sharedConfig.importReview")) ==
                         nullptr;
          }},
         {"answer the stopped alert", [](BarController&) { return pressModalButton("OK"); },
          [](BarController&) { return QApplication::activeModalWidget() == nullptr; }}});
    // The same file cut short, as a download that stopped leaves it.
    std::string refusal;
    add(pressPaneButton(QStringLiteral("Load\u2026"), [&] {
        if (modalNamed(QtPresetPanels::openPanelName) == nullptr) {
            return false;
        }
        // The file is cut only when the open panel is up for the second time, so the first load
        // has read it whole. The callback returns true right after, which ends the step with the
        // file at 500 bytes for the next one to open.
        std::filesystem::resize_file(saved, 500);
        return true;
    }));
    add({{"open the cut file",
          [&](BarController&) { return typeIntoFilePanel(QtPresetPanels::openPanelName, saved); },
          [&](BarController&) {
              auto* alert = modalNamed(QtPresetPanels::alertName);
              if (alert == nullptr) {
                  return false;
              }
              for (auto* label : alert->findChildren<QLabel*>()) {
                  // The alert has several labels. The explanation is picked out by how it begins,
                  // and a visible label that starts otherwise, such as a title, is not mistaken
                  // for it.
                  if (label->isVisible() && label->text().startsWith(QStringLiteral("The file"))) {
                      refusal = label->text().toStdString();
                  }
              }
              return !refusal.empty();
          }},
         {"answer the refusal", [](BarController&) { return pressModalButton("OK"); },
          [](BarController&) { return QApplication::activeModalWidget() == nullptr; }}});
    const auto stopped = runSettingsScript(std::move(script));
    // Done before the expectations, so the file goes whether the script ran through or stopped,
    // and also when the assertion further down ends the test early.
    std::filesystem::remove(saved);

    EXPECT_EQ(stopped, "");
    EXPECT_TRUE(settingsFits) << settingsFrame;
    EXPECT_TRUE(saveFits) << "the save panel " << saveFrame;
    EXPECT_EQ(std::filesystem::path(saveFolder), std::filesystem::canonical(userFolder))
        << "the save panel opens in the user's folder";
    EXPECT_TRUE(reviewFits) << "the review " << reviewFrame;
    ASSERT_TRUE(opened && enlarged);
    // Opened, the lines take the review's width (no narrow column) and show all their words.
    EXPECT_GE(opened->narrowest, SharedConfigImportReviewView::lineWidth - 40);
    EXPECT_TRUE(opened->wholeLines);
    EXPECT_GT(enlarged->widest, opened->widest + 200) << "the lines do not follow the alert";
    EXPECT_GT(enlarged->listHeight, opened->listHeight + 100) << "the list does not follow";
    EXPECT_TRUE(enlarged->wholeLines);
    // A file cut short is named damaged, not one a newer version might open.
    EXPECT_NE(refusal.find("damaged"), std::string::npos) << refusal;
    EXPECT_EQ(refusal.find("version"), std::string::npos) << refusal;
}

// ---- Regions, and the search ----

std::shared_ptr<SettingsSidebarController> settingsController() {
    // Goes through the running program's delegate, so it gives null before the bar is up and may
    // hold an empty pointer before the settings window was opened. The callers test for both by
    // testing the pointer.
    auto* delegate = test_support::scriptedDelegate();
    return delegate ? delegate->settingsWindow() : nullptr;
}

// Reads the value through the settings window's own actions, the path the page itself uses, and
// not from the file. It needs the window: without it, or without its actions, the result is
// nullopt, so the readings that are compared have to be taken while the window is open.
std::optional<std::string> storedSetting(const std::string& owner, const std::string& key) {
    const auto window = settingsController();
    if (!window || !window->actions()) {
        return std::nullopt;
    }
    return SettingValues::over(*window->actions()).read(owner, key);
}

// The owner id under which the regions' order is kept. It is used both to find the list's control
// on the page and to read the stored order, so the two are about the same extension.
constexpr const char* flexLayoutOwner = "app.vorlane.layout.flex";

// The detail view keeps its controls under the pair of owner and row key, which finds the list
// without knowing its place in the page. The entry changes when the page is rebuilt, hence the
// lookup on each call.
SettingsListView* regionsList() {
    const auto window = settingsController();
    if (!window) {
        return nullptr;
    }
    const auto& controls = window->detail().controlsByRowLabel();
    const auto found = controls.find({flexLayoutOwner, "sectionOverview"});
    return found == controls.end() ? nullptr : SettingsListView::of(found->second);
}

// The ids come in the order the list shows them, which is what the drag changes. A list that is
// not there gives an empty vector, the same as a list without rows, so the drop step checks for
// emptiness before it compares ends.
std::vector<std::string> regionIDs() {
    std::vector<std::string> ids;
    if (auto* list = regionsList()) {
        for (const auto& row : list->rows()) {
            ids.push_back(row.id);
        }
    }
    return ids;
}

// The step buttons sit in the header and not in the pane, so the search starts from the window.
// The tests pass the back button's name for undo and the forward button's for redo.
QAbstractButton* stepButton(const char* name) {
    auto* window = settingsWindowShown();
    return window ? window->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
}

// Whether the header's step button is there to press and names that step ("Undo Bar regions").
bool stepButtonOffers(const char* name, const QString& offer) {
    // The comma ends the step's name within the accessible name. Without it, an offer for "Undo
    // Bar regions" would also be met by a step whose longer name merely begins that way.
    auto* button = stepButton(name);
    return button != nullptr && button->isEnabled() &&
           button->accessibleName().startsWith(offer + QLatin1Char(','));
}

// The pointer goes down in one step, moves over eight more and is let go in the last. However many
// moves the program saw in between, a single press on undo has to bring back both the list's order
// and the stored value.
TEST(ProgramSettingsX11, ADragOnTheRegionsPageIsOneStepTheHeaderTakesBackAlone) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-regions");

    std::vector<std::string> shipped;
    std::optional<std::string> orderBefore;
    std::vector<std::string> dragged;
    std::optional<std::string> orderDragged;
    QPoint from;
    QPoint to;
    std::string backOffer;
    auto script = std::vector<Step>{waitForTheBar()};
    for (auto& step : openSettingsOn("Regions")) {
        script.push_back(std::move(step));
    }
    script.push_back({"press on the last region's row",
                      [&](BarController&) {
                          auto* list = regionsList();
                          const auto count = list ? list->rows().size() : 0;
                          // More than one row is needed, or there is nothing to drag past; the
                          // count also guards the index, which would be -1 for an empty list. Null
                          // for either end means trying again.
                          QWidget* last = count > 1 ? list->cellView(int(count) - 1) : nullptr;
                          QWidget* first = count > 1 ? list->cellView(0) : nullptr;
                          if (last == nullptr || first == nullptr || !wholeInPane(last)) {
                              return false;
                          }
                          // The order and the stored value are taken before the button goes down,
                          // on the same turn. From the mouse press on, the list may already
                          // rearrange itself.
                          shipped = regionIDs();
                          orderBefore = storedSetting(flexLayoutOwner, "sectionOrder");
                          from = last->mapToGlobal(last->rect().center());
                          // The drop point lies 2 pixels under the first row's top edge, well
                          // inside its upper half, so the row is put above the first and not after
                          // it.
                          to = first->mapToGlobal(QPoint(first->width() / 2, 2));
                          test_support::pointer({"mousemove", std::to_string(from.x()),
                                                 std::to_string(from.y()), "mousedown", "1"});
                          return true;
                      },
                      [](BarController&) { return true; }});
    // The drag moves in steps, each seen by the program before the next.
    for (int step = 1; step <= 8; ++step) {
        // With from at y 400 and to at y 120, step 1 goes to 365 and step 8 exactly to 120. The
        // number is captured by value because the loop moves on; the two points are captured by
        // reference because they are filled in only when the first step runs.
        script.push_back({"drag it up, step " + std::to_string(step),
                          [&, step](BarController&) {
                              const QPoint at = from + (to - from) * step / 8;
                              test_support::pointer(
                                  {"mousemove", std::to_string(at.x()), std::to_string(at.y())});
                              return true;
                          },
                          [](BarController&) { return true; }});
    }
    script.push_back({"drop it on top",
                      [](BarController&) {
                          test_support::pointer({"mouseup", "1"});
                          return true;
                      },
                      [&](BarController&) {
                          // With regions A, B, C the drop is expected to give C, A, B, so the old
                          // last id is now in front. The stored order must differ too: the list
                          // alone could show a change that was not written.
                          dragged = regionIDs();
                          orderDragged = storedSetting(flexLayoutOwner, "sectionOrder");
                          return !shipped.empty() && !dragged.empty() &&
                                 dragged.front() == shipped.back() && orderDragged != orderBefore;
                      }});
    script.push_back(
        {"see the header offer the drag as its undo", [](BarController&) { return true; },
         [&](BarController&) {
             auto* back = stepButton("settings.step.back");
             // Kept apart from the check so that a failure message can say what the button offered
             // instead, even when it was nothing.
             backOffer = back ? back->accessibleName().toStdString() : "";
             return stepButtonOffers("settings.step.back", QStringLiteral("Undo Bar regions"));
         }});
    script.push_back({"undo in the header",
                      [](BarController&) { return clickWidget(stepButton("settings.step.back")); },
                      [&](BarController&) {
                          // Undo is complete when the list, the stored value and the offer of a
                          // redo all agree. If each of the eight moves had been recorded
                          // separately, one press would leave the list somewhere in between.
                          return regionIDs() == shipped &&
                                 storedSetting(flexLayoutOwner, "sectionOrder") == orderBefore &&
                                 stepButtonOffers("settings.step.forward",
                                                  QStringLiteral("Redo Bar regions"));
                      }});
    script.push_back(
        {"redo in the header",
         [](BarController&) { return clickWidget(stepButton("settings.step.forward")); },
         [&](BarController&) {
             // Compared with the state read after the drop and not with a computed order, so redo
             // has to restore exactly what the drag had made.
             return regionIDs() == dragged &&
                    storedSetting(flexLayoutOwner, "sectionOrder") == orderDragged;
         }});
    const auto stopped = runSettingsScript(std::move(script));
    EXPECT_EQ(stopped, "") << "the undo button offered \"" << backOffer << "\"; the regions were "
                           << ::testing::PrintToString(shipped) << ", then "
                           << ::testing::PrintToString(dragged);
}

// Takes the one line edit inside the sidebar. Searching the whole window could pick up a field on
// the page instead.
QLineEdit* sidebarSearchField() {
    auto* window = settingsWindowShown();
    auto* sidebar =
        window ? window->findChild<QWidget*>(QStringLiteral("settings.sidebar")) : nullptr;
    return sidebar ? sidebar->findChild<QLineEdit*>() : nullptr;
}

// The paths the search results show, top to bottom.
std::vector<std::string> shownSearchPaths() {
    // Result rows that are hidden are left out, so paths from an earlier search do not count.
    // Without a window the list is empty, which the waiting step treats as no result yet.
    std::vector<std::string> paths;
    auto* window = settingsWindowShown();
    for (auto* label :
         window ? window->findChildren<QLabel*>(QStringLiteral("pathLabel")) : QList<QLabel*>{}) {
        if (label->isVisible()) {
            paths.push_back(label->text().toStdString());
        }
    }
    return paths;
}

// ---- Extensions ----

// The Extensions list's row titled `title`: its tag texts, and its menu button.
struct ExtensionsListRow {
    // The tags are copied as text and stay valid, but the button is a pointer into the page. It is
    // good only until the page is rebuilt, so it is to be fetched again right before a click.
    std::vector<std::string> tags;
    QWidget* menuButton = nullptr;
};

std::optional<ExtensionsListRow> extensionsListRow(const std::string& title) {
    auto* pane = settingsPane();
    if (pane == nullptr) {
        return std::nullopt;
    }
    for (auto* name : pane->findChildren<QLabel*>(QStringLiteral("settings.list.title"))) {
        if (name->text().toStdString() != title || !name->isVisible()) {
            continue;
        }
        QWidget* cell = name->parentWidget();
        // Climbs from the title label to the nearest ancestor that also holds a menu button, which
        // is the row's cell; tags and button are then read from that cell alone. It counts on each
        // row having its own button, because a higher ancestor would also contain other rows.
        while (cell != nullptr &&
               cell->findChild<QWidget*>(QStringLiteral("settings.list.menu")) == nullptr) {
            cell = cell->parentWidget();
        }
        if (cell == nullptr) {
            return std::nullopt;
        }
        ExtensionsListRow row;
        for (auto* tag : cell->findChildren<QLabel*>(QStringLiteral("settings.list.chip.text"))) {
            if (tag->isVisible()) {
                row.tags.push_back(tag->text().toStdString());
            }
        }
        row.menuButton = cell->findChild<QWidget*>(QStringLiteral("settings.list.menu"));
        return row;
    }
    return std::nullopt;
}

// A row that was not found has no tags, so an empty optional gives false and can be passed in as
// it is. The text has to match the whole tag.
bool hasTagText(const std::optional<ExtensionsListRow>& row, const std::string& text) {
    return row && std::ranges::find(row->tags, text) != row->tags.end();
}

// The runner processes of this program running now: those started from the runner program.
std::vector<int> runningRunners() {
    std::vector<int> pids;
    // Matches by the file a process runs and not by its name, so it counts whatever process runs
    // this runner, no matter who started it. The build's path has to be spelled as the kernel's
    // link shows it.
    const auto runner = std::filesystem::path(VORLANE_RUNNER_PROGRAM);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Besides the processes, /proc holds entries such as "meminfo". Only names made of digits
        // alone are process numbers, and just those may go to stoi below.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::error_code unreadable;
        // A process can end between the listing and this read, and the link of another user's
        // process may not be readable. The overload with an error code turns both into a skipped
        // entry where the other one would throw.
        const auto program = std::filesystem::read_symlink(entry.path() / "exe", unreadable);
        if (!unreadable && program == runner) {
            pids.push_back(std::stoi(name));
        }
    }
    return pids;
}

// The library goes through three states, and the test catches each: listed but waiting for
// consent, consented to, refused. It is loaded by a runner process and not by the bar, so the
// bar's panel and the runners left over are both looked at in the end.
TEST(ProgramSettingsX11, ASharedLibraryThatIsNoExtensionIsListedAndRefusedOnceConsentedTo) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-extensions");
    // Where the user puts extensions: the data folder's Extensions, under a name of its own for
    // each run (consent is kept in the user's defaults under it). The library is copied there
    // while the bar runs and its Extensions page is open, as a user installs one.
    const std::string stem = "plain-library-" + std::to_string(::getpid());
    const auto folder = platform::supportDirectory() / "Extensions";
    std::filesystem::create_directories(folder);
    const auto image = folder / (stem + ".so");
    // Makes sure that the row appears because of the copy made during the run. A file left from
    // before would be listed as soon as the page opens.
    std::filesystem::remove(image);
    // This is static state that outlasts the test, so it is taken back after the script; tests
    // that follow in the same process would otherwise still use this runner.
    RunnerProgram::setTestOverridePath(std::filesystem::path(VORLANE_RUNNER_PROGRAM));

    std::optional<ExtensionsListRow> waiting;
    std::optional<ExtensionsListRow> refused;
    bool barShown = false;
    std::vector<int> runnersLeft;
    auto script = std::vector<Step>{waitForTheBar()};
    for (auto& step : openSettingsOn("Extensions")) {
        script.push_back(std::move(step));
    }
    script.push_back({"copy the library into the extensions folder",
                      [&](BarController&) {
                          std::error_code error;
                          std::filesystem::copy_file(
                              VORLANE_NOT_AN_EXTENSION_IMAGE, image,
                              std::filesystem::copy_options::overwrite_existing, error);
                          return !error;
                      },
                      [&](BarController&) {
                          // Polled because the page has to notice the new file by itself: the step
                          // does nothing but copy it into the folder, and no step reloads the
                          // page.
                          waiting = extensionsListRow(stem);
                          return waiting.has_value();
                      }});
    // The search finds the library by a part of its name, as the Extensions page lists it.
    std::vector<std::string> searchPaths;
    script.push_back({"search for a part of the library's name",
                      [&](BarController&) {
                          if (!clickWidget(sidebarSearchField())) {
                              return false;
                          }
                          // Six characters are cut from the front: "plain-library-123" is searched
                          // for as "library-123". The hit therefore shows that the middle of a
                          // name is found and not just its beginning.
                          xdotool({"type", "--delay", "20", stem.substr(6)});
                          return true;
                      },
                      [&](BarController&) {
                          searchPaths = shownSearchPaths();
                          return std::ranges::any_of(searchPaths, [](const std::string& path) {
                              return path.starts_with("Extensions");
                          });
                      }});
    script.push_back({"end the search",
                      [](BarController&) {
                          auto* field = sidebarSearchField();
                          if (!clickWidget(field)) {
                              return false;
                          }
                          // Emptying the field is what ends the search. The step then waits for
                          // the Extensions page to be back, as the next one needs its list and not
                          // the results.
                          xdotool({"key", "ctrl+a", "BackSpace"});
                          return true;
                      },
                      [](BarController&) { return settingsPageIs("Extensions"); }});
    script.push_back({"open the library's row menu",
                      [&](BarController&) {
                          // The row is fetched again because the search replaced the page and the
                          // button found earlier may no longer exist. This reading is also the one
                          // the tags are checked on after the script.
                          waiting = extensionsListRow(stem);
                          return waiting && clickWidget(waiting->menuButton);
                      },
                      [](BarController&) { return QApplication::activePopupWidget() != nullptr; }});
    script.push_back({"choose Review and Consent…",
                      [](BarController&) {
                          return pressMenuRowTitled(QStringLiteral("Review and Consent\u2026"));
                      },
                      [](BarController&) { return modalNamed("alert") != nullptr; }});
    script.push_back({"consent", [](BarController&) { return pressModalButton("Consent"); },
                      [&](BarController& bar) {
                          // Once the consent alert has gone, the row is read until it shows the
                          // failed load. Whether the panel is visible is read on the same turn, so
                          // a bar that went down with the library would show up here.
                          if (QApplication::activeModalWidget() != nullptr) {
                              return false;
                          }
                          refused = extensionsListRow(stem);
                          barShown = dynamic_cast<LivePanelSubstrate&>(
                                         *BarControllerTestAccess::substrate(bar))
                                         .substrate()
                                         ->panel()
                                         .isVisible();
                          return hasTagText(refused, "Failed to load");
                      }});
    // The runner that could not load the library has nothing left to do: it ends.
    script.push_back({"the runner that failed to load ends", [](BarController&) { return true; },
                      [&](BarController&) {
                          // Starting a runner and ending it both take time, so the list is read
                          // until it is empty. What remains at the time limit is kept for the
                          // message.
                          runnersLeft = runningRunners();
                          return runnersLeft.empty();
                      }});
    const auto stopped = runSettingsScript(std::move(script));
    // Stands before the expectations and is reached whether or not the script ran through, so
    // neither the override nor the copied library is left for a later test.
    RunnerProgram::setTestOverridePath(std::nullopt);
    std::filesystem::remove(image);

    EXPECT_EQ(stopped, "") << "the search showed " << ::testing::PrintToString(searchPaths);
    EXPECT_TRUE(waiting) << "the library copied in while the bar ran was never listed";
    EXPECT_TRUE(hasTagText(waiting, "Unsigned")) << "the library is not listed as unsigned";
    EXPECT_TRUE(hasTagText(waiting, "Awaiting consent"));
    EXPECT_TRUE(hasTagText(refused, "Failed to load")) << "the refusal is not shown in words";
    EXPECT_TRUE(barShown) << "the bar went down";
    EXPECT_TRUE(runnersLeft.empty()) << runnersLeft.size() << " runner processes still run";
}

// The toggle of the Extensions list's row titled `title`, scrolled into the list's view and the
// page's with the wheel as a user would; none while it is not wholly in view yet.
QCheckBox* extensionsListToggleInView(const std::string& title) {
    // Returns the toggle only when it can be clicked, and otherwise turns one notch at most and
    // returns null. There are two things to scroll: first the list until the toggle is within it,
    // then the page until the toggle is within the pane. The caller repeats the call until both
    // hold.
    auto* pane = settingsPane();
    if (pane == nullptr) {
        return nullptr;
    }
    for (auto* table :
         pane->findChildren<QAbstractItemView*>(QStringLiteral("settings.list.table"))) {
        for (auto* name : table->findChildren<QLabel*>(QStringLiteral("settings.list.title"))) {
            if (name->text().toStdString() != title) {
                continue;
            }
            QWidget* cell = name->parentWidget();
            // As for the menu button, the row's cell is the nearest ancestor of the title that
            // contains a toggle.
            while (cell != nullptr &&
                   cell->findChild<QCheckBox*>(QStringLiteral("settings.list.toggle")) == nullptr) {
                cell = cell->parentWidget();
            }
            auto* toggle = cell
                               ? cell->findChild<QCheckBox*>(QStringLiteral("settings.list.toggle"))
                               : nullptr;
            if (toggle == nullptr) {
                return nullptr;
            }
            // A row scrolled out of the list's own view is hidden: the wheel over the list (over
            // its part the page shows) brings it in.
            const QRect viewport = table->viewport()->rect();
            // Measured against the list's own viewport. A toggle that is visible to Qt can still
            // be cut by the list's edge, so being visible is not enough.
            const QRect shown(toggle->mapTo(table->viewport(), QPoint(0, 0)), toggle->size());
            if (!toggle->isVisible() || !viewport.contains(shown)) {
                const QRect paneView = pane->viewport()->rect();
                const QRect listInPane(table->viewport()->mapTo(pane->viewport(), QPoint(0, 0)),
                                       table->viewport()->size());
                // The pointer has to rest on a part of the list that is really on the screen. If
                // the list covers y 300 to 700 of a pane 500 tall, the shared part ends at the
                // pane's edge and its middle is near 400. With no shared part, the page is turned
                // towards the list first.
                const QRect over = listInPane.intersected(paneView);
                if (over.isEmpty()) {
                    wheelPaneUntilShown(table);
                    return nullptr;
                }
                const QPoint spot = pane->viewport()->mapToGlobal(over.center());
                // A row that is hidden has no useful position, so it is looked for downwards. One
                // that is merely cut is wheeled by the half it lies in: its top below the middle
                // means down, otherwise up.
                const bool below = !toggle->isVisible() || shown.top() > viewport.center().y();
                xdotool({"mousemove", std::to_string(spot.x()), std::to_string(spot.y()), "click",
                         below ? "5" : "4"});
                return nullptr;
            }
            // In the list's view: the page is turned until the row is in the pane's too.
            return wheelPaneUntilShown(toggle) ? toggle : nullptr;
        }
    }
    return nullptr;
}

// The bar's items that stand for the other desktops.
std::set<std::string> drawnDesktopItems(BarController& bar) {
    // The items are told by the start of their token, alone as in "space:2" or as a group. A set
    // makes the comparison independent of their order on the bar.
    std::set<std::string> items;
    for (const auto& view : test_support::drawnBy(bar).itemViews()) {
        const auto& token = view->identity().token;
        if (token.starts_with("space:") || token.starts_with("group:space:")) {
            items.insert(token);
        }
    }
    return items;
}

// Desktops turned off on the Extensions page takes the other desktops' items off the bar at
// once, and turned on again brings them back; the terminal's item stays throughout.
TEST(ProgramSettingsX11, TurningDesktopsOffOnTheExtensionsPageTakesTheirItemsOffTheBar) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    // The expected set names desktops 2, 3 and 4, those other than the current one. It holds only
    // with the first desktop in front, so the test makes sure of that before the bar starts.
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore stored("settings-desktops-toggle");
    ChildProcess terminal({"xterm", "-title", "Beside the desktops"});
    const std::set<std::string> desktops{"space:2", "space:3", "space:4"};
    std::set<std::string> shownWhileOff;
    std::set<std::string> shownWhileOn;
    // The terminal is the control item: it proves that an empty set of desktops comes from the
    // toggle and not from a bar that shows nothing at all.
    const auto terminalShown = [](BarController& bar) {
        return test_support::showsIcon(test_support::drawnBy(bar), test_support::terminalEntry);
    };
    auto script =
        std::vector<Step>{{"wait for the terminal and the other desktops on the bar",
                           [](BarController&) { return true; },
                           [&](BarController& bar) {
                               return terminalShown(bar) && drawnDesktopItems(bar) == desktops;
                           }}};
    for (auto& step : openSettingsOn("Extensions")) {
        script.push_back(std::move(step));
    }
    // Makes one step for either direction. The last set seen goes to the caller's variable through
    // a reference, for the failure message, so that variable must outlive the script; the
    // direction is copied.
    const auto toggleTo = [&](bool on, std::set<std::string>& shown) {
        return Step{
            std::string("turn Desktops ") + (on ? "on" : "off"),
            [on](BarController&) {
                auto* toggle = extensionsListToggleInView("Desktops");
                // A toggle that already stands as wanted is not clicked, since the click would
                // turn it the other way. The step then runs into its time limit, which shows that
                // the extension did not start in the state the test takes for granted.
                if (toggle == nullptr || toggle->isChecked() == on) {
                    return false;
                }
                return clickWidget(toggle);
            },
            [&shown, on, terminalShown, desktops](BarController& bar) {
                shown = drawnDesktopItems(bar);
                // Besides the right set, the views must have stopped moving, so that the picture
                // saved below shows the settled bar and not the middle of an animation.
                if (!terminalShown(bar) || shown != (on ? desktops : std::set<std::string>{}) ||
                    test_support::itemViewsMove(test_support::drawnBy(bar))) {
                    return false;
                }
                (void)test_support::panelScreenshot(
                    *dynamic_cast<LivePanelSubstrate&>(*BarControllerTestAccess::substrate(bar))
                         .substrate(),
                    VORLANE_TEST_ARTIFACTS,
                    std::string("desktops-") + (on ? "on" : "off") + ".png");
                return true;
            }};
    };
    script.push_back(toggleTo(false, shownWhileOff));
    script.push_back(toggleTo(true, shownWhileOn));
    EXPECT_EQ(runSettingsScript(std::move(script)), "")
        << "with Desktops off the bar showed " << ::testing::PrintToString(shownWhileOff)
        << ", on again " << ::testing::PrintToString(shownWhileOn);
}

// The Extensions list as the window shows it now: its height, how many rows it has and how
// many would fit its height, the summaries under the rows titled "App Starting", and whether
// the page scrolls.
struct ExtensionsListReading {
    int windowHeight = 0;
    int listHeight = 0;
    int allRowsHeight = 0;
    int rows = 0;
    std::vector<std::string> startingSummaries;
    bool pageScrolls = false;
    // Lets two readings be compared as a whole. The resize step uses that to find out when the
    // page has stopped changing, so a field added here becomes part of that test too.
    bool operator==(const ExtensionsListReading&) const = default;
};

std::optional<ExtensionsListReading> extensionsListReading() {
    auto* pane = settingsPane();
    auto* window = settingsWindowShown();
    if (pane == nullptr || window == nullptr) {
        return std::nullopt;
    }
    for (auto* table :
         pane->findChildren<QAbstractItemView*>(QStringLiteral("settings.list.table"))) {
        auto* list = SettingsListView::of(table->parentWidget());
        // The accessible name picks the extensions' list among the page's tables, and the list
        // object is found through the table's parent. A table that fails one of the three tests is
        // passed over.
        if (!table->isVisible() || list == nullptr ||
            table->accessibleName() != QLatin1String("Installed extensions")) {
            continue;
        }
        ExtensionsListReading reading;
        reading.windowHeight = window->height();
        reading.listHeight = table->height();
        reading.rows = static_cast<int>(list->rows().size());
        // The height the table would need to show its rows without scrolling. With 12 rows of 44
        // pixels, the content is 44 * 12 + 4 = 532, and frameHeight turns that into the height of
        // the frame around it.
        reading.allRowsHeight = list->frameHeight(list->resolvedRowHeight() * reading.rows + 4);
        for (int index = 0; index < reading.rows; ++index) {
            auto* cell = list->cellView(index);
            auto* title =
                cell ? cell->findChild<QLabel*>(QStringLiteral("settings.list.title")) : nullptr;
            auto* summary =
                cell ? cell->findChild<QLabel*>(QStringLiteral("settings.list.summary")) : nullptr;
            if (title != nullptr && title->text() == QLatin1String("App Starting")) {
                // A row gets its entry even when it has no summary or a hidden one, as an empty
                // string. The number of entries thus says how many such rows exist, and an empty
                // one says which of them explains nothing.
                reading.startingSummaries.push_back(
                    summary && !summary->isHidden() ? summary->text().toStdString() : "");
            }
        }
        // A maximum above 0 means that the page is longer than the pane. The test needs this to
        // judge a list that does not show all its rows in the taller window.
        reading.pageScrolls = pane->verticalScrollBar()->maximum() > 0;
        return reading;
    }
    return std::nullopt;
}

// Resizes the settings window with the window manager and waits until the list reads the same
// twice at that height, then keeps a picture of the window.
Step resizeSettingsWindow(int height, std::optional<ExtensionsListReading>& reading,
                          const std::string& picture) {
    // The check is called once a turn and has to remember the reading before. The value is shared
    // with the lambda because this function has returned by then, and each step made here has one
    // of its own.
    auto last = std::make_shared<std::optional<ExtensionsListReading>>();
    return {
        "make the settings window " + std::to_string(height) + " tall",
        [height](BarController&) {
            auto* window = settingsWindowShown();
            if (window == nullptr) {
                return false;
            }
            // The width stays 900 in both resizes, so text wraps the same way and differences
            // between the readings come from the height.
            xdotool({"windowsize", std::to_string(window->winId()), "900", std::to_string(height)});
            return true;
        },
        [height, last, &reading, picture](BarController&) {
            auto now = extensionsListReading();
            // The window must have exactly the asked height and the reading must equal the one
            // before. On the first turn there is none before, so at least two turns are needed,
            // and a list that still grows after the window did is not read halfway.
            if (!now || now->windowHeight != height || *last != now) {
                *last = now;
                return false;
            }
            reading = now;
            const auto folder = std::filesystem::path(VORLANE_TEST_ARTIFACTS);
            std::filesystem::create_directories(folder);
            // grab draws the widgets into a picture instead of copying the screen, so a window
            // lying over this one does not appear in it.
            settingsWindowShown()->grab().save(QString::fromStdString((folder / picture).string()));
            return true;
        }};
}

// The two extensions named "App Starting" each say what they do in their rows, and the list
// takes the height a taller window gives the page, up to all its rows, instead of staying a
// box of eight rows.
TEST(ProgramSettingsX11, TheExtensionsListSaysWhatEachDoesAndGrowsWithTheWindow) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-extensions-list");
    std::optional<ExtensionsListReading> small;
    std::optional<ExtensionsListReading> tall;
    auto script = std::vector<Step>{waitForTheBar()};
    for (auto& step : openSettingsOn("Extensions")) {
        script.push_back(std::move(step));
    }
    // The smallest height the window allows is the base, and 700 is close to the screen's 720. The
    // order matters for what the test shows: a list that grows as the window does.
    script.push_back(resizeSettingsWindow(SettingsSidebarController::minimumHeight, small,
                                          "extensions-list-small.png"));
    script.push_back(resizeSettingsWindow(700, tall, "extensions-list-tall.png"));
    // The wheel over the list brings both "App Starting" rows into its view.
    int startingInView = 0;
    script.push_back(
        {"turn the wheel over the list until both App Starting rows show",
         [](BarController&) { return true; },
         [&startingInView](BarController&) {
             // Here it is the check that does the work: it runs on each turn, and one that finds
             // too few rows turns the wheel by one notch and reports false. The action has nothing
             // to do and returns true at once.
             auto* pane = settingsPane();
             auto* table =
                 pane ? pane->findChild<QAbstractItemView*>(QStringLiteral("settings.list.table"))
                      : nullptr;
             if (table == nullptr) {
                 return false;
             }
             const QRect viewport = table->viewport()->rect();
             // Counted afresh on each turn. Without the reset, one row seen on two turns would
             // pass for two rows in view at the same time.
             startingInView = 0;
             for (auto* title :
                  table->findChildren<QLabel*>(QStringLiteral("settings.list.title"))) {
                 const QRect shown(title->mapTo(table->viewport(), QPoint(0, 0)), title->size());
                 if (title->text() == QLatin1String("App Starting") && title->isVisible() &&
                     viewport.contains(shown)) {
                     ++startingInView;
                 }
             }
             if (startingInView < 2) {
                 const QPoint spot = table->viewport()->mapToGlobal(viewport.center());
                 xdotool({"mousemove", std::to_string(spot.x()), std::to_string(spot.y()), "click",
                          "5"});
                 return false;
             }
             const auto folder = std::filesystem::path(VORLANE_TEST_ARTIFACTS);
             settingsWindowShown()->grab().save(
                 QString::fromStdString((folder / "extensions-list-app-starting.png").string()));
             return true;
         }});
    EXPECT_EQ(runSettingsScript(std::move(script)), "");
    // Everything below reads through both optionals. A script that stopped early leaves one of
    // them empty, so the test ends here instead of reading it.
    ASSERT_TRUE(small && tall);

    ASSERT_EQ(small->startingSummaries.size(), 2u);
    EXPECT_FALSE(small->startingSummaries[0].empty());
    EXPECT_FALSE(small->startingSummaries[1].empty());
    EXPECT_NE(small->startingSummaries[0], small->startingSummaries[1])
        << "two rows of one name say nothing to tell them apart";
    // A condition of the test itself: a list whose rows already fit its ordinary height has
    // nothing to gain from a taller window, and the comparison below would say nothing.
    ASSERT_GT(tall->rows, SettingsListView::maximumVisibleRows) << "too few rows to grow";
    EXPECT_GT(tall->listHeight, small->listHeight)
        << "the list stays " << small->listHeight << " tall in a window of " << tall->windowHeight;
    // The room is used: the list shows every row, or the page fills the pane without scrolling.
    EXPECT_TRUE(tall->listHeight == tall->allRowsHeight || !tall->pageScrolls)
        << tall->listHeight << " of " << tall->allRowsHeight;
    // The other bound: the list may grow up to its last row but not past it, which would leave
    // empty space under the rows.
    EXPECT_LE(tall->listHeight, tall->allRowsHeight);
}

// ---- Reveal ----

// The texts of the shown labels in the pane, in no particular order.
std::vector<std::string> shownPaneTexts() {
    // Gives plain copies of the texts, so the caller can search them without holding on to labels
    // of a page that may be rebuilt.
    std::vector<std::string> texts;
    if (auto* pane = settingsPane()) {
        for (auto* label : pane->findChildren<QLabel*>()) {
            if (label->isVisible()) {
                texts.push_back(label->text().toStdString());
            }
        }
    }
    return texts;
}

// "Never shown" over a full-screen window keeps the bar out of sight until the pointer rests at
// the screen's edge, and brings it back then: the page that offers it says so.
TEST(ProgramSettingsX11, TheFullScreenPresenceSaysNeverShownComesBackAtTheEdge) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-hide-and-show");
    std::string caption;
    bool offersNeverShown = false;
    auto script = std::vector<Step>{waitForTheBar()};
    for (auto& step : openSettingsOn("Reveal")) {
        script.push_back(std::move(step));
    }
    script.push_back(
        {"read the full screen presence's caption", [](BarController&) { return true; },
         [&](BarController&) {
             // The caption is found by how it begins, and its wording about the edge is left to
             // the expectations after the script. A changed ending thus fails with the text that
             // was read and not with a timeout.
             for (const auto& text : shownPaneTexts()) {
                 if (text.starts_with("Sets when the bar shows on a full screen desktop.")) {
                     caption = text;
                 }
             }
             if (auto* pane = settingsPane()) {
                 for (auto* picker : pane->findChildren<QComboBox*>()) {
                     // Joined with the value from before, so one picker that offers the choice is
                     // enough and the pickers after it do not undo the finding.
                     offersNeverShown =
                         offersNeverShown || (picker->isVisible() &&
                                              picker->findText(QStringLiteral("Never shown")) >= 0);
                 }
             }
             return !caption.empty() && offersNeverShown;
         }});
    const auto stopped = runSettingsScript(std::move(script));

    EXPECT_EQ(stopped, "");
    EXPECT_TRUE(offersNeverShown);
    EXPECT_NE(caption.find("Never shown"), std::string::npos) << caption;
    EXPECT_NE(caption.find("rests at the screen's edge"), std::string::npos) << caption;
}

// ---- Focus ----

// "Normal" or "Iconic" as the window's WM_STATE says; empty when it says neither.
std::string settingsWindowState(const std::string& window) {
    // xprop prints the property's name on its first line and the state on its second, which sed
    // picks out. A window without the property gives no such line and so the empty string, which
    // matches neither count the test waits for.
    const auto state =
        test_support::firstLine({"sh", "-c", "xprop -id " + window + " WM_STATE | sed -n 2p"});
    for (const char* name : {"Normal", "Iconic"}) {
        if (state && state->find(name) != std::string::npos) {
            return name;
        }
    }
    return "";
}

// Takes the title of each visible list row in the pane. That equals the never-hide list because
// the Focus page is the one open when it is called.
std::vector<std::string> neverHideListTitles() {
    std::vector<std::string> titles;
    auto* pane = settingsPane();
    for (auto* name : pane ? pane->findChildren<QLabel*>(QStringLiteral("settings.list.title"))
                           : QList<QLabel*>{}) {
        if (name->isVisible()) {
            titles.push_back(name->text().toStdString());
        }
    }
    return titles;
}

// The window of a process, once the server shows it (a few bounded searches).
std::optional<std::string> shownWindowOf(const ChildProcess& process) {
    // Used for the terminals, which do not print their window's id as the test client does. The
    // search goes by process number, and one that ends without a window is repeated, up to five
    // times, before the caller reports the terminal as missing.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (auto window = test_support::firstLine({"xdotool", "search", "--sync", "--onlyvisible",
                                                   "--pid", std::to_string(process.pid())})) {
            return window;
        }
    }
    return std::nullopt;
}

// The labels of the settings shown on the page now, without the colon a row label ends with.
std::set<std::string> shownSettingLabels() {
    std::set<std::string> labels;
    auto* pane = settingsPane();
    for (auto* widget : pane ? pane->findChildren<QWidget*>() : QList<QWidget*>{}) {
        if (!widget->isVisible()) {
            continue;
        }
        // Settings are labelled in two ways: a label before the control, or the text of the check
        // box itself. Both are taken, and "Width:" goes in as "Width". Widgets of other kinds
        // leave the text empty and are skipped below.
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
        } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            text = box->text();
        }
        if (text.endsWith(QLatin1Char(':'))) {
            text.chop(1);
        }
        if (!text.isEmpty()) {
            labels.insert(text.toStdString());
        }
    }
    return labels;
}

// The window-count badge is drawn only while the bar's "Multiple windows" shows the count, which
// is not the bar's first choice: the Badges page says so beside the corners it places the count
// in.
TEST(ProgramSettingsX11, TheBadgesPageSaysTheWindowCountNeedsTheCountBadgeChoice) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-badges");
    const auto countNote = [] {
        auto* pane = settingsPane();
        for (auto* label : pane ? pane->findChildren<QLabel*>() : QList<QLabel*>{}) {
            if (label->isVisible() &&
                label->text().contains(QStringLiteral("is drawn only while"))) {
                return label;
            }
        }
        // The cast gives both returns of the lambda the same type. With a bare nullptr the deduced
        // return types would differ and the code would not compile.
        return static_cast<QLabel*>(nullptr);
    };
    std::string note;
    auto script = std::vector<Step>{waitForTheBar()};
    for (auto& step : openSettingsOn("Badges")) {
        script.push_back(std::move(step));
    }
    script.push_back({"read the note under the corners",
                      [&](BarController&) { return wheelPaneUntilShown(countNote()); },
                      [&](BarController&) {
                          auto* label = countNote();
                          if (!wholeInPane(label)) {
                              return false;
                          }
                          note = label->text().toStdString();
                          return true;
                      }});
    EXPECT_EQ(runSettingsScript(std::move(script)), "");
    EXPECT_NE(note.find("\u201cWindow count\u201d is drawn only while \u201cMultiple "
                        "windows\u201d (Bar, Content) is \u201cCount badge\u201d."),
              std::string::npos)
        << note;
}

// The order in which the windows are collected is the order of the states compared at the end: two
// probes, the numbered application, two terminals. Index 2 is the one that stays. Adding or moving
// a client means changing both expected lists.
TEST(ProgramSettingsX11, TheFocusPageShowsEverySettingAndItsListNamesEachApplicationOnce) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-focus");
    // Two windows of one application in two processes, two terminals (xterm, two processes of
    // one application as well) and another application.
    ChildProcess first({settingsTestClient, "--title", "Probe one", "--class", "probe,Probe"});
    ChildProcess second({settingsTestClient, "--title", "Probe two", "--class", "probe,Probe"});
    ChildProcess other(
        {settingsTestClient, "--title", "Numbered", "--class", test_support::numberedClass(1)});
    ChildProcess firstTerminal({"xterm", "-title", "Terminal one"});
    ChildProcess secondTerminal({"xterm", "-title", "Terminal two"});
    std::vector<std::string> windows;
    for (auto* client : {&first, &second, &other}) {
        // The client prints "window " and the id. The prefix is 7 characters long, so "window
        // 4194314" leaves "4194314", which xprop and xdotool take as it is.
        const auto line = client->readLine(10s);
        ASSERT_TRUE(line && line->rfind("window ", 0) == 0) << "a test client showed no window";
        windows.push_back(line->substr(7));
    }
    for (auto* terminal : {&firstTerminal, &secondTerminal}) {
        const auto window = shownWindowOf(*terminal);
        ASSERT_TRUE(window) << "a terminal showed no window";
        windows.push_back(*window);
    }
    // The one the user used last before Settings.
    xdotool({"windowactivate", "--sync", windows[2]});

    std::vector<std::string> titles;
    std::vector<std::string> statesWhileOn;
    std::vector<std::string> statesAfterOff;
    // Asks the X server for each window in turn and keeps the order of the list, so the result can
    // be compared position by position.
    const auto states = [&windows] {
        std::vector<std::string> found;
        for (const auto& window : windows) {
            found.push_back(settingsWindowState(window));
        }
        return found;
    };
    auto script = std::vector<Step>{waitForTheBar()};
    for (auto& step : openSettingsOn("Focus")) {
        script.push_back(std::move(step));
    }
    script.push_back(
        {"turn Focus mode on",
         [](BarController&) {
             return clickWidget(paneWidgetTexted<QCheckBox>(QStringLiteral("Focus mode")));
         },
         [](BarController&) {
             auto* box = paneWidgetTexted<QCheckBox>(QStringLiteral("Focus mode"));
             // Turning the mode on also brings in the rows that belong to it. Waiting for the list
             // as well as for the tick means the next step reads a page that has been built.
             return box != nullptr && box->isChecked() && !neverHideListTitles().empty();
         }});
    script.push_back({"read the never-hide list", [](BarController&) { return true; },
                      [&](BarController&) {
                          // Both readings are refreshed until the window manager has carried out
                          // the hiding. With five windows and one kept, exactly four must be
                          // iconic; which four is checked after the script.
                          titles = neverHideListTitles();
                          statesWhileOn = states();
                          // Every other application is hidden at once.
                          return titles.size() >= 3 &&
                                 std::ranges::count(statesWhileOn, "Iconic") == 4;
                      }});
    const QString maximize = QStringLiteral("Maximize the focused window");
    std::set<std::string> labelsShown;
    script.push_back({"tick Maximize the focused window",
                      [&](BarController&) {
                          // The left side turns the wheel one notch a turn and holds back the
                          // click until the box is whole in view. A click on a box that is partly
                          // outside the pane could land on something else.
                          auto* box = paneWidgetTexted<QCheckBox>(maximize);
                          return wheelPaneUntilShown(box) && clickWidget(box);
                      },
                      [&](BarController&) {
                          auto* box = paneWidgetTexted<QCheckBox>(maximize);
                          if (box == nullptr || !box->isChecked()) {
                              return false;
                          }
                          // The labels are collected while both Focus mode and maximizing are on,
                          // the one moment when the dependent settings are shown together. The
                          // wait is for one of the settings that maximizing brings in.
                          labelsShown = shownSettingLabels();
                          return labelsShown.contains("Vertical alignment");
                      }});
    script.push_back({"untick it again",
                      [&](BarController&) {
                          auto* box = paneWidgetTexted<QCheckBox>(maximize);
                          return wheelPaneUntilShown(box) && clickWidget(box);
                      },
                      [&](BarController&) {
                          auto* box = paneWidgetTexted<QCheckBox>(maximize);
                          return box != nullptr && !box->isChecked();
                      }});
    script.push_back({"turn Focus mode off",
                      [](BarController&) {
                          auto* box = paneWidgetTexted<QCheckBox>(QStringLiteral("Focus mode"));
                          return wheelPaneUntilShown(box) && clickWidget(box);
                      },
                      [&](BarController&) {
                          auto* box = paneWidgetTexted<QCheckBox>(QStringLiteral("Focus mode"));
                          // All five windows have to be back, the four that were hidden and the
                          // one that stayed, so the count to wait for is 5 and not 4.
                          statesAfterOff = states();
                          return box != nullptr && !box->isChecked() &&
                                 std::ranges::count(statesAfterOff, "Normal") == 5;
                      }});
    const auto stopped = runSettingsScript(std::move(script));

    EXPECT_EQ(stopped, "");
    // The list's order is not part of the test, so a sorted copy is compared. It stays a vector
    // and not a set: an application named twice, once for each of its processes, would remain
    // visible as a fourth entry.
    std::vector<std::string> sorted = titles;
    std::ranges::sort(sorted);
    EXPECT_EQ(sorted, (std::vector<std::string>{"Example App01", "Example Terminal", "Probe"}))
        << "each application once, and not the bar";
    // Turned on with Settings in front, it keeps the application used last before Settings and
    // hides every other at once, both terminals too; turned off, it shows them again.
    EXPECT_EQ(statesWhileOn,
              (std::vector<std::string>{"Iconic", "Iconic", "Normal", "Iconic", "Iconic"}));
    EXPECT_EQ(statesAfterOff,
              (std::vector<std::string>{"Normal", "Normal", "Normal", "Normal", "Normal"}));
    // Every setting of the page, once Focus mode and maximizing are on.
    for (const char* label : {"Focus mode", "Show \u201cNever hide in Focus mode\u201d",
                              "Keep visible", "Add to the visible set", "Look at a hidden app",
                              "A newly opened app", "Mark the apps it hid", "Never hide",
                              "Maximize the focused window", "Split the space between them",
                              "Width", "Height", "Horizontal alignment", "Vertical alignment"}) {
        EXPECT_TRUE(labelsShown.contains(label)) << label;
    }
}

// ---- A page rebuilt under the pointer ----

TEST(ProgramSettingsX11, APageRebuiltByAChoiceKeepsTheChosenControlWhereItWas) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-rebuild");

    const QString maximize = QStringLiteral("Maximize the focused window");
    // Both are screen positions of the box's corner, taken right before the click and after the
    // page was rebuilt. The pointer does not move in between, so equal points mean that the box is
    // still under it.
    QPoint before;
    QPoint after;
    bool shownAfter = false;
    std::string edgeAfterWheel;
    auto script = std::vector<Step>{waitForTheBar()};
    for (auto& step : openSettingsOn("Placement")) {
        script.push_back(std::move(step));
    }
    // A wheel turned over a pop-up the user has not chosen scrolls the page, never the choice.
    script.push_back({"turn the wheel over the Edge pop-up",
                      [](BarController&) {
                          auto* pane = settingsPane();
                          auto* edge = pane ? pane->findChildren<QComboBox*>().value(0) : nullptr;
                          if (edge == nullptr || !edge->isVisible()) {
                              return false;
                          }
                          // The pointer is only moved over the pop-up and not clicked on it, so
                          // the control has no focus when the two notches arrive. They scroll
                          // downwards, which the page can follow from its top.
                          const QPoint middle = edge->mapToGlobal(edge->rect().center());
                          xdotool({"mousemove", std::to_string(middle.x()),
                                   std::to_string(middle.y()), "click", "5", "click", "5"});
                          return true;
                      },
                      [&](BarController&) {
                          // The page took the wheel: it scrolled.
                          auto* pane = settingsPane();
                          // The text is recorded on the turn that finds the page scrolled.
                          // Compared with "Bottom" afterwards, it tells a wheel that moved the
                          // page from one that also changed the choice.
                          auto* edge = pane ? pane->findChildren<QComboBox*>().value(0) : nullptr;
                          edgeAfterWheel = edge ? edge->currentText().toStdString() : "";
                          return edge != nullptr && pane->verticalScrollBar()->value() > 0;
                      }});
    for (auto& step : std::vector<Step>{
             {"choose Focus in the sidebar",
              [](BarController&) { return clickSidebarEntry("Focus"); },
              [](BarController&) { return settingsPageIs("Focus"); }},
             {"turn Focus mode on",
              [](BarController&) {
                  return clickWidget(paneWidgetTexted<QCheckBox>(QStringLiteral("Focus mode")));
              },
              [&](BarController&) {
                  auto* box = paneWidgetTexted<QCheckBox>(QStringLiteral("Focus mode"));
                  return box != nullptr && box->isChecked() &&
                         paneWidgetTexted<QCheckBox>(maximize) != nullptr;
              }},
             {"scroll to the Maximize box",
              [&](BarController&) {
                  return wheelPaneUntilShown(paneWidgetTexted<QCheckBox>(maximize));
              },
              [&](BarController&) {
                  auto* box = paneWidgetTexted<QCheckBox>(maximize);
                  auto* pane = settingsPane();
                  // The page must be scrolled, not just show the box. A rebuilt page that falls
                  // back to its top would otherwise leave the box where it was, and the test could
                  // not notice.
                  return wholeInPane(box) && pane->verticalScrollBar()->value() > 0;
              }},
             {"tick the Maximize box",
              [&](BarController&) {
                  auto* box = paneWidgetTexted<QCheckBox>(maximize);
                  // Tested again at the moment of the click, since the position stored below is
                  // only worth comparing if the box was whole in view and at rest there.
                  if (!wholeInPane(box)) {
                      return false;
                  }
                  before = box->mapToGlobal(QPoint(0, 0));
                  return clickWidget(box);
              },
              [&](BarController&) {
                  auto* box = paneWidgetTexted<QCheckBox>(maximize);
                  // Ticking it shows the rows it governs: the page is built again.
                  if (box == nullptr || !box->isChecked() ||
                      paneWidgetTexted<QCheckBox>(QStringLiteral("Split the space between them")) ==
                          nullptr) {
                      return false;
                  }
                  // Taken from the box looked up on this turn: the one that was clicked belonged
                  // to the page before, which the tick has replaced.
                  after = box->mapToGlobal(QPoint(0, 0));
                  shownAfter = wholeInPane(box);
                  return true;
              }}}) {
        script.push_back(std::move(step));
    }
    const auto stopped = runSettingsScript(std::move(script));

    EXPECT_EQ(stopped, "");
    EXPECT_EQ(edgeAfterWheel, "Bottom") << "the wheel changed the edge";
    EXPECT_TRUE(shownAfter) << "the page moved the box out of view";
    EXPECT_EQ(after, before) << "the box moved under the pointer";
}

// ---- The web engine's lifetime ----

// The program's windows the X server shows now, each as its id and size ("4194314 236x68").
std::set<std::string> programWindowsShown() {
    // Asks the X server and not Qt, so a window that some library maps on its own is found too.
    // The search is by this process's number and gives one id per line.
    ChildProcess search({"xdotool", "search", "--all", "--onlyvisible", "--pid",
                         std::to_string(::getpid()), "--name", ""});
    std::set<std::string> windows;
    while (const auto line = search.readLine(3s)) {
        std::string size;
        ChildProcess info({"xdotool", "getwindowgeometry", *line});
        while (const auto row = info.readLine(3s)) {
            if (const auto at = row->find("Geometry: "); at != std::string::npos) {
                // "Geometry: " is 10 characters long, so the rest of the line is the size, as in
                // "236x68". It becomes part of the entry, which means that a window that changes
                // its size also makes two readings differ.
                size = row->substr(at + 10);
            }
        }
        (void)info.waitForExit(3s);
        windows.insert(*line + " " + size);
    }
    (void)search.waitForExit(3s);
    return windows;
}

// Opens the Background pop-up and chooses the row of that title with the pointer; done once the
// pop-up has gone and `done` holds.
std::vector<Step> chooseBackground(const QString& title, std::function<bool()> done) {
    // The title and the callback are copied or moved into the lambdas because the steps run after
    // the call has ended. The second step needs the list that the first one opened, so the two are
    // to be kept together and in this order.
    return {
        {"open the Background pop-up for " + title.toStdString(),
         [](BarController&) {
             auto* pane = settingsPane();
             auto* picker = pane ? pane->findChildren<QComboBox*>().value(0) : nullptr;
             return clickWidget(picker);
         },
         [](BarController&) { return QApplication::activePopupWidget() != nullptr; }},
        {"choose " + title.toStdString(),
         [title](BarController&) {
             auto* pane = settingsPane();
             auto* picker = pane ? pane->findChildren<QComboBox*>().value(0) : nullptr;
             // The entry's index gives its rectangle in the list's viewport, which is then turned
             // into screen coordinates. Both a missing entry and a list that is not open yet lead
             // to another try.
             const int index = picker ? picker->findText(title) : -1;
             if (index < 0 || !picker->view()->isVisible()) {
                 return false;
             }
             auto* view = picker->view();
             clickAtScreen(view->viewport()->mapToGlobal(
                 view->visualRect(view->model()->index(index, 0)).center()));
             return true;
         },
         [title, done = std::move(done)](BarController&) {
             auto* pane = settingsPane();
             auto* picker = pane ? pane->findChildren<QComboBox*>().value(0) : nullptr;
             // The callback comes last, so it runs only on turns where the pop-up has closed and
             // the picker already shows the new title. A callback that records something therefore
             // does so with the choice in place.
             return QApplication::activePopupWidget() == nullptr && picker != nullptr &&
                    picker->currentText() == title && done();
         }},
    };
}

// System Solid is the theme's window colour, drawn by the bar itself: chosen on the Background
// page with the pointer after the other materials, and come back to by the header's undo, it
// starts no web engine. Read on every turn: this process's engine (whether it was ever started
// here) and its descendants that run an engine helper.
TEST(ProgramSettingsX11, SystemSolidChosenAfterOtherMaterialsStartsNoWebEngine) {
    // The readings are made inside the checks, so they happen on many turns without holding the
    // script up. What they find is judged after the script, together with the name of the choice
    // that was current at the time.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-system-solid-engine");

    // The engine belongs to the process and not to one run of the bar. If an earlier test in this
    // process has started it, its state here proves nothing, and the last expectation is left out.
    const bool startedBefore = platform::isWebEngineStarted();
    std::vector<std::string> helpersSeen;
    std::string seenWhile;
    std::string now = "the default background";
    const auto noEngine = [&] {
        // Keeps only the first sighting, with the choice that was current then, because later ones
        // may just be the same process living on. It returns true in any case: a found engine is
        // to fail the test by name and not stop the script at an unrelated step.
        auto helpers = test_support::engineHelperProcesses();
        if (!helpers.empty() && helpersSeen.empty()) {
            helpersSeen = std::move(helpers);
            seenWhile = now;
        }
        return true;
    };
    const auto chosen = [&](const char* title) {
        return [&, title] {
            // The label is changed before the reading, so an engine seen on this turn is put down
            // to the choice just made and not to the one before it.
            now = title;
            return noEngine();
        };
    };
    // A while on the material, every turn read: an engine the choice started shows within it.
    const auto stayOn = [&](const std::string& title) {
        // The step ends after 60 turns and reads the processes on each of them. The counter is
        // shared with the lambda, so it outlives this call, and each step made here counts for
        // itself.
        return Step{"stay on " + title, [](BarController&) { return true; },
                    [&, turns = std::make_shared<int>(0)](BarController&) {
                        (void)noEngine();
                        return ++*turns >= 60;
                    }};
    };
    const auto pickerText = [] {
        auto* pane = settingsPane();
        auto* picker = pane ? pane->findChildren<QComboBox*>().value(0) : nullptr;
        return picker ? picker->currentText().toStdString() : std::string();
    };
    std::string shownChoice;
    auto script = std::vector<Step>{waitForTheBar()};
    for (auto& step : openSettingsOn("Background")) {
        script.push_back(std::move(step));
    }
    // The material under test comes last, after two others, so that anything they left behind
    // would be running by the time it is chosen.
    for (const char* title : {"Frosted", "Liquid Glass", "System Solid"}) {
        for (auto& step : chooseBackground(QString::fromLatin1(title), chosen(title))) {
            script.push_back(std::move(step));
        }
    }
    script.push_back(stayOn("System Solid"));
    // Undo needs a choice to take back. Frosted is chosen once more so that a single press leads
    // to System Solid by another way than the picker.
    for (auto& step : chooseBackground(QStringLiteral("Frosted"), chosen("Frosted again"))) {
        script.push_back(std::move(step));
    }
    script.push_back({"undo in the header back to System Solid",
                      [&](BarController&) {
                          now = "the undo back to System Solid";
                          return clickWidget(stepButton("settings.step.back"));
                      },
                      [&](BarController&) {
                          (void)noEngine();
                          shownChoice = pickerText();
                          // The picker shows what the page believes and the stored value shows
                          // what the bar goes by. Undo counts as done when both name the same
                          // material.
                          return shownChoice == "System Solid" &&
                                 storedSetting(
                                     builtin::materials,
                                     std::string(BundledMaterialExtension::materialConfigKey)) ==
                                     std::string(BundledMaterialKey::solidSystem);
                      }});
    script.push_back(stayOn("System Solid after the undo"));
    const auto stopped = runSettingsScript(std::move(script));

    EXPECT_EQ(stopped, "") << "the picker read " << shownChoice;
    EXPECT_EQ(helpersSeen, std::vector<std::string>{})
        << "an engine process ran after " << seenWhile;
    // Even with no helper process seen, the engine could have been started inside this process.
    // That is what this expectation adds, and it is valid only when the engine was not started
    // before the test.
    if (!startedBefore) {
        EXPECT_FALSE(platform::isWebEngineStarted()) << "the web engine started in the bar";
    }
}

// The web engine runs only while a canvas needs it: a bar on its default background has no
// engine process; Solid Color, chosen on the Background page with the pointer, starts one and
// maps no window of the program beyond those shown before it; back on the default background
// the engine lets it go with the page. The page runs in the bar's own helper program, which hands
// back the pages of the engine's library it mapped when the bar asks. On a machine whose GL could
// only be software (no render node opens, and this test asks for no WebGL) the colour is drawn
// without GL: no GL driver is mapped and no rasteriser thread runs. Each reading is of this process
// (its mappings, threads and descendants, as the kernel lists them) and of the X server's mapped
// windows.
TEST(ProgramSettingsX11, TheWebEngineRunsOneProcessOnlyWhileASolidColorIsShown) {
    // The test follows one engine process through its life: none at first, one while the colour is
    // shown, none after going back. In between it takes the costs of that process, its windows, GL
    // and memory, while it is known to be running.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore stored("settings-engine-lifetime");

    std::vector<std::string> helpersAtStart;
    std::size_t mostHelpers = 0;
    std::vector<std::string> helpersWithColor;
    std::set<std::string> windowsBefore;
    std::set<std::string> windowsWithColor;
    std::vector<std::string> glWithColor;
    std::size_t rasteriserThreadsWithColor = 0;
    // Starts as true since the test wants false, so a reading that was never made does not pass.
    bool programNamedInTheEnvironment = true;
    std::size_t askedToHandBack = 0;
    std::size_t engineKiBBefore = 0;
    std::size_t engineKiBAfter = 0;
    const auto helpersNow = [&] {
        // Readings of the processes in this test are taken through here, so the highest count seen
        // at any of them is kept. Two processes that overlap for a moment are caught if a reading
        // falls into it, even when the step in question looks for something else.
        auto helpers = test_support::engineHelperProcesses();
        mostHelpers = std::max(mostHelpers, helpers.size());
        return helpers;
    };
    auto script = std::vector<Step>{waitForTheBar()};
    script.push_back({"read the process on the default background",
                      [&](BarController&) {
                          helpersAtStart = helpersNow();
                          return true;
                      },
                      [](BarController&) { return true; }});
    for (auto& step : openSettingsOn("Background")) {
        script.push_back(std::move(step));
    }
    script.push_back({"read the program's windows",
                      [&](BarController&) {
                          // Taken with the settings window already open and on the Background
                          // page, so that the later reading differs only if choosing the colour
                          // mapped a window.
                          windowsBefore = programWindowsShown();
                          return true;
                      },
                      [](BarController&) { return true; }});
    for (auto& step : chooseBackground(QStringLiteral("Solid Color"), [&] {
             // The step waits until there is a process at all. How many there are is judged later,
             // so that two of them show up as a wrong count and not as a timeout.
             helpersWithColor = helpersNow();
             return !helpersWithColor.empty();
         })) {
        script.push_back(std::move(step));
    }
    // The page's process stays while the colour is shown; the windows are read once it runs.
    script.push_back({"read the program's windows with the colour shown",
                      [&](BarController&) {
                          // These readings are made in one action while the colour stands, so they
                          // describe the same moment. The process list is read again here, and
                          // this later reading is the one the expectations use.
                          windowsWithColor = programWindowsShown();
                          helpersWithColor = helpersNow();
                          glWithColor = test_support::glDriverMappings();
                          rasteriserThreadsWithColor = test_support::rasteriserThreads();
                          programNamedInTheEnvironment =
                              std::getenv("QTWEBENGINEPROCESS_PATH") != nullptr;
                          return true;
                      },
                      [](BarController&) { return true; }});
    // What the bar does a while after a canvas is shown, asked for as soon as the page's process
    // is quiet (its share of the engine's library unchanged for a second of turns; a page still
    // painting on a busy machine would fault the pages straight back): the page's process hands
    // back the pages of the engine's library it mapped.
    std::size_t quietTurns = 0;
    script.push_back({"have the page's process hand back its pages",
                      [&](BarController&) {
                          const auto pids = test_support::engineHelperPids();
                          // With no process or more than one there is nothing definite to measure.
                          // The action then gives up this turn and leaves the count of quiet turns
                          // as it is.
                          if (pids.size() != 1) {
                              return false;
                          }
                          const auto resident =
                              test_support::residentKiBOfFiles(pids[0], "libQt6WebEngineCore");
                          // The first reading differs from the starting 0, so the count begins at
                          // 0; each equal reading adds one and a different one sets it back. Ten
                          // equal readings in a row are needed, so the request goes out at the
                          // eleventh reading at the earliest, and the last value is the base to
                          // compare with.
                          quietTurns = resident == engineKiBBefore ? quietTurns + 1 : 0;
                          engineKiBBefore = resident;
                          if (quietTurns < 10) {
                              return false;
                          }
                          askedToHandBack = platform::askEngineProcessesToHandBackPages();
                          return true;
                      },
                      [&](BarController&) {
                          const auto pids = test_support::engineHelperPids();
                          // The 0 for a missing process cannot pass for a success, because the
                          // check also asks for exactly one process. From 80000 KiB before, the
                          // process has to come below 20000.
                          engineKiBAfter =
                              pids.size() == 1
                                  ? test_support::residentKiBOfFiles(pids[0], "libQt6WebEngineCore")
                                  : 0;
                          return pids.size() == 1 && engineKiBAfter < engineKiBBefore / 4;
                      }});
    // Going back to the default background removes the need for the engine. The callback adds
    // nothing here, as the process may outlive the choice for a while and has a step of its own to
    // wait for its end.
    const QString plain = QStringLiteral("Default (Adaptive)");
    for (auto& step : chooseBackground(plain, [&] { return true; })) {
        script.push_back(std::move(step));
    }
    script.push_back({"wait for the engine to let its process go",
                      [](BarController&) { return true; },
                      [&](BarController&) { return helpersNow().empty(); }});
    const auto stopped = runSettingsScript(std::move(script));

    EXPECT_EQ(stopped, "") << "the engine ran " << ::testing::PrintToString(helpersNow());
    EXPECT_EQ(helpersAtStart, std::vector<std::string>{}) << "engine processes ran before";
    EXPECT_EQ(helpersWithColor.size(), 1u) << ::testing::PrintToString(helpersWithColor);
    for (const auto& helper : helpersWithColor) {
        // The helper's description must contain the name of the bar's own program. A page run by
        // the helper that comes with the engine would give the right count but not this name.
        EXPECT_NE(helper.find(platform::webEngineProcessProgramName), std::string::npos)
            << "the page ran in the engine's own helper: " << helper;
    }
    EXPECT_FALSE(programNamedInTheEnvironment) << "programs the bar starts would inherit it";
    EXPECT_EQ(askedToHandBack, 1u);
    EXPECT_LT(engineKiBAfter, engineKiBBefore / 4)
        << "the page's process kept " << engineKiBAfter << " of " << engineKiBBefore
        << " KiB of the engine's library";
    EXPECT_EQ(mostHelpers, 1u) << "at most one engine process is to run at once";
    EXPECT_FALSE(windowsBefore.empty());
    EXPECT_EQ(windowsWithColor, windowsBefore) << "choosing Solid Color mapped a window";
    // Where a render node can be opened, GL may run on the graphics hardware and its mappings are
    // no mistake. The two expectations therefore apply only where GL could be nothing but
    // software.
    if (!platform::canOpenRenderNode("/dev/dri")) {
        EXPECT_EQ(glWithColor, std::vector<std::string>{}) << "GL started for the colour";
        EXPECT_EQ(rasteriserThreadsWithColor, 0u);
    }
}

} // namespace
} // namespace vorlane
