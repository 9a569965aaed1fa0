// The simulated desktop's document workspace: which staged applications open a file by its
// type, and opening a document in a running instance or in one it launches, shown in a window
// titled with the file's name.
#include "Vorlane/Shell/SimulatedDocumentWorkspace.h"

#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/Simulated/SimulatedDesktopStage.h"
#include "Sources/Files/FileUrl.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorlane::shell {
namespace {

using List = std::vector<std::string>;

// Both applications are installed and none is running, so the first document opened must cause a
// launch. Just the editor has a launch latency, 0.3 on the virtual clock, which makes its launch a
// wait that `run` has to step through.
constexpr std::string_view stage = R"({
  "installed": [
    {"id": "app.vorlane.fixture.editor", "name": "Fixture Editor", "contentTypes": ["text/plain"],
     "launchLatency": 0.3},
    {"id": "app.vorlane.fixture.viewer", "name": "Fixture Viewer", "contentTypes": ["image/png"]}
  ]
})";

class SimulatedDocumentWorkspaceTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        const std::vector<std::uint8_t> bytes(stage.begin(), stage.end());
        // One stage fills both objects, so the desktop and the directory agree on which
        // applications exist.
        platform::SimulatedDesktopStage::read(bytes).applyTo(*desktop, directory.get());
    }

    // Runs the virtual clock forward until the task is done (a launch comes up after its latency).
    template <class T> T run(platform::Task<T> task) {
        // Jumps straight from one due time to the next, so a latency costs no real waiting. The
        // loop also ends when nothing more is due, which keeps a task that cannot complete from
        // spinning here for ever.
        while (!task.isReady() && executor.nextDueTime()) {
            executor.advanceTo(*executor.nextDueTime());
        }
        return finish(std::move(task));
    }

    // Builds the address for any id, installed or not, so a test can also ask for an application
    // that does not exist.
    std::string entryURL(const std::string& id) {
        return FileUrl::fromPath("/usr/share/applications/" + id + ".desktop");
    }

    List windowTitlesOf(const std::string& id) {
        List titles;
        std::vector<std::int32_t> pids;
        for (const auto& application : desktop->runningApplications()) {
            if (application.bundleID == id) {
                pids.push_back(application.pid);
            }
        }
        // Windows are matched by process, since a window entry carries its owner's pid and not the
        // bundle id. Titles keep the window list's order, and an untitled window counts as an
        // empty string, so an unexpected one still fails a comparison.
        for (const auto& entry : desktop->windowList(platform::WindowListScope::all)
                                     .value_or(std::vector<platform::WindowListEntry>{})) {
            if (entry.ownerPID && std::count(pids.begin(), pids.end(), *entry.ownerPID) > 0) {
                titles.push_back(entry.name.value_or(""));
            }
        }
        return titles;
    }

    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    std::shared_ptr<platform::SimulatedApplicationDirectory> directory =
        platform::SimulatedApplicationDirectory::create();
    std::vector<List> revealed;
    // Declared after `desktop`, `directory` and `revealed`, because it is built from the first two
    // and its closure writes to the third.
    SimulatedDocumentWorkspace workspace{desktop, directory,
                                         [this](const List& paths) {
                                             revealed.push_back(paths);
                                             return true;
                                         },
                                         executor};
};

TEST_F(SimulatedDocumentWorkspaceTest, AFileGoesToTheApplicationsStagedForItsType) {
    EXPECT_EQ(simulatedApplicationsForFile(*directory, "/home/ada/notes.txt"),
              List{"app.vorlane.fixture.editor"});
    // The upper-case extension must find the same type as "png". The two cases after it, a name
    // with no extension and an unknown extension, give an empty list and no default application.
    EXPECT_EQ(simulatedApplicationsForFile(*directory, "/home/ada/shot.PNG"),
              List{"app.vorlane.fixture.viewer"});
    EXPECT_EQ(simulatedApplicationsForFile(*directory, "/home/ada/README"), List{});
    EXPECT_EQ(simulatedApplicationsForFile(*directory, "/home/ada/archive.zzz"), List{});
}

TEST_F(SimulatedDocumentWorkspaceTest, OpeningLaunchesTheApplicationOnceAndShowsEachDocument) {
    const auto url = finish(workspace.applicationURL("app.vorlane.fixture.editor"));
    ASSERT_EQ(url, entryURL("app.vorlane.fixture.editor"));
    EXPECT_TRUE(run(workspace.open(FileUrl::fromPath("/home/ada/drop-one.txt"), *url)));
    EXPECT_TRUE(run(workspace.open(FileUrl::fromPath("/home/ada/drop-two.txt"), *url)));
    // Two documents but one launch: the second open has to find the instance the first one
    // started.
    EXPECT_EQ(directory->launches(), List{"app.vorlane.fixture.editor"});
    EXPECT_EQ(windowTitlesOf("app.vorlane.fixture.editor"), (List{"drop-one.txt", "drop-two.txt"}));
}

TEST_F(SimulatedDocumentWorkspaceTest, NothingOpensWithAnApplicationNobodyInstalled) {
    EXPECT_EQ(finish(workspace.applicationURL("app.vorlane.probe.762.doesnotexist")), std::nullopt);
    EXPECT_FALSE(run(workspace.open(FileUrl::fromPath("/home/ada/drop-one.txt"),
                                    entryURL("app.vorlane.probe.762.doesnotexist"))));
    // Here the application is installed and the address is the obstacle: a web address is refused
    // because it names no local file.
    EXPECT_FALSE(
        run(workspace.open("https://example.org/a.txt", entryURL("app.vorlane.fixture.editor"))));
    // Both refusals come before any launch is tried, so the directory has recorded none.
    EXPECT_TRUE(directory->launches().empty());
}

TEST_F(SimulatedDocumentWorkspaceTest, ALaunchThatFailsOpensNothing) {
    // Staged before the open, so the launch itself fails; the open must then answer false and
    // leave no window behind.
    directory->setLaunchError("app.vorlane.fixture.viewer", "no display");
    EXPECT_FALSE(run(workspace.open(FileUrl::fromPath("/home/ada/shot.png"),
                                    entryURL("app.vorlane.fixture.viewer"))));
    EXPECT_EQ(windowTitlesOf("app.vorlane.fixture.viewer"), List{});
}

TEST_F(SimulatedDocumentWorkspaceTest, RevealHandsOverThePath) {
    workspace.reveal(FileUrl::fromPath("/home/ada/notes v2.txt"));
    workspace.reveal("not a url");
    // One entry for two calls: text that is not a file URL is dropped without reaching the
    // callback. The path arrives decoded, with its space, as the only item of its list.
    EXPECT_EQ(revealed, (std::vector<List>{{"/home/ada/notes v2.txt"}}));
}

} // namespace
} // namespace vorlane::shell
