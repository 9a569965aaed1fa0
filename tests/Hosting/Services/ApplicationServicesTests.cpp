// The installed-application index and the live application service over the simulated
// desktop and simulated installed applications: lazy resolution off the main thread, one lookup
// however often an identifier is warmed, applications installed later, icon tokens, names, and
// activation that never starts a second instance.
#include "Hosting/Services/InstalledApplicationIndex.h"
#include "Hosting/Services/LiveAppService.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/HeldWorker.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using platform::InstalledApplicationEntry;

class ApplicationServicesTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        InstalledApplicationEntry editor;
        editor.location = "/usr/share/applications/org.example.Editor.desktop";
        editor.name = "Editor";
        editor.icon = platform::ApplicationIcon{"/icons/editor.png", {1, 2, 3}};
        directory->install("org.example.Editor", editor);
        index = InstalledApplicationIndex::create(directory, worker, executor);
        index->onResolve = [this] { ++resolutions; };
        apps = LiveAppService::create(index, desktop, directory, executor);
    }
    void TearDown() override {
        apps.reset();
        index.reset();
        ExecutorFixture::TearDown();
    }

    void complete(platform::Task<void> task) {
        executor.runUntilIdle();
        ASSERT_TRUE(task.isReady());
        task.result();
    }

    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    std::shared_ptr<platform::SimulatedApplicationDirectory> directory =
        platform::SimulatedApplicationDirectory::create();
    platform::InlineWorker worker;
    std::shared_ptr<InstalledApplicationIndex> index;
    std::shared_ptr<LiveAppService> apps;
    int resolutions = 0;
};

TEST_F(ApplicationServicesTest, ReadingTheIndexStartsNoLookup) {
    EXPECT_EQ(index->name("org.example.Editor"), std::nullopt);
    EXPECT_EQ(index->icon("org.example.Editor"), nullptr);
    EXPECT_FALSE(index->hasResolved("org.example.Editor"));
    executor.runUntilIdle();
    EXPECT_EQ(directory->lookupCount("org.example.Editor"), 0u);
}

