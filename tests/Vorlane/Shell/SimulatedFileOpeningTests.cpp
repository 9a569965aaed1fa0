// Files opened on the simulated desktop, on virtual time: the installed application of the
// file's type takes it in its running instance or in a new one once that runs, a file of a type
// no fixture opens is left to the default handler, and the chained opener asks the desktop first.
#include "Vorlane/Shell/SimulatedFileOpening.h"

#include "Platform/Files/DesktopHandlers.h"
#include "Platform/Simulated/SimulatedDesktopStage.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::shell {
namespace {

using namespace std::chrono_literals;

// Runs openInSimulatedDesktop on the fixture executor's virtual time, alone and as the first link
// of a ChainedDesktopOpener whose fallback only records. The result has three values: true when
// the file opened, false when its application failed to launch, and nullopt when the desktop
// leaves the URI to someone else; the chain falls back on nullopt alone. Each test gets its own
// desktop and application directory, which SetUp fills with a single editor for text/plain. None
// of the tests creates the files it names.
constexpr const char* editor = "app.vorlane.fixture.editor.desktop";

std::string uriOf(const std::string& path) {
    return platform::fileURIOfPath(path).value();
}

class RecordingOpener final : public DesktopOpener {
public:
    platform::Task<bool> openURI(std::string uri) override {
        // Recorded during the call itself, since openURI is a plain function and only answer is a
        // coroutine; a URI is noted even if nobody awaits the task.
        opened.push_back(uri);
        return answer(true);
    }
    std::vector<std::string> opened;

private:
    // Static with a by-value parameter, so the coroutine frame refers neither to the opener nor to
    // a caller's local.
    static platform::Task<bool> answer(bool value) { co_return value; }
};

class SimulatedFileOpeningTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        platform::SimulatedDesktopStage stage;
        platform::SimulatedStageInstalled installed;
        installed.id = editor;
        installed.name = "Fixture Editor";
        installed.contentTypes = {"text/plain"};
        // Long enough for a test to look at 150 ms, while the launch is still pending.
        installed.launchLatency = 200ms;
        stage.installed.push_back(installed);
        stage.applyTo(*desktop, directory.get());
    }

    // Keeps the named windows of one process. A window list that fails counts as empty, so a test
    // expecting a title then fails on the comparison.
    std::vector<std::string> windowTitles(std::int32_t pid) const {
        std::vector<std::string> titles;
        const auto windows = desktop->windowList(platform::WindowListScope::all);
        for (const auto& window : windows.value_or(std::vector<platform::WindowListEntry>{})) {
            if (window.ownerPID == pid && window.name) {
                titles.push_back(*window.name);
            }
        }
        return titles;
    }

    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    std::shared_ptr<platform::SimulatedApplicationDirectory> directory =
        platform::SimulatedApplicationDirectory::create();
};

TEST_F(SimulatedFileOpeningTest, TheFilesTypeNamesItsInstalledApplication) {
    EXPECT_EQ(simulatedOpenerOf(*directory, "/tmp/x/held-report.txt"),
              std::optional<std::string>(editor));
    // A type is known here but no installed application takes it; the README below has no
    // extension to tell a type from.
    EXPECT_EQ(simulatedOpenerOf(*directory, "/tmp/x/picture.png"), std::nullopt);
    EXPECT_EQ(simulatedOpenerOf(*directory, "/tmp/x/README"), std::nullopt);
}

TEST_F(SimulatedFileOpeningTest, ARunningInstanceOpensTheFileInAWindowOfItsName) {
    desktop->addApplication(41, editor);
    auto task =
        openInSimulatedDesktop(desktop, directory, uriOf("/tmp/x/held-report.txt"), &executor);
    executor.runUntilIdle();
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(task.result(), std::optional<bool>(true));
    EXPECT_EQ(windowTitles(41), (std::vector<std::string>{"held-report.txt"}));
    // With pid 41 already running the editor, the file must reach that instance without a launch.
    EXPECT_TRUE(directory->launches().empty());
}

