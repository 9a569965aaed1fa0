// The trash item of the bar program on a real X server with a window manager
// (scripts/with-x11-desktop), driven through the server's pointer: a right click on the trash
// opens its menu, and its "Open" row shows the trash in the file manager. This desktop has no
// virtual file system that knows the "trash:///" location, so the file manager is handed the
// trash's own folder; the file manager here is a scratch handler of folders that writes down
// what it was started with. Where no program shows folders, "Open" says so and names the folder.
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::pointer;
using test_support::pressAlertButton;
using test_support::runDragScript;
using test_support::shownAlertTexts;
using test_support::Spot;
using test_support::Step;

// The open menu's enabled row of that title, pressed with the pointer; false without one.
bool pressTrashMenuRow(const std::string& title) {
    auto* menu = test_support::shownMenu();
    if (!menu) {
        return false;
    }
    for (auto* action : menu->actions()) {
        if (action->text().toStdString() == title && action->isEnabled()) {
            const auto middle = menu->mapToGlobal(menu->actionGeometry(action).center());
            pointer({"mousemove", std::to_string(middle.x()), std::to_string(middle.y()), "click",
                     "1"});
            return true;
        }
    }
    return false;
}

// The middle of the trash item in the X server's pixels, once the bar's window holds all of it
// and it stood there a turn before; none until then (the window grows to its items at start).
std::optional<Spot> settledTrashSpot(BarController& bar, std::optional<Spot>& lastSeen) {
    std::optional<Spot> now;
    const RenderCoordinator& state = test_support::drawnBy(bar);
    const auto& panel = dynamic_cast<LivePanelSubstrate&>(*BarControllerTestAccess::substrate(bar))
                            .substrate()
                            ->panel();
    for (std::size_t i = 0; i < state.itemViews().size() && !now; ++i) {
        if (state.itemViewSourceItems()[i].identity.token != "type:trash") {
            continue;
        }
        const auto& view = state.itemViews()[i];
        const auto rect = view->convertToScreen(view->bounds());
        const auto frame = panel.frame();
        const bool inside = rect && rect->minX() >= frame.minX() && rect->maxX() <= frame.maxX() &&
                            rect->minY() >= frame.minY() && rect->maxY() <= frame.maxY();
        if (inside && !test_support::itemViewsMove(state)) {
            const double height = BarControllerTestAccess::shape(bar).screen.frame.height();
            now = Spot{static_cast<int>(std::lround(rect->midX())),
                       static_cast<int>(std::lround(height - rect->midY()))};
        }
    }
    const bool still = now && lastSeen && now->x == lastSeen->x && now->y == lastSeen->y;
    lastSeen = now;
    return still ? now : std::nullopt;
}

// Steps that wait for the trash to stand still inside the panel and open its menu with a real
// right-click; the script's own steps follow.
std::vector<Step> rightClickTheTrash() {
    auto seen = std::make_shared<std::optional<Spot>>();
    auto trash = std::make_shared<std::optional<Spot>>();
    return {
        {"wait for the trash to stand still on the bar", [](BarController&) { return true; },
         [=](BarController& bar) {
             *trash = settledTrashSpot(bar, *seen);
             return trash->has_value();
         }},
        {"right-click the trash",
         [=](BarController&) {
             pointer({"mousemove", std::to_string((*trash)->x), std::to_string((*trash)->y),
                      "click", "3"});
             return true;
         },
         [](BarController&) { return test_support::shownMenu() != nullptr; }},
    };
}

// A handler of folders in the scratch applications that adds the paths it was started with to
// `record`, one start's to a line; the desktop's default for folders from now on.
void installFolderRecorder(const std::filesystem::path& record) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(dataHome && configHome) << "the scratch applications set no data or config home";
    std::filesystem::remove(record);
    const auto script = std::filesystem::path(dataHome) / "record-folders";
    std::ofstream(script) << "#!/bin/sh\necho \"$@\" >> '" << record.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const std::string entry = "org.example.FolderRecorder.desktop";
    std::ofstream(std::filesystem::path(dataHome) / "applications" / entry)
        << "[Desktop Entry]\nType=Application\nName=Folder Recorder\nMimeType=inode/directory;\n"
        << "Exec=" << script.string() << " %F\n";
    std::ofstream(std::filesystem::path(configHome) / "mimeapps.list")
        << "[Default Applications]\ninode/directory=" << entry
        << "\n[Added Associations]\ninode/directory=" << entry << ";\n";
    ASSERT_TRUE(test_support::desktopListsEntry(entry)) << "the desktop never listed " << entry;
}

