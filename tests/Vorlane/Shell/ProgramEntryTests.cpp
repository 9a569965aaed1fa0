// The bar program starts its shell on the main loop and its status menu's quit row ends it with
// status 0, with nothing of its executor left behind.
#include "Vorlane/Shell/ProgramEntry.h"

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/FirstPicture.h"
#include "Platform/UI/Menus.h"
#include "Vorlane/Shell/AppDelegate.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

// Points the user's folders at a scratch folder, so the program under test never reads or writes
// the settings, state or autostart entries of whoever runs the tests.
class ScratchUserFolders {
public:
    ScratchUserFolders() {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::setenv(name, (scratch_.path() / name).c_str(), 1);
        }
    }
    ~ScratchUserFolders() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    test_support::ScratchFolder scratch_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(ProgramEntry, TheStatusMenusQuitRowEndsTheProgramWithStatusZero) {
    const ScratchUserFolders folders;
    char name[] = "Vorlane";
    char* argv[] = {name, nullptr};
    std::vector<std::string> titles;
    bool chosen = false;
    const int status = runBarProgram(1, argv, [&](shell::AppDelegate& delegate) {
        EXPECT_NE(delegate.world(), nullptr);
        // The status item is put up once the bar's first picture is drawn.
        platform::afterFirstPicture([&delegate, &titles, &chosen] {
            platform::Menu menu;
            delegate.rebuildStatusMenu(menu);
            titles = menu.titles();
            platform::ScriptedMenuPresenter presenter;
            presenter.chooseNext({"Quit Vorlane"});
            chosen = presenter.popUp(menu, {});
        });
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(titles, (std::vector<std::string>{"Check for Updates\u2026", "Settings\u2026", "-",
                                                "Quit Vorlane"}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(platform::detail::installedMainExecutor(), nullptr);
}

} // namespace
} // namespace vorlane
