// The bar program starts its shell on the main loop and its status menu's quit row ends it with
// status 0, with nothing of its executor left behind.
#include "Vorlane/Shell/ProgramEntry.h"

#include "Platform/Scheduling/Executor.h"
#include "Platform/UI/Menus.h"
#include "Vorlane/Shell/AppDelegate.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

TEST(ProgramEntry, TheStatusMenusQuitRowEndsTheProgramWithStatusZero) {
    char name[] = "Vorlane";
    char* argv[] = {name, nullptr};
    std::vector<std::string> titles;
    bool chosen = false;
    const int status = runBarProgram(1, argv, [&](shell::AppDelegate& delegate) {
        EXPECT_NE(delegate.world(), nullptr);
        platform::Menu menu;
        delegate.rebuildStatusMenu(menu);
        titles = menu.titles();
        platform::ScriptedMenuPresenter presenter;
        presenter.chooseNext({"Quit Vorlane"});
        chosen = presenter.popUp(menu, {});
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(titles, (std::vector<std::string>{"Settings\u2026", "-", "Quit Vorlane"}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(platform::detail::installedMainExecutor(), nullptr);
}

} // namespace
} // namespace vorlane