TEST_F(SimulatedFileOpeningTest, WithoutAnInstanceANewOneOpensItOnceItRuns) {
    auto task =
        openInSimulatedDesktop(desktop, directory, uriOf("/tmp/x/held-report.txt"), &executor);
    executor.advanceBy(150ms);
    EXPECT_FALSE(task.isReady());
    // Steps from one due time to the next. It also ends when nothing is scheduled, so a task that
    // never finishes fails the assertion below instead of looping forever.
    while (!task.isReady() && executor.nextDueTime()) {
        executor.advanceTo(*executor.nextDueTime());
    }
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(task.result(), std::optional<bool>(true));
    ASSERT_EQ(directory->launches(), (std::vector<std::string>{editor}));
    const auto running = desktop->runningApplications();
    // Must stop the test on a mismatch, because front() on an empty list is undefined.
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(windowTitles(running.front().pid), (std::vector<std::string>{"held-report.txt"}));
}

TEST_F(SimulatedFileOpeningTest, AFileNoFixtureOpensIsLeftAndALaunchThatFailsIsFalse) {
    auto unknown =
        openInSimulatedDesktop(desktop, directory, uriOf("/tmp/x/picture.png"), &executor);
    auto notAFile = openInSimulatedDesktop(desktop, directory, "https://example.org/", &executor);
    executor.runUntilIdle();
    EXPECT_EQ(unknown.result(), std::nullopt);
    EXPECT_EQ(notAFile.result(), std::nullopt);

    // Set only after the first two results are in; the text file then yields false, not nullopt,
    // because an application does claim its type.
    directory->setLaunchError(editor, "no such program");
    auto failing =
        openInSimulatedDesktop(desktop, directory, uriOf("/tmp/x/held-report.txt"), &executor);
    executor.runUntilIdle();
    EXPECT_EQ(failing.result(), std::optional<bool>(false));
}

TEST_F(SimulatedFileOpeningTest, TheChainedOpenerHandsOnOnlyWhatTheDesktopLeaves) {
    desktop->addApplication(41, editor);
    auto fallback = std::make_unique<RecordingOpener>();
    // Taken before the move empties fallback; the pointer stays valid while opener owns the
    // recorder.
    auto* recorded = fallback.get();
    ChainedDesktopOpener opener(
        [weak = std::weak_ptr<platform::SimulatedDesktop>(desktop), held = directory,
         executor = &executor](std::string uri) {
            return openInSimulatedDesktop(weak, held, std::move(uri), executor);
        },
        std::move(fallback));
    auto text = opener.openURI(uriOf("/tmp/x/held-report.txt"));
    auto picture = opener.openURI(uriOf("/tmp/x/picture.png"));
    executor.runUntilIdle();
    EXPECT_TRUE(text.result());
    // This true is the recorder's answer, passed back through the chain.
    EXPECT_TRUE(picture.result());
    EXPECT_EQ(recorded->opened, (std::vector<std::string>{uriOf("/tmp/x/picture.png")}));
    EXPECT_EQ(windowTitles(41), (std::vector<std::string>{"held-report.txt"}));
}

TEST_F(SimulatedFileOpeningTest, AFixtureThatFailsToOpenTheFileNeverHandsItToARealProgram) {
    // No instance is running, so opening the file needs a launch, and that launch fails.
    directory->setLaunchError(editor, "no such program");
    auto fallback = std::make_unique<RecordingOpener>();
    auto* recorded = fallback.get();
    ChainedDesktopOpener opener(
        [weak = std::weak_ptr<platform::SimulatedDesktop>(desktop), held = directory,
         executor = &executor](std::string uri) {
            return openInSimulatedDesktop(weak, held, std::move(uri), executor);
        },
        std::move(fallback));
    auto text = opener.openURI(uriOf("/tmp/x/held-report.txt"));
    executor.runUntilIdle();
    EXPECT_FALSE(text.result());
    // A false from the desktop is a final answer: the chain returns it and the fallback is never
    // asked.
    EXPECT_TRUE(recorded->opened.empty());
}

} // namespace
} // namespace vorlane::shell
