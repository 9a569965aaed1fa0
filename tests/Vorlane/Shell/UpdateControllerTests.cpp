// The update controller over a recording updater: the alert each outcome of a cycle shows and
// what the user's answer tells the updater, what a copy that cannot update says (and that it
// asks the updater for nothing), one check at a time, alerts opened on a later turn, the channel
// delegate over the pre-release preference, and the update settings actions with and without a
// controller.
#include "Vorlane/Shell/UpdateController.h"

#include "Vorlane/Shell/SettingsActions.h"
#include "Vorlane/Shell/UpdateChannelDelegate.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Shell/ShellFakes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane::shell {
namespace {

using fakes::FakeUpdater;
using fakes::ShellHarness;
using platform::update::UpdateChoice;
using platform::update::UpdateError;
using platform::update::UpdateErrorCode;
using platform::update::UpdateItem;
using Lines = std::vector<std::string>;

UpdateItem itemOf(std::string version, std::int64_t build) {
    UpdateItem item;
    item.version = std::move(version);
    item.build = build;
    item.archive.url = "https://updates.example/vorlane-" + item.version + ".tar";
    return item;
}

std::string text(std::optional<UpdateChoice> choice) {
    if (!choice) {
        return "no answer";
    }
    return *choice == UpdateChoice::install ? "install" : "decline";
}

class UpdateControllerTest : public test_support::ExecutorFixture {
protected:
    void make(std::optional<UpdateError> startError = std::nullopt) {
        UpdateControllerDependencies deps;
        deps.executor = &executor;
        deps.alerts = alerts;
        deps.programName = "vorlane";
        deps.relaunch = [this](const std::filesystem::path& program) {
            relaunched.push_back(program.string());
        };
        deps.makeUpdater = [this, startError](platform::update::UpdaterDelegate& d,
                                              platform::update::UpdaterUserInterface& ui) {
            auto made = std::make_unique<FakeUpdater>(trace, d, ui);
            made->startError = startError;
            updater = made.get();
            return made;
        };
        controller = UpdateController::create(std::move(deps), channel);
    }
    // A new controller whose check, asked for by the user, waits for the update server; what
    // the controller puts up stands until it is answered.
    void startACheckTheUserAsked() {
        alerts = std::make_shared<platform::ScriptedAlertPresenter>();
        alerts->holdShown(true);
        make();
        controller->checkForUpdates();
        updater->ui.userInitiatedCheckStarted();
        executor.runUntilIdle();
    }
    // The alerts shown so far, by their message.
    Lines messages() const {
        Lines lines;
        for (const auto& alert : alerts->shown()) {
            lines.push_back(alert.messageText);
        }
        return lines;
    }