TEST_F(ApplicationServicesTest, TwoWarmsMakeOneLookupAndOneResolution) {
    index->warm("org.example.Editor");
    index->warm("org.example.Editor");
    EXPECT_FALSE(index->hasResolved("org.example.Editor")) << "resolved on a later turn";
    executor.runUntilIdle();
    index->warm("org.example.Editor");
    executor.runUntilIdle();
    EXPECT_EQ(directory->lookupCount("org.example.Editor"), 1u);
    EXPECT_EQ(resolutions, 1);
    EXPECT_TRUE(index->isInstalled("org.example.Editor"));
    EXPECT_EQ(index->name("org.example.Editor"), "Editor");
    ASSERT_NE(index->icon("org.example.Editor"), nullptr);
    EXPECT_EQ(index->icon("org.example.Editor")->data, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(ApplicationServicesTest, AWarmHandsItsLookupToTheWorkerBeforeItReturns) {
    // The start warms the running applications while it builds the bar: their lookups must be
    // under way meanwhile, not from the loop's first turn.
    test_support::HeldWorker held;
    const auto early = InstalledApplicationIndex::create(directory, held, executor);
    int resolved = 0;
    early->onResolve = [&resolved] { ++resolved; };
    early->warm("org.example.Editor");
    ASSERT_EQ(held.jobs.size(), 1u);
    early->warm("org.example.Editor");
    EXPECT_EQ(held.jobs.size(), 1u) << "in flight: asked for once";

    held.runAll();
    EXPECT_EQ(directory->lookupCount("org.example.Editor"), 1u);
    EXPECT_FALSE(early->hasResolved("org.example.Editor")) << "the answer comes on a turn";
    executor.runUntilIdle();
    EXPECT_EQ(early->name("org.example.Editor"), "Editor");
    EXPECT_EQ(resolved, 1);
}

TEST_F(ApplicationServicesTest, AnUnknownIdentifierResolvesAsAbsent) {
    index->warm("org.example.Missing");
    executor.runUntilIdle();
    EXPECT_TRUE(index->hasResolved("org.example.Missing"));
    EXPECT_FALSE(index->isInstalled("org.example.Missing"));
    EXPECT_EQ(index->name("org.example.Missing"), std::nullopt);
    EXPECT_EQ(index->icon("org.example.Missing"), nullptr);
    EXPECT_EQ(resolutions, 1);
}

TEST_F(ApplicationServicesTest, AnApplicationInstalledLaterIsFoundAfterTheFoldersChange) {
    index->warm("org.example.Later");
    executor.runUntilIdle();
    ASSERT_FALSE(index->isInstalled("org.example.Later"));
    InstalledApplicationEntry later;
    later.location = "/x/org.example.Later.desktop";
    later.name = "Later";
    directory->install("org.example.Later", later);
    index->warm("org.example.Later");
    executor.runUntilIdle();
    EXPECT_FALSE(index->isInstalled("org.example.Later")) << "cached until the folders change";

    directory->announceChange();
    executor.runUntilIdle();
    EXPECT_TRUE(index->isInstalled("org.example.Later"));
    EXPECT_EQ(index->name("org.example.Later"), "Later");
    EXPECT_EQ(resolutions, 2) << "the items waiting for it are redrawn";
}

TEST_F(ApplicationServicesTest, IconTokensComeFromRunningApplicationsOrTheResolvedIndex) {
    desktop->addApplication(10, std::string("org.example.Running"));
    EXPECT_EQ(finish(apps->appIconToken("org.example.Running")), "org.example.Running")
        << "the index does not know it, but it runs";
    EXPECT_EQ(finish(apps->appIconToken("org.example.Editor")), std::nullopt)
        << "not resolved on the first poll";
    executor.runUntilIdle();
    EXPECT_EQ(finish(apps->appIconToken("org.example.Editor")), "org.example.Editor");
    EXPECT_EQ(finish(apps->appIconToken("org.example.Missing")), std::nullopt);
    executor.runUntilIdle();
    EXPECT_EQ(finish(apps->appIconToken("org.example.Missing")), std::nullopt);
}

TEST_F(ApplicationServicesTest, InstalledNamesArriveOnceResolved) {
    EXPECT_EQ(finish(apps->installedApplicationName("org.example.Editor")), std::nullopt);
    executor.runUntilIdle();
    EXPECT_EQ(finish(apps->installedApplicationName("org.example.Editor")), "Editor");
}

TEST_F(ApplicationServicesTest, RunningAppsListsIdentifiedApplicationsInOrder) {
    desktop->addApplication(10, std::string("org.example.A"));
    desktop->addApplication(20, std::nullopt);
    desktop->addApplication(30, std::string("org.example.B"));
    EXPECT_EQ(apps->runningApps(), (std::vector<std::string>{"org.example.A", "org.example.B"}));
}

TEST_F(ApplicationServicesTest, ActivatingARunningApplicationNeverStartsASecondInstance) {
    desktop->addApplication(10, std::string("org.example.Editor"));
    complete(apps->activate("org.example.Editor"));
    EXPECT_TRUE(directory->launches().empty());
    ASSERT_EQ(desktop->actions().size(), 1u);
    EXPECT_EQ(desktop->actions()[0].verb, "activate");
    EXPECT_EQ(desktop->frontmostApplication()->pid, 10);
}

TEST_F(ApplicationServicesTest, ARunningApplicationIsFoundWhicheverSpellingOfItsIdentifier) {
    // The desktop spells the desktop-file id, the launcher the bare one, and the other way round.
    for (const auto& [running, asked] : std::vector<std::pair<std::string, std::string>>{
             {"org.example.Editor.desktop", "org.example.Editor"},
             {"org.example.Editor", "org.example.Editor.desktop"},
         }) {
        auto workspace = platform::SimulatedDesktop::create();
        workspace->addApplication(10, running);
        auto service = LiveAppService::create(index, workspace, directory, executor);
        const auto launchesBefore = directory->launches().size();
        complete(service->activate(asked));
        EXPECT_EQ(directory->launches().size(), launchesBefore) << running << " / " << asked;
        ASSERT_TRUE(workspace->frontmostApplication()) << running << " / " << asked;
        EXPECT_EQ(workspace->frontmostApplication()->pid, 10);
    }
    // Another application whose identifier merely begins the same way is not it.
    desktop->addApplication(11, std::string("org.example.EditorPlus.desktop"));
    EXPECT_FALSE(apps->runningApplication("org.example.Editor"));
}

TEST_F(ApplicationServicesTest, ActivatingAnInstalledApplicationLaunchesItOnALaterTurn) {
    auto task = apps->activate("org.example.Editor");
    EXPECT_TRUE(directory->launches().empty()) << "the caller does not wait for the launch";
    complete(std::move(task));
    EXPECT_EQ(directory->launches(), (std::vector<std::string>{"org.example.Editor"}));
    EXPECT_TRUE(desktop->actions().empty());
}

TEST_F(ApplicationServicesTest, AFailedLaunchIsOnlyLoggedAndAnUnknownOneNotEvenThat) {
    test_support::CapturedDebugLog log;
    directory->setLaunchError("org.example.Editor", "the program is missing");
    complete(apps->activate("org.example.Editor"));
    complete(apps->activate("org.example.Unknown"));
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "[vorlane] activate: org.example.Editor failed to launch: the "
                             "program is missing"}));
}

TEST_F(ApplicationServicesTest, HidingChangesNothing) {
    desktop->addApplication(10, std::string("org.example.Editor"));
    complete(apps->hide("org.example.Editor"));
    complete(apps->hideOthers("org.example.Editor"));
    EXPECT_TRUE(desktop->actions().empty());
}

} // namespace
} // namespace vorlane