TEST(ProgramTrashX11, OpenOnTheTrashMenuShowsTheTrashFolderWhereTheDesktopKnowsNoTrashLocation) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("trash-open-store");
    const auto record = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "recorded-folders";
    installFolderRecorder(record);
    const auto trashFiles = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Trash" / "files";
    std::filesystem::remove_all(trashFiles.parent_path());
    std::string lastShown;
    std::vector<Step> script = rightClickTheTrash();
    script.insert(script.end(),
                  {
                      {"press Open", [](BarController&) { return pressTrashMenuRow("Open"); },
                       [&](BarController&) {
                           std::ifstream written(record);
                           std::string line;
                           return std::getline(written, line) && line == trashFiles.string();
                       }},
                  });
    EXPECT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    EXPECT_TRUE(std::filesystem::is_directory(trashFiles));
}

TEST(ProgramTrashX11, OpenOnTheTrashMenuSaysWhyWhereNoProgramShowsFolders) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("trash-unopened-store");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(dataHome && configHome) << "the scratch applications set no data or config home";
    // No handler of folders at all, whatever an earlier test set up.
    std::filesystem::remove(std::filesystem::path(dataHome) / "applications" /
                            "org.example.FolderRecorder.desktop");
    std::filesystem::remove(std::filesystem::path(configHome) / "mimeapps.list");
    const auto trashFiles = std::filesystem::path(dataHome) / "Trash" / "files";
    std::string lastShown;
    std::vector<std::string> texts;
    std::vector<Step> script = rightClickTheTrash();
    script.insert(script.end(),
                  {
                      {"press Open", [](BarController&) { return pressTrashMenuRow("Open"); },
                       [&](BarController&) {
                           texts = shownAlertTexts();
                           return !texts.empty();
                       }},
                      {"press OK", [](BarController&) { return pressAlertButton("OK"); },
                       [](BarController&) { return QApplication::activeModalWidget() == nullptr; }},
                  });
    EXPECT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    const auto shows = [&](const std::string& text) {
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& shown) {
            return shown.find(text) != std::string::npos;
        });
    };
    EXPECT_TRUE(shows("Could not open the Trash.")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(shows(trashFiles.string())) << ::testing::PrintToString(texts);
}

// The lines the folder handler wrote, one per start; none before its first.
std::vector<std::string> recordedStarts(const std::filesystem::path& record) {
    std::vector<std::string> lines;
    std::ifstream written(record);
    for (std::string line; std::getline(written, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The wheel steps through an item's windows; the trash has none, so two wheel steps over it open
// nothing, and the click after them (which acts only once they have) opens the file manager once.
// The steps are a turn apart, as a user's wheel clicks are: an opening started sooner after the
// last one takes its place.
TEST(ProgramTrashX11, AWheelOverTheTrashOpensNothingAndAClickAfterItOpensItOnce) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    const test_support::ScratchStore store("trash-wheel-store");
    const auto record = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "recorded-folders";
    installFolderRecorder(record);
    auto seen = std::make_shared<std::optional<Spot>>();
    auto trash = std::make_shared<std::optional<Spot>>();
    const auto at = [trash](std::vector<std::string> then) {
        std::vector<std::string> arguments{"mousemove", std::to_string((*trash)->x),
                                           std::to_string((*trash)->y)};
        arguments.insert(arguments.end(), then.begin(), then.end());
        return pointer(std::move(arguments));
    };
    std::vector<Step> script{
        {"wait for the trash to stand still on the bar", [](BarController&) { return true; },
         [=](BarController& bar) {
             *trash = settledTrashSpot(bar, *seen);
             return trash->has_value();
         }},
        {"a wheel step over the trash",
         [=](BarController&) {
             return at({"click", "4"});
         },
         [](BarController&) { return true; }},
        {"another wheel step over the trash",
         [=](BarController&) {
             return at({"click", "4"});
         },
         [](BarController&) { return true; }},
        {"click the trash",
         [=](BarController&) {
             return at({"click", "1"});
         },
         [&](BarController&) { return !recordedStarts(record).empty(); }},
    };
    std::string lastShown;
    EXPECT_EQ(runDragScript(std::move(script), lastShown), "") << "the bar showed: " << lastShown;
    EXPECT_EQ(recordedStarts(record).size(), 1U)
        << ::testing::PrintToString(recordedStarts(record));
}

} // namespace
} // namespace vorlane