    fakes::Trace trace = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<platform::InMemoryUserDefaults> defaults =
        std::make_shared<platform::InMemoryUserDefaults>();
    std::shared_ptr<UpdateChannelDelegate> channel =
        std::make_shared<UpdateChannelDelegate>(PreReleaseChannelPreference(defaults));
    std::shared_ptr<platform::ScriptedAlertPresenter> alerts =
        std::make_shared<platform::ScriptedAlertPresenter>();
    std::vector<std::string> relaunched;
    FakeUpdater* updater = nullptr;
    std::shared_ptr<UpdateController> controller;
};

TEST_F(UpdateControllerTest, MakingTheControllerStartsTheUpdaterAndChecksNothing) {
    make();
    EXPECT_EQ(*trace, Lines{"updater.start"});
    EXPECT_EQ(updater->calls, Lines{});
    EXPECT_EQ(&updater->delegate, channel.get());
    EXPECT_EQ(controller->cannotUpdate(), std::nullopt);
    executor.runUntilIdle();
    EXPECT_TRUE(alerts->shown().empty());
}

TEST_F(UpdateControllerTest, AnOfferedUpdateIsInstalledOnlyWhenTheUserSaysInstall) {
    struct Case {
        std::size_t button;
        std::string reply;
    };
    for (const Case& c : {Case{0, "install"}, Case{1, "decline"}}) {
        alerts = std::make_shared<platform::ScriptedAlertPresenter>();
        make();
        controller->checkForUpdates();
        std::optional<UpdateChoice> offered;
        alerts->answerNext(c.button);
        updater->ui.updateFound(itemOf("1.4.0", 140),
                                [&offered](UpdateChoice choice) { offered = choice; });
        // Never inside the updater's own call: the alert opens on a later turn.
        EXPECT_TRUE(alerts->shown().empty());
        EXPECT_EQ(text(offered), "no answer");
        executor.runUntilIdle();
        ASSERT_EQ(alerts->shown().size(), 1u);
        const auto& alert = alerts->shown()[0];
        EXPECT_EQ(alert.messageText, "Vorlane 1.4.0 is available");
        EXPECT_EQ(alert.buttons, (std::vector<platform::AlertButton>{{"Install"}, {"Not Now"}}));
        EXPECT_EQ(text(offered), c.reply) << "button " << c.button;
    }
}

TEST_F(UpdateControllerTest, AVerifiedUpdateIsInstalledAndTheUserChoosesWhenToRelaunch) {
    struct Case {
        std::size_t button;
        Lines relaunched;
    };
    for (const Case& c :
         {Case{0, {"/home/u/.local/lib/vorlane/current/bin/vorlane"}}, Case{1, {}}}) {
        alerts = std::make_shared<platform::ScriptedAlertPresenter>();
        relaunched.clear();
        make();
        controller->checkForUpdates();
        updater->ui.updateFound(itemOf("1.4.0", 140), [](UpdateChoice) {});
        executor.runUntilIdle();
        std::optional<UpdateChoice> ready;
        updater->ui.readyToInstall(itemOf("1.4.0", 140), platform::Ed25519PublicKey{},
                                   [&ready](UpdateChoice choice) { ready = choice; });
        // The user already said Install: no second question.
        EXPECT_EQ(text(ready), "install");
        alerts->answerNext(c.button);
        updater->ui.installed("/home/u/.local/lib/vorlane/versions/1.4.0", false);
        updater->finishCycle();
        executor.runUntilIdle();
        ASSERT_EQ(alerts->shown().size(), 2u);
        const auto& alert = alerts->shown()[1];
        EXPECT_EQ(alert.messageText, "Vorlane 1.4.0 is installed");
        EXPECT_EQ(alert.buttons, (std::vector<platform::AlertButton>{{"Relaunch"}, {"Later"}}));
        EXPECT_EQ(relaunched, c.relaunched) << "button " << c.button;
    }
}

// An alert stands beside the bar, unanswered, while other work of the program runs; its answer
// reaches the updater whenever it comes.
TEST_F(UpdateControllerTest, AnOfferStandsWhileTheProgramGoesOnAndIsAnsweredLater) {
    alerts->holdShown(true);
    make();
    controller->checkForUpdates();
    std::optional<UpdateChoice> offered;
    updater->ui.updateFound(itemOf("1.4.0", 140),
                            [&offered](UpdateChoice choice) { offered = choice; });
    executor.runUntilIdle();
    ASSERT_EQ(alerts->standing().size(), 1u);
    EXPECT_EQ(alerts->standing()[0].messageText, "Vorlane 1.4.0 is available");
    // Other turns of the program come and go; the question still stands.
    bool ranMeanwhile = false;
    executor.post([&ranMeanwhile] { ranMeanwhile = true; });
    executor.advanceBy(std::chrono::seconds(30));
    EXPECT_TRUE(ranMeanwhile);
    EXPECT_EQ(text(offered), "no answer");
    EXPECT_EQ(alerts->standing().size(), 1u);
    // A second check meanwhile asks nothing more.
    controller->checkForUpdates();
    EXPECT_EQ(updater->calls, Lines{"check"});
    ASSERT_TRUE(alerts->answerShown(0));
    EXPECT_EQ(text(offered), "install");
}

// The download's window and the controller's progress move on at most four times a second,
// whatever the updater tells, and the last of it is shown once that interval is over.
TEST_F(UpdateControllerTest, TheDownloadShowsHowFarItCameAtMostFourTimesASecond) {
    alerts->holdShown(true);
    make();
    int changes = 0;
    controller->setOnDownloadChange([&changes] { ++changes; });
    controller->checkForUpdates();
    auto item = itemOf("1.4.0", 140);
    item.archive.length = 20'500'000;
    updater->ui.updateFound(item, [](UpdateChoice) {});
    executor.runUntilIdle();
    ASSERT_TRUE(alerts->answerShown(0));
    updater->ui.downloadWillStart(item, item.archive.url);
    updater->ui.downloadExpectedLength(20'500'000);
    ASSERT_EQ(alerts->standing().size(), 1u);
    const auto window = [this] { return alerts->standing().at(0); };
    EXPECT_EQ(window().messageText, "Downloading Vorlane 1.4.0");
    EXPECT_EQ(window().informativeText, "0.0 of 20.5 MB");
    EXPECT_EQ(window().buttons,
              (std::vector<platform::AlertButton>{{"Hide"}, {"Cancel Download"}}));
    ASSERT_TRUE(controller->download());
    EXPECT_EQ(UpdateController::downloadLine(*controller->download()),
              "Downloading Vorlane 1.4.0: 0.0 of 20.5 MB");
    const int atStart = changes;
    // Ten tellings within 100 ms: the first shows at once, the rest wait for the interval.
    executor.advanceBy(std::chrono::milliseconds(300));
    for (int i = 1; i <= 10; ++i) {
        updater->ui.downloadReceived(static_cast<std::uint64_t>(i) * 100'000);
        executor.advanceBy(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(changes, atStart + 1);
    // What has come shows, though it is a small part of a megabyte.
    EXPECT_EQ(window().informativeText, "100.0 KB of 20.5 MB");
    executor.advanceBy(std::chrono::milliseconds(150));
    EXPECT_EQ(changes, atStart + 2);
    EXPECT_EQ(window().informativeText, "1.0 of 20.5 MB");
    EXPECT_EQ(controller->download()->received, 1'000'000u);
    // Nothing new: nothing more is told.
    executor.advanceBy(std::chrono::seconds(2));
    EXPECT_EQ(changes, atStart + 2);
}

// At 1 kB/s the download window and the status menu tell what has come in KB; once nothing came
// for fifteen seconds they say so, and the next arrival takes the words away again.
TEST_F(UpdateControllerTest, ADownloadThatReceivesNothingForAWhileSaysSo) {
    alerts->holdShown(true);
    make();
    controller->checkForUpdates();
    auto item = itemOf("1.4.0", 140);
    item.archive.length = 18'500'000;
    updater->ui.updateFound(item, [](UpdateChoice) {});
    executor.runUntilIdle();
    ASSERT_TRUE(alerts->answerShown(0));
    updater->ui.downloadWillStart(item, item.archive.url);
    ASSERT_EQ(alerts->standing().size(), 1u);
    const auto window = [this] { return alerts->standing().at(0).informativeText; };
    for (int second = 1; second <= 20; ++second) {
        executor.advanceBy(std::chrono::seconds(1));
        updater->ui.downloadReceived(static_cast<std::uint64_t>(second) * 1'000);
    }
    executor.advanceBy(std::chrono::seconds(1));
    EXPECT_EQ(window(), "20.0 KB of 18.5 MB");
    // Nothing more comes: the words wait for the fifteenth second.
    executor.advanceBy(std::chrono::seconds(13));
    EXPECT_EQ(window(), "20.0 KB of 18.5 MB");
    executor.advanceBy(std::chrono::seconds(2));
    EXPECT_EQ(window(), "20.0 KB of 18.5 MB, nothing received in the last 15 seconds");
    ASSERT_TRUE(controller->download());
    EXPECT_EQ(UpdateController::downloadLine(*controller->download()),
              "Downloading Vorlane 1.4.0: 20.0 KB of 18.5 MB, nothing received in the last 15 "
              "seconds");
    // The same count told again is no arrival.
    updater->ui.downloadReceived(20'000);
    executor.advanceBy(std::chrono::seconds(1));
    EXPECT_EQ(window(), "20.0 KB of 18.5 MB, nothing received in the last 15 seconds");
    updater->ui.downloadReceived(21'000);
    executor.advanceBy(std::chrono::seconds(1));
    EXPECT_EQ(window(), "21.0 KB of 18.5 MB");
}

// Hide leaves the download running (the status menu still shows it); Cancel Download on the
// window stops it, and so does the controller's cancel; either way the window goes and nothing
// is shown as under way.
TEST_F(UpdateControllerTest, TheDownloadWindowHidesOrCancelsTheDownload) {
    struct Case {
        std::string name;
        std::optional<std::size_t> button; // none: the status menu's row cancels
        bool cancelled;
    };
    for (const Case& c : {Case{"Hide", 0, false}, Case{"Cancel Download", 1, true},
                          Case{"the status menu's row", std::nullopt, true}}) {
        alerts = std::make_shared<platform::ScriptedAlertPresenter>();
        alerts->holdShown(true);
        make();
        controller->checkForUpdates();
        const auto item = itemOf("1.4.0", 140);
        updater->ui.updateFound(item, [](UpdateChoice) {});
        executor.runUntilIdle();
        ASSERT_TRUE(alerts->answerShown(0)) << c.name;
        updater->ui.downloadWillStart(item, item.archive.url);
        updater->ui.downloadExpectedLength(20'500'000);
        updater->ui.downloadReceived(6'100'000);
        if (c.button) {
            ASSERT_TRUE(alerts->answerShown(*c.button)) << c.name;
        } else {
            controller->cancelDownload();
        }
        EXPECT_TRUE(alerts->standing().empty()) << c.name;
        EXPECT_EQ(updater->calls, c.cancelled ? (Lines{"check", "cancel"}) : Lines{"check"})
            << c.name;
        EXPECT_EQ(controller->download().has_value(), !c.cancelled) << c.name;
        EXPECT_EQ(controller->checkInProgress(), !c.cancelled) << c.name;
        executor.runUntilIdle();
        // A cancel is the user's own answer: no error follows it.
        EXPECT_EQ(messages(), (Lines{"Vorlane 1.4.0 is available", "Downloading Vorlane 1.4.0"}))
            << c.name;
    }
}

TEST_F(UpdateControllerTest, EachEndOfACheckShowsItsAlert) {
    struct Case {
        std::string name;
        std::function<void(platform::update::UpdaterUserInterface&)> outcome;
        Lines messages;
        std::string informative = {};
    };
    const std::vector<Case> cases = {
        {"no update",
         [](auto& ui) { ui.noUpdateFound(UpdateError::make(UpdateErrorCode::feedMalformed)); },
         {"You\u2019re up to date"},
         "There is no newer version of Vorlane to install."},
        {"an archive that does not match",
         [](auto& ui) { ui.showError(UpdateError::make(UpdateErrorCode::archiveNotVerified)); },
         {"The update was not installed: it does not match what the update server signed."}},
        // As the updater hands an error on: the table's text, its detail in the cause.
        {"an error with the check that failed",
         [](auto& ui) {
             ui.showError(UpdateError::make(
                 UpdateErrorCode::archiveNotVerified,
                 std::make_shared<const UpdateError>(UpdateError::make(
                     UpdateErrorCode::archiveNotVerified, "its signature is not the release's"))));
         },
         {"The update was not installed: it does not match what the update server signed."},
         "Its signature is not the release's."},
        {"an error whose cause is another",
         [](auto& ui) {
             ui.showError(UpdateError::make(UpdateErrorCode::downloadFailed,
                                            std::make_shared<const UpdateError>(UpdateError::make(
                                                UpdateErrorCode::serverDidNotAnswer))));
         },
         {"The update could not be downloaded."},
         "The update server did not answer."},
        // An address is shown as it was written, never made a sentence's capital.
        {"a cause that starts with an address",
         [](auto& ui) {
             ui.showError(UpdateError::make(
                 UpdateErrorCode::downloadFailed,
                 std::make_shared<const UpdateError>(UpdateError::make(
                     UpdateErrorCode::downloadFailed,
                     "http://127.0.0.1:8080/feed.json answered nothing it could read"))));
         },
         {"The update could not be downloaded."},
         "http://127.0.0.1:8080/feed.json answered nothing it could read."},
        // So is a file's name, whatever starts the sentence.
        {"a cause that starts with a file's name",
         [](auto& ui) {
             ui.showError(UpdateError::make(UpdateErrorCode::feedNotVerified,
                                            "feed.json.sig was made with a key this copy does "
                                            "not trust"));
         },
         {"The list of updates failed its signature check."},
         "feed.json.sig was made with a key this copy does not trust."},
        {"a cause that starts with a file's name and a colon",
         [](auto& ui) {
             ui.showError(
                 UpdateError::make(UpdateErrorCode::manifestMismatch, "manifest.json: no entries"));
         },
         {"The update was not installed: its files do not match its list of contents."},
         "manifest.json: no entries."},
        {"a download cut short",
         [](auto& ui) {
             ui.showError(
                 UpdateError::make(UpdateErrorCode::downloadFailed,
                                   std::make_shared<const UpdateError>(UpdateError::make(
                                       UpdateErrorCode::downloadFailed,
                                       "the download stopped after 6.1 of 17.0 MB; the update "
                                       "server closed the connection"))));
         },
         {"The update could not be downloaded."},
         "The download stopped after 6.1 of 17.0 MB; the update server closed the connection."},
        {"the user's own decline",
         [](auto& ui) { ui.showError(UpdateError::make(UpdateErrorCode::declinedByUser)); },
         {}},
    };
    for (const auto& c : cases) {
        alerts = std::make_shared<platform::ScriptedAlertPresenter>();
        make();
        controller->checkForUpdates();
        c.outcome(updater->ui);
        updater->finishCycle();
        executor.runUntilIdle();
        EXPECT_EQ(messages(), c.messages) << c.name;
        if (!alerts->shown().empty()) {
            EXPECT_EQ(alerts->shown()[0].informativeText, c.informative) << c.name;
        }
    }
}

TEST_F(UpdateControllerTest, ACopyThatCannotUpdateSaysWhyAndAsksTheUpdaterForNothing) {
    struct Case {
        UpdateErrorCode why;
        std::string message;
        std::string mentions;
    };
    const std::vector<Case> cases = {
        {UpdateErrorCode::buildFolderCopy,
         "This copy runs from its build folder and does not update itself.", "scripts/install"},
        {UpdateErrorCode::packageManagedCopy,
         "This copy was installed by your package manager, which keeps it up to date.",
         "through your package manager"},
        {UpdateErrorCode::noFeedAddress,
         "This copy has no update server set and does not update itself.", "update.json"},
    };
    for (const auto& c : cases) {
        alerts = std::make_shared<platform::ScriptedAlertPresenter>();
        make(UpdateError::make(c.why));
        ASSERT_TRUE(controller->cannotUpdate());
        EXPECT_TRUE(controller->cannotUpdate()->is(c.why));
        controller->checkForUpdates();
        executor.runUntilIdle();
        ASSERT_EQ(messages(), Lines{c.message});
        EXPECT_NE(alerts->shown()[0].informativeText.find(c.mentions), std::string::npos)
            << alerts->shown()[0].informativeText;
        // Asked again, it says so again, and never asks the updater to check.
        controller->checkForUpdates();
        executor.runUntilIdle();
        EXPECT_EQ(alerts->shown().size(), 2u);
        EXPECT_EQ(updater->calls, Lines{});
    }
}

// A check the user asked for says so at once, in a window of its own, for as long as the update
// server has not answered: its answer, whichever it is, takes that window's place.
TEST_F(UpdateControllerTest, ACheckSaysItRunsAtOnceUntilItsAnswerComes) {
    struct Case {
        const char* name;
        std::function<void(FakeUpdater&)> answer;
        const char* shownThen; // the message that stands once the answer came
    };
    const std::vector<Case> cases = {
        {"an offer",
         [](FakeUpdater& u) { u.ui.updateFound(itemOf("1.4.0", 140), [](UpdateChoice) {}); },
         "Vorlane 1.4.0 is available"},
        {"nothing newer",
         [](FakeUpdater& u) {
             u.ui.noUpdateFound(UpdateError::make(UpdateErrorCode::noUpdateAvailable));
             u.finishCycle();
         },
         "You\u2019re up to date"},
        {"a server that never answered",
         [](FakeUpdater& u) {
             const auto error = UpdateError::make(UpdateErrorCode::serverDidNotAnswer);
             u.ui.showError(error);
             u.finishCycle(error);
         },
         "The update server did not answer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startACheckTheUserAsked();
        ASSERT_EQ(alerts->standing().size(), 1u);
        EXPECT_EQ(alerts->standing()[0].messageText, "Checking for Updates\u2026");
        EXPECT_EQ(alerts->standing()[0].buttons,
                  (std::vector<platform::AlertButton>{{"Hide"}, {"Cancel"}}));
        // Asking again while it waits brings it forward and asks the updater for nothing.
        controller->checkForUpdates();
        EXPECT_EQ(alerts->broughtForward(), 1u);

        c.answer(*updater);
        executor.runUntilIdle();
        ASSERT_EQ(alerts->standing().size(), 1u);
        EXPECT_EQ(alerts->standing()[0].messageText, c.shownThen);
        EXPECT_EQ(updater->calls, Lines{"check"});
    }
}

// Hide leaves the check running, and its answer still shows; Cancel stops it, and nothing more
// is shown of it.
TEST_F(UpdateControllerTest, TheCheckingWindowHidesOrCancelsTheCheck) {
    for (const std::size_t button : {0u, 1u}) {
        const bool cancels = button == 1;
        SCOPED_TRACE(cancels ? "Cancel" : "Hide");
        startACheckTheUserAsked();
        ASSERT_TRUE(alerts->answerShown(button));
        EXPECT_TRUE(alerts->standing().empty());
        EXPECT_EQ(updater->calls, cancels ? (Lines{"check", "cancel"}) : Lines{"check"});
        EXPECT_EQ(controller->checkInProgress(), !cancels);
        if (!cancels) {
            updater->ui.noUpdateFound(UpdateError::make(UpdateErrorCode::noUpdateAvailable));
            updater->finishCycle();
        }
        executor.runUntilIdle();
        EXPECT_EQ(messages(),
                  cancels ? (Lines{"Checking for Updates\u2026"})
                          : (Lines{"Checking for Updates\u2026", "You\u2019re up to date"}));
    }
}

TEST_F(UpdateControllerTest, OneCheckRunsAtATime) {
    make();
    controller->checkForUpdates();
    controller->checkForUpdates();
    EXPECT_EQ(updater->calls, Lines{"check"});
    // While its alert is open, another ask starts nothing either.
    updater->ui.noUpdateFound(UpdateError::make(UpdateErrorCode::feedMalformed));
    updater->finishCycle();
    alerts->setWhileOpen([this] { controller->checkForUpdates(); });
    executor.runUntilIdle();
    EXPECT_EQ(alerts->shown().size(), 1u);
    EXPECT_EQ(updater->calls, Lines{"check"});
    alerts->setWhileOpen({});
    controller->checkForUpdates();
    EXPECT_EQ(updater->calls, (Lines{"check", "check"}));
    EXPECT_TRUE(controller->checkInProgress());
}

TEST_F(UpdateControllerTest, TheAutomaticChecksChoiceIsTheUpdaters) {
    make();
    EXPECT_FALSE(controller->automaticallyChecksForUpdates());
    controller->setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(updater->automatic);
    EXPECT_TRUE(controller->automaticallyChecksForUpdates());
    EXPECT_EQ(updater->calls, Lines{"automatic true"});
}

TEST(UpdateChannelDelegate, AllowsExactlyThePreReleaseChannelWhileTheUserWantsIt) {
    const auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    PreReleaseChannelPreference preference(defaults);
    UpdateChannelDelegate delegate(preference);
    EXPECT_EQ(delegate.allowedChannels(), std::set<std::string>{});
    // The preference is read at each ask, so a change in Settings counts at the next check.
    preference.setEnabled(true);
    EXPECT_EQ(delegate.allowedChannels(), (std::set<std::string>{"prerelease"}));
    EXPECT_EQ(defaults->boolean("vorlane.update.preReleaseChannelEnabled"), true);
    preference.setEnabled(false);
    EXPECT_EQ(delegate.allowedChannels(), std::set<std::string>{});
    EXPECT_FALSE(delegate.shouldRelaunch());
}

// ---- The update settings actions ----

class UpdateSettingsActionsTest : public test_support::ExecutorFixture {
protected:
    ShellHarness shell{executor};
};

TEST_F(UpdateSettingsActionsTest, TheUpdateActionsReachTheControllerAndThePreference) {
    shell.make()->startUp();
    const auto actions = makeSettingsActions(shell.delegate);
    ASSERT_NE(shell.updater, nullptr);
    EXPECT_FALSE(actions.automaticUpdateChecksRead());
    actions.automaticUpdateChecksWrite(true);
    EXPECT_TRUE(shell.updater->automatic);
    EXPECT_TRUE(actions.automaticUpdateChecksRead());
    actions.checkForUpdates();
    EXPECT_EQ(shell.updater->calls, (Lines{"automatic true", "check"}));

    EXPECT_FALSE(actions.preReleaseChannelRead());
    actions.preReleaseChannelWrite(true);
    EXPECT_TRUE(actions.preReleaseChannelRead());
    EXPECT_EQ(shell.defaults->boolean("vorlane.update.preReleaseChannelEnabled"), true);
    // The updater's delegate allows what the settings chose.
    EXPECT_EQ(shell.updater->delegate.allowedChannels(), (std::set<std::string>{"prerelease"}));
}

TEST_F(UpdateSettingsActionsTest, WithoutAnUpdateControllerTheActionsAnswerAsTheTableSays) {
    struct Case {
        std::string name;
        bool startedUp;
        bool withUpdater;
    };
    for (const Case& c :
         {Case{"before start-up", false, true}, Case{"without an updater", true, false}}) {
        ShellHarness harness(executor);
        if (!c.withUpdater) {
            harness.deps.makeUpdater = {};
        }
        harness.make();
        if (c.startedUp) {
            harness.delegate->startUp();
        }
        harness.updater = nullptr;
        const auto actions = makeSettingsActions(harness.delegate);
        EXPECT_FALSE(actions.automaticUpdateChecksRead()) << c.name;
        actions.automaticUpdateChecksWrite(true);
        EXPECT_FALSE(actions.automaticUpdateChecksRead()) << c.name;
        actions.checkForUpdates();
        executor.runUntilIdle();
        EXPECT_TRUE(harness.alerts->shown().empty()) << c.name;
        EXPECT_EQ(harness.updater, nullptr) << c.name;
        // The pre-release preference is the delegate's own: it works all the same.
        actions.preReleaseChannelWrite(true);
        EXPECT_TRUE(actions.preReleaseChannelRead()) << c.name;
    }
}

// While a download runs, the status menu shows how far it came in place of Check for Updates,
// moves on while it stands open, and its Cancel Download row stops the download.
TEST_F(UpdateSettingsActionsTest, TheStatusMenuShowsTheDownloadAndCancelsIt) {
    shell.alerts->holdShown(true);
    shell.make()->startUp();
    FakeUpdater* updater = shell.updater;
    ASSERT_NE(updater, nullptr);
    const auto titles = [this] { return shell.statusItem->open().titles(); };
    EXPECT_EQ(titles(), (Lines{"Check for Updates\u2026", "Settings\u2026", "-", "Quit Vorlane"}));
    shell.delegate->checkForUpdates();
    const auto item = itemOf("1.4.0", 140);
    updater->ui.updateFound(item, [](UpdateChoice) {});
    executor.runUntilIdle();
    ASSERT_TRUE(shell.alerts->answerShown(0));
    updater->ui.downloadWillStart(item, item.archive.url);
    updater->ui.downloadExpectedLength(20'500'000);
    const int refreshes = shell.statusItem->refreshes;
    executor.advanceBy(std::chrono::seconds(1));
    updater->ui.downloadReceived(6'100'000);
    EXPECT_GT(shell.statusItem->refreshes, refreshes) << "an open menu is built again";
    const auto menu = shell.statusItem->open();
    EXPECT_EQ(menu.titles(), (Lines{"Downloading Vorlane 1.4.0: 6.1 of 20.5 MB", "Cancel Download",
                                    "Settings\u2026", "-", "Quit Vorlane"}));
    EXPECT_FALSE(menu.isEnabled(menu.items()[0]));
    EXPECT_TRUE(menu.choose("Cancel Download"));
    EXPECT_EQ(updater->calls, (Lines{"check", "cancel"}));
    EXPECT_EQ(titles(), (Lines{"Check for Updates\u2026", "Settings\u2026", "-", "Quit Vorlane"}));
    EXPECT_TRUE(shell.alerts->standing().empty());
}

TEST_F(UpdateSettingsActionsTest, AnOfferStillOpenWhenTheProgramEndsLeavesTheUpdatersDelegate) {
    shell.defaults->set("vorlane.update.preReleaseChannelEnabled", true);
    shell.make()->startUp();
    std::set<std::string> channelsAtTheAnswer;
    FakeUpdater* updater = shell.updater;
    shell.delegate->checkForUpdates();
    updater->ui.updateFound(itemOf("1.4.0", 140), [&](UpdateChoice) {
        // The updater goes on once answered, and may ask its delegate again.
        channelsAtTheAnswer = updater->delegate.allowedChannels();
    });
    // The program ends while the offer is open.
    shell.alerts->setWhileOpen([&] { shell.delegate.reset(); });
    executor.runUntilIdle();
    EXPECT_EQ(shell.alerts->shown().size(), 1u);
    EXPECT_EQ(channelsAtTheAnswer, (std::set<std::string>{"prerelease"}));
}

// ---- Over the platform's updater ----

// A program in a folder a build made (CMakeCache.txt at its top), as scripts/run starts it.
class BuildFolderCopy {
public:
    BuildFolderCopy() {
        std::filesystem::create_directories(scratch.path() / "bin");
        std::ofstream(scratch.path() / "CMakeCache.txt") << "# made by a build\n";
        std::ofstream(program()) << "not run\n";
    }
    std::filesystem::path program() const { return scratch.path() / "bin" / "vorlane"; }
    // Every path under the copy's folder, so a test sees that nothing was written there.
    std::set<std::string> contents() const {
        std::set<std::string> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.path())) {
            paths.insert(entry.path().lexically_relative(scratch.path()).string());
        }
        return paths;
    }

private:
    test_support::ScratchFolder scratch{"vorlane-build-copy"};
};

TEST_F(UpdateSettingsActionsTest, ABuildFolderCopySaysSoWhenCheckedAndWritesNothing) {
    const BuildFolderCopy copy;
    const auto before = copy.contents();
    shell.deps.makeUpdater = platformUpdaterMaker(copy.program(), shell.defaults);
    shell.make()->startUp();
    const auto actions = makeSettingsActions(shell.delegate);
    const auto keysBefore = shell.defaults->keys();
    actions.checkForUpdates();
    executor.runUntilIdle();
    ASSERT_EQ(shell.alerts->shown().size(), 1u);
    EXPECT_EQ(shell.alerts->shown()[0].messageText,
              "This copy runs from its build folder and does not update itself.");
    EXPECT_NE(shell.alerts->shown()[0].informativeText.find("scripts/install"), std::string::npos);
    EXPECT_EQ(copy.contents(), before);
    // Nothing of a check was kept either: no time of a last check, no feed's sequence.
    EXPECT_EQ(shell.defaults->keys(), keysBefore);
}

TEST_F(UpdateSettingsActionsTest, TheAutomaticChecksChoiceIsStoredAndOffUntilTheUserTurnsItOn) {
    const BuildFolderCopy copy;
    const auto actionsOver = [&](ShellHarness& harness) {
        harness.deps.makeUpdater = platformUpdaterMaker(copy.program(), harness.defaults);
        harness.make()->startUp();
        return makeSettingsActions(harness.delegate);
    };
    ShellHarness first(executor);
    const auto firstActions = actionsOver(first);
    EXPECT_FALSE(firstActions.automaticUpdateChecksRead());
    firstActions.automaticUpdateChecksWrite(true);
    EXPECT_TRUE(firstActions.automaticUpdateChecksRead());

    // The next start over the same user defaults (a relaunch) reads the choice back.
    ShellHarness relaunched(executor);
    relaunched.defaults = first.defaults;
    relaunched.deps.defaults = first.defaults;
    const auto relaunchedActions = actionsOver(relaunched);
    EXPECT_TRUE(relaunchedActions.automaticUpdateChecksRead());
    relaunchedActions.automaticUpdateChecksWrite(false);
    EXPECT_FALSE(firstActions.automaticUpdateChecksRead());

    // Another user's defaults: off.
    ShellHarness other(executor);
    EXPECT_FALSE(actionsOver(other).automaticUpdateChecksRead());
}

// "Check for Updates…" asked again while an earlier answer stands (a message, then the offer)
// checks nothing more: the answer standing comes forward, so the user sees it.
TEST_F(UpdateControllerTest, CheckingAgainWhileAnAnswerStandsBringsThatAnswerForward) {
    alerts->holdShown(true);
    make();
    controller->checkForUpdates();
    updater->ui.showError(UpdateError::make(UpdateErrorCode::noUpdateAvailable));
    updater->finishCycle();
    executor.runUntilIdle();
    ASSERT_EQ(alerts->standing().size(), 1u);
    const Lines asked = updater->calls;
    controller->checkForUpdates();
    executor.runUntilIdle();
    EXPECT_EQ(alerts->broughtForward(), 1u) << "the standing message stayed where it was";
    EXPECT_EQ(updater->calls, asked);
    EXPECT_EQ(alerts->standing().size(), 1u);

    ASSERT_TRUE(alerts->answerShown(0));
    controller->checkForUpdates();
    updater->ui.updateFound(itemOf("1.4.0", 140), [](UpdateChoice) {});
    executor.runUntilIdle();
    ASSERT_EQ(alerts->standing().size(), 1u);
    controller->checkForUpdates();
    EXPECT_EQ(alerts->broughtForward(), 2u) << "the standing offer stayed where it was";
}

} // namespace
} // namespace vorlane::shell
