// The launch and activate probe's judgements: the call must have ended strictly before the
// application was first seen, the same process must come forward with no instance added, a
// launcher that starts nothing must also return within the watch, and the lines print in their
// one form. The application that cannot start is a real desktop entry the desktop reads but
// cannot run, and it leaves nothing behind once removed.
#include "Probes/ApplicationVerbs/AppLaunchActivateProbe.h"

#include "Platform/Applications/DesktopEntryDirectory.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;

struct LaunchOrderCase {
    const char* name;
    LaunchOrderReading reading;
    std::optional<bool> expected;
};

TEST(AppLaunchActivateProbe, TheCallMustEndStrictlyBeforeTheApplicationIsFirstSeen) {
    const std::vector<LaunchOrderCase> cases = {
        {"returned at once, seen later", {1ms, false, 600ms}, true},
        {"already running when the marker ended", {1ms, true, 600ms}, false},
        {"seen at the very moment the marker ended", {5ms, false, 5ms}, false},
        {"seen before the call returned (it waited for the launch)", {700ms, false, 600ms}, false},
        {"never seen: nothing to order", {1ms, false, std::nullopt}, std::nullopt},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(markerFinishedFirst(each.reading), each.expected) << each.name;
    }
}

struct InstanceCase {
    const char* name;
    SameInstanceReading reading;
    bool expected;
};

TEST(AppLaunchActivateProbe, OnlyTheSameProcessComingForwardAloneHolds) {
    const SameInstanceReading held{41, 41, 1, 1, false, true};
    const auto with = [&](auto change) {
        SameInstanceReading reading = held;
        change(reading);
        return reading;
    };
    const std::vector<InstanceCase> cases = {
        {"the same process, alone, in front", held, true},
        {"another process came forward", with([](auto& r) { r.pidAfter = 42; }), false},
        {"no instance after", with([](auto& r) { r.pidAfter.reset(); }), false},
        {"a second instance appeared", with([](auto& r) { r.countAfter = 2; }), false},
        {"its window was never closed", with([](auto& r) { r.windowPresent = true; }), false},
        {"it stayed behind", with([](auto& r) { r.cameForward = false; }), false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(sameInstanceCameForward(each.reading), each.expected) << each.name;
    }
    EXPECT_EQ(sameInstanceDetail(held), "noWindow=true cameForward=true countBefore=1 "
                                        "countAfter=1 pidBefore=41 pidAfter=Optional(41)");
    EXPECT_EQ(sameInstanceDetail(with([](auto& r) { r.pidAfter.reset(); })),
              "noWindow=true cameForward=true countBefore=1 countAfter=1 pidBefore=41 "
              "pidAfter=nil");
}

TEST(AppLaunchActivateProbe, StartingNothingCountsOnlyWhenTheCallReturnedWithinTheWatch) {
    EXPECT_TRUE(startedNothingAtOnce(true, 5us));
    EXPECT_TRUE(startedNothingAtOnce(true, neverAppearedWatch));
    EXPECT_FALSE(startedNothingAtOnce(true, neverAppearedWatch + 1ns));
    EXPECT_FALSE(startedNothingAtOnce(false, 5us));

    EXPECT_EQ(startedNothingDetail(true, 250ms, true, true),
              "neverAppeared=true callElapsed=0.25s stillResponds=Optional(true) (no dialog "
              "blocked the call)");
    // A call held past the watch may well have been blocked by a dialog: the claim is left out.
    EXPECT_EQ(startedNothingDetail(true, 3s, std::nullopt, true),
              "neverAppeared=true callElapsed=3.0s stillResponds=nil");
    EXPECT_EQ(startedNothingDetail(false, 50us, false, false),
              "neverAppeared=false callElapsed=5e-05s stillResponds=Optional(false)");
}

TEST(AppLaunchActivateProbe, TheVerdictNamesFailuresThenWhatWentUnmeasured) {
    struct Case {
        std::vector<std::string> failures;
        std::vector<std::string> unmeasured;
        const char* line;
    };
    const std::vector<Case> cases = {
        {{}, {}, "APP LAUNCH ACTIVATE PROBE: OK"},
        {{}, {"ac1", "ac2", "ac5"}, "APP LAUNCH ACTIVATE PROBE: OK unmeasured=ac1,ac2,ac5"},
        {{"ac2"}, {}, "APP LAUNCH ACTIVATE PROBE: FAIL ac2"},
        {{"ac1", "ac4"}, {"ac2"}, "APP LAUNCH ACTIVATE PROBE: FAIL ac1,ac4 unmeasured=ac2"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(appLaunchVerdictLine(each.failures, each.unmeasured), each.line);
    }
}

TEST(AppLaunchActivateProbe, TheRefusingApplicationIsInstalledButCannotStartAndLeavesNothing) {
    const vorlane::test_support::ScratchFolder data("vorlane-refusing-data");
    const vorlane::test_support::ScratchFolder temporary("vorlane-refusing-tmp");
    const auto applications = data.path() / "applications";
    const auto fixture = buildRefusingFixture(applications, temporary.path());
    ASSERT_TRUE(fixture);
    EXPECT_EQ(fixture->entry, applications / "app.vorlane.probe.refuses.desktop");
    EXPECT_EQ(fixture->folder.parent_path(), temporary.path());

    const auto directory = platform::DesktopEntryDirectory::create({applications.string()}, {});
    const auto entry = directory->lookup(std::string(refusingLauncherID));
    ASSERT_TRUE(entry) << "the desktop must take it for an installed application";
    EXPECT_EQ(entry->location, fixture->entry.string());
    // Whatever launches it (the desktop may start a launch helper first), the program its Exec
    // names never runs: its interpreter does not exist.
    const auto program = fixture->folder / "refuses-to-launch";
    EXPECT_EQ(::access(program.c_str(), X_OK), 0);
    pid_t child = 0;
    char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    const int spawned =
        ::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ);
    if (spawned == 0) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
        EXPECT_EQ(spawned, ENOENT);
    }

    removeRefusingFixture(*fixture);
    EXPECT_FALSE(directory->lookup(std::string(refusingLauncherID)));
    EXPECT_TRUE(temporary.names().empty());
    EXPECT_TRUE(vorlane::test_support::ScratchFolder::namesIn(applications).empty());
}

} // namespace
} // namespace vorlane::probes
