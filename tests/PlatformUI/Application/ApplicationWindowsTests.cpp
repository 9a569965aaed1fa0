// The program's own windows: only those registered are listed, a window leaves the list when its
// token is disposed or it is destroyed, and activating the application raises them without
// taking the keyboard from the one that holds it.
#include "Platform/UI/Application.h"
#include "Platform/UI/QtApplicationWindows.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vorlane::platform {
namespace {

TEST(ApplicationWindows, ListsOnlyTheRegisteredWindowsUntilTheyGo) {
    QWidget first;
    QWidget second;
    QWidget notOurs;
    auto third = std::make_unique<QWidget>();
    const auto firstToken = registerApplicationWindow(first);
    const auto secondToken = registerApplicationWindow(second);
    const auto thirdToken = registerApplicationWindow(*third);
    EXPECT_EQ(applicationWindows(), (std::vector<QWidget*>{&first, &second, third.get()}));

    secondToken->dispose();
    EXPECT_EQ(applicationWindows(), (std::vector<QWidget*>{&first, third.get()}));
    third.reset();
    EXPECT_EQ(applicationWindows(), (std::vector<QWidget*>{&first}));
    firstToken->dispose();
    thirdToken->dispose();
    EXPECT_TRUE(applicationWindows().empty());
}

TEST(ApplicationWindows, ActivatingKeepsTheKeyWindowAndOtherwiseTakesTheLastShown) {
    QWidget key;
    QWidget other;
    QWidget hidden;
    const auto keyToken = registerApplicationWindow(key);
    const auto otherToken = registerApplicationWindow(other);
    const auto hiddenToken = registerApplicationWindow(hidden);
    key.show();
    other.show();
    key.activateWindow();
    QApplication::setActiveWindow(&key);
    ASSERT_EQ(QApplication::activeWindow(), &key);

    activateApplication(true);
    EXPECT_EQ(QApplication::activeWindow(), &key);
    EXPECT_FALSE(hidden.isVisible());

    // With none of ours holding the keyboard, the last shown one registered takes it.
    QWidget notOurs;
    notOurs.show();
    notOurs.activateWindow();
    QApplication::setActiveWindow(&notOurs);
    ASSERT_EQ(QApplication::activeWindow(), &notOurs);
    activateApplication(false);
    EXPECT_EQ(QApplication::activeWindow(), &other);
    EXPECT_FALSE(hidden.isVisible());
    keyToken->dispose();
    otherToken->dispose();
    hiddenToken->dispose();
}

} // namespace
} // namespace vorlane::platform
