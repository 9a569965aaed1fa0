// The bar step probe's frame: the fixture bar and its settings window, the ten gesture legs, the
// phases in order, the teardown and the verdict.
#include "Probes/StepHistory/BarStepProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/ContextKey.h"
#include "Hosting/History/HistoryStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/StagedSteps.h"
#include "Probes/StepHistory/BarStepRun.h"

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <utility>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

// The order matters: the first five names are matched by index with the identities kept in the
// run. The sixth is shown on the bar but gets no identity there.
const std::vector<std::string>& fixtureNames() {
    static const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f"};
    return names;
}

std::vector<WindowInfo> fixtureWindows() {
    std::vector<WindowInfo> windows;
    for (const auto& name : fixtureNames()) {
        std::string upper = name;
        for (auto& c : upper) {
            // The cast to unsigned char is needed because toupper is undefined for negative values
            // other than EOF, which a plain char can hold. The name a gives the title BarStepA.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        windows.push_back(makeDragProbeWindow(name, "BarStep" + upper));
    }
    return windows;
}

// The settings window opened over the bar as its Settings command opens it, then put away: the
// bar names its undo steps by the window's rows from then on, and the window shows again for the
// header phase.
void buildSettingsWindow(BarStepRun& run) {
    // Opening comes before hiding, because the order phase later reads the window's destinations
    // to choose the setting it drives.
    driving::openSettingsWindow(
        *run.bar, {false, platform::windowSystemOrigin(
                              platform::Point{probeOffscreenOrigin, probeOffscreenOrigin})});
    driving::hideSettingsWindow(*run.bar);
}

// Each leg's preparation: nothing, a group of D and C made by a drag under its token, or the
// group of C and D made from the menu; every group preparation first takes apart the fixture
// groups a leg before left.
enum class LegPreparation { none, draftGroup, menuGroup };

// One gesture to judge, with what has to be on the bar before it. The token matters for the draft
// group alone. A leg with an empty gesture is not skipped: it changes nothing, and so it fails.
struct GestureLeg {
    std::string name;
    LegPreparation preparation = LegPreparation::none;
    std::string token;
    std::function<void()> gesture;
};

// The parameters are taken by value because the coroutine uses them after it has been suspended,
// when a caller's temporary could be gone.
platform::Task<void> prepareLeg(std::shared_ptr<BarStepRun> run, LegPreparation preparation,
                                std::string token) {
    if (preparation == LegPreparation::none) {
        co_return;
    }
    std::vector<ItemIdentity> fixtures = run->fixtures();
    co_await clearFixtureGroups(run->bar, std::move(fixtures), run->executor);
    // A group made this way gets no token from the leg, so the rename and dissolve legs look it up
    // when they run.
    if (preparation == LegPreparation::menuGroup) {
        makeBarStepGroup(*run);
        co_return;
    }
    const ItemIdentity target = run->d;
    const ItemIdentity dragged = run->c;
    // The group is created under the leg's own token, so that the gesture can name the same group
    // later without having to search for it.
    const std::function<void(DragDraft&)> edit = [target, dragged, token](DragDraft& draft) {
        draft.create(target, dragged, token, 1);
    };
    performDraftGesture(*run->bar, dragged, edit);
}

// Prepares the bar, takes a snapshot, makes the gesture and steps back, and passes when the bar
// equals the snapshot again. In the join leg, for example, the snapshot holds the group of C and
// D, the gesture adds E, and the step back must leave the group with C and D in it.
platform::Task<void> runLeg(std::shared_ptr<BarStepRun> run, GestureLeg leg) {
    co_await prepareLeg(run, leg.preparation, leg.token);
    co_await refreshProbeBarUnlessDragging(run->bar);
    // The preparation is a step of its own before the gesture's.
    co_await settleBarStep(run);
    // Taken once the preparation has settled. An earlier snapshot would count the preparation as
    // part of the gesture, and one step back could not reach it.
    const BarState before = barStateSnapshot(*run->bar);
    if (leg.gesture) {
        leg.gesture();
    }
    std::function<bool()> changed = barStateIsNot(run, before);
    co_await settleBarStepUntil(run, std::move(changed));
    // Decided before stepping back, while the gesture's result is still on the bar.
    const bool unchanged = barStateSnapshot(*run->bar) == before;
    // A gesture that changed nothing has no way back to wait for: the step is given its whole
    // time, as a gesture that did change the bar is when its way back never lands.
    std::function<bool()> back =
        unchanged ? std::function<bool()>([] { return false; }) : barStateIs(run, before);
    co_await stepBarBackUntil(run, std::move(back));
    bool passed = false;
    std::string detail;
    // An unchanged bar is failed outright. Comparing it with the snapshot could succeed although
    // no step was ever tested, so the detail lists the groups that were present instead.
    if (!unchanged) {
        passed = barStateSnapshot(*run->bar) == before;
    } else {
        std::vector<std::string> roster;
        for (const auto& record : before.groups) {
            roster.push_back(rosterEntry(record));
        }
        detail = "the gesture changed nothing, so the leg proved nothing; roster=" +
                 quotedListForm(roster);
    }
    // The leg's name becomes part of the criterion, as in ac1-a-group-join, so names must differ
    // between legs.
    run->report.criterion("ac1-" + leg.name, passed, detail);
}

// Relies on the last record being the group made last. The token is returned as a copy, so the
// caller can change or remove the group while it still holds it. With no groups the gesture does
// nothing, and its leg then fails as unchanged.
std::optional<std::string> lastGroupToken(const BarController& bar) {
    const auto& records = inspection::userGroupRecords(bar);
    if (records.empty()) {
        return std::nullopt;
    }
    return records.back().identityToken;
}

// Builds the legs from three wrappers: one for a drag, one for a framed store write and one for an
// act on the last group. The closures hold the run weakly, so they do not keep it alive, and do
// nothing once it is gone.
std::vector<GestureLeg> gestureLegs(const std::shared_ptr<BarStepRun>& run) {
    const std::weak_ptr<BarStepRun> weak = run;
    // The dragged window is given as a pointer to a member, so its identity is read from the run
    // when the gesture is made and not when the list is built.
    const auto draft = [weak](ItemIdentity BarStepRun::*dragged,
                              std::function<void(BarStepRun&, DragDraft&)> edit) {
        return [weak, dragged, edit] {
            const auto live = weak.lock();
            if (!live) {
                return;
            }
            // Refers to local variables, so the edit has to be finished by the time
            // performDraftGesture returns.
            const std::function<void(DragDraft&)> apply = [&live, &edit](DragDraft& next) {
                edit(*live, next);
            };
            performDraftGesture(*live->bar, (*live).*dragged, apply);
        };
    };
    const auto store = [weak](std::function<void(BarStepRun&)> write) {
        return [weak, write] {
            const auto live = weak.lock();
            if (!live) {
                return;
            }
            performStoreGesture(*live->bar, [&live, &write] { write(*live); });
        };
    };
    // The token is looked up at the moment of the gesture. When the list of legs is built, the
    // group that the preparation makes does not exist yet.
    const auto lastGroup = [weak](std::function<void(BarController&, const std::string&)> act) {
        return [weak, act] {
            const auto live = weak.lock();
            if (!live) {
                return;
            }
            if (const auto token = lastGroupToken(*live->bar)) {
                act(*live->bar, *token);
            }
        };
    };
    const ContextKey everywhere = ContextKey::everywhere();
    std::vector<GestureLeg> legs;
    legs.push_back({"a-reposition",
                    LegPreparation::none,
                    {},
                    draft(&BarStepRun::a,
                          [](BarStepRun& r, DragDraft& next) { next.reorderTopLevel(r.a, 2); })});
    legs.push_back({"a-group-create",
                    LegPreparation::none,
                    {},
                    draft(&BarStepRun::a, [](BarStepRun& r, DragDraft& next) {
                        next.create(r.b, r.a, "group:usergroup:probe-create", 1);
                    })});
    // The token stands twice, once for the preparation and once in the edit, and the two must be
    // equal. The same holds for the reorder leg below. If they differed, the edit would name a
    // group that was not prepared.
    legs.push_back({"a-group-join", LegPreparation::draftGroup, "group:usergroup:probe-join",
                    draft(&BarStepRun::e, [](BarStepRun& r, DragDraft& next) {
                        next.join(r.e, "group:usergroup:probe-join", std::nullopt);
                    })});
    legs.push_back({"an-in-group-reorder", LegPreparation::draftGroup,
                    "group:usergroup:probe-order",
                    draft(&BarStepRun::c, [](BarStepRun& r, DragDraft& next) {
                        next.reorderMember(r.c, "group:usergroup:probe-order", 0);
                    })});
    // The edit names no group here, just the window that leaves. The token is there for the
    // preparation.
    legs.push_back(
        {"a-group-leave", LegPreparation::draftGroup, "group:usergroup:probe-leave",
         draft(&BarStepRun::c, [](BarStepRun& r, DragDraft& next) { next.leave(r.c, 0); })});
    legs.push_back({"a-group-rename",
                    LegPreparation::menuGroup,
                    {},
                    lastGroup([](BarController& bar, const std::string& token) {
                        driving::renameUserGroup(bar, token, "Probe Renamed");
                    })});
    legs.push_back({"a-group-dissolve",
                    LegPreparation::menuGroup,
                    {},
                    lastGroup([](BarController& bar, const std::string& token) {
                        driving::ungroupUserGroup(bar, token);
                    })});
    // The three store gestures leave the records a drop, a removal and a look edit leave, framed
    // as the bar frames a store gesture, whose one step is what these legs judge. They are keyed
    // under the grouping source, where no act on the fixture's windows writes, so they are
    // planted.
    const auto membershipAfter = [everywhere](const BarStepRun& r, const ItemIdentity& identity,
                                              bool kept) {
        // Starts from the override already in place, so the entries of other windows are kept when
        // the record is planted.
        MembershipOverride value =
            inspection::membershipOverride(*r.bar, builtin::grouping, everywhere);
        // The identity is taken out of both collections before it goes into one of them. If E was
        // listed as removed and is now kept, it ends up once among the added and no longer among
        // the removed.
        std::erase(value.added, identity);
        value.removed.erase(identity);
        if (kept) {
            value.added.push_back(identity);
        } else {
            value.removed.insert(identity);
        }
        staging::PlantedOverrides records;
        records.memberships.push_back(MembershipOverrideRecord{
            everywhere, builtin::grouping, value.added,
            std::vector<ItemIdentity>(value.removed.begin(), value.removed.end())});
        return records;
    };
    // Plants E as an added member, and the next leg plants A as a removed one. Each leg steps its
    // own record back, so the second starts from the override as it was before the first.
    legs.push_back(
        {"an-external-drop", LegPreparation::none, {}, store([membershipAfter](BarStepRun& r) {
             staging::plantOverrides(*r.bar, membershipAfter(r, r.e, true));
         })});
    legs.push_back(
        {"an-off-bar-removal", LegPreparation::none, {}, store([membershipAfter](BarStepRun& r) {
             staging::plantOverrides(*r.bar, membershipAfter(r, r.a, false));
         })});
    legs.push_back(
        {"a-per-item-look-edit", LegPreparation::none, {}, store([everywhere](BarStepRun& r) {
             RenderOverride look;
             // Only the label is set. The rest of the look stays at its defaults.
             look.label = "Probe Look";
             staging::PlantedOverrides records;
             records.looks.push_back(
                 PresetRenderOverride{everywhere, builtin::grouping, r.b, look});
             staging::plantOverrides(*r.bar, records);
         })});
    return legs;
}

// The fixture is torn down before the verdict is given, so the stores are already back in place
// when the report ends. The exit value is 0 when the report passed and 1 otherwise.
void finish(BarStepRun& run) {
    tearDownBarStepFixture(run);
    const bool passed = run.report.passed();
    run.report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(barStepTag) + " " +
                           run.report.verdictDetail(),
                       passed ? 0 : 1);
}

// For runs that cannot go on. It ends with 1 whatever criteria have passed so far, after the same
// teardown as a full run.
void abortRun(BarStepRun& run, const std::string& line) {
    tearDownBarStepFixture(run);
    run.report.endWith(line, 1);
}

// The probe is taken by value because this coroutine runs detached, and the caller's reference may
// be gone before it ends.
platform::Task<void> driveBarStep(ProbeRun probe) {
    platform::assertMainThread("BarStepProbe.run");
    auto run = std::make_shared<BarStepRun>(probe);
    run->executor = probe.executor;

    auto made = makeProbeScratch("vorlane-bar-step-probe-");
    // Nothing has been redirected at this point, so there is nothing to tear down, and the run is
    // reported as unmeasured and not as failed.
    if (!made.folder) {
        run->report.finishUnmeasured(barStepTag, made.failure);
        co_return;
    }
    run->scratch = *made.folder;
    // The earlier folder is remembered before the new one is set, since the teardown puts it back.
    // From here on each early exit has to go through abortRun.
    run->historyBefore = HistoryStore::testOverrideDirectoryURL();
    HistoryStore::setTestOverrideDirectoryURL(run->scratch);

    const auto windows = fixtureWindows();
    run->windows = probeWindowsOf(windows);
    run->spaces = std::make_shared<DragProbeSpaceService>();
    // The stored state phase switches to the other Space and back by these same two names. Both
    // have the same windows, so a change of Space alone brings no different roster.
    run->spaces->currentSpaceID = "probe.space.bar-step";
    run->spaces->rosterBySpace["probe.space.bar-step"] = windows;
    run->spaces->rosterBySpace["probe.space.bar-step.other"] = windows;

    run->bar = co_await makeProbeBarController(run->windows, run->spaces, true);
    if (!run->bar) {
        abortRun(*run, "FAIL BAR-STEP the fixtures did not render: []");
        co_return;
    }
    buildSettingsWindow(*run);

    // In the order of the fixture names. A slot added here needs a name at the same index, and the
    // loop's count has to follow.
    ItemIdentity* slots[] = {&run->a, &run->b, &run->c, &run->d, &run->e};
    for (std::size_t index = 0; index < 5; ++index) {
        const auto found = fixtureIdentity(fixtureNames()[index], *run->bar);
        // One window that was not rendered ends the run, since every gesture names its windows by
        // these identities. The line lists what was rendered instead.
        if (!found) {
            const std::string line = "FAIL BAR-STEP the fixtures did not render: " +
                                     quotedListForm(renderedIdentityTexts(*run->bar));
            abortRun(*run, line);
            co_return;
        }
        *slots[index] = *found;
    }

    // The order is fixed. The order phase finds the setting and stores the menu settings that the
    // next two phases use, and the header phase comes last because it stops this bar and puts a
    // fresh one in its place.
    co_await runBarStepGestureLegs(run);
    const bool subjectFound = co_await runBarStepOrderPhase(run);
    if (!subjectFound) {
        abortRun(*run,
                 "FAIL BAR-STEP no declared picker to drive the settings half of one history");
        co_return;
    }
    co_await runBarStepMenuPhase(run);
    co_await runBarStepStoredStatePhase(run);
    co_await runBarStepHeaderPhase(run);
    finish(*run);
}

} // namespace

// Has no condition to wait for, so it suits places where the result of an act is not known
// beforehand, as after a leg's preparation.
platform::Task<bool> settleBarStep(std::shared_ptr<BarStepRun> run) {
    co_return co_await waitForSettledSteps(run->bar, run->executor, historySettleWait);
}

// The condition says what the act should have brought about. Whether it held in the end is judged
// by the callers from a new reading, and they do not use the returned value.
platform::Task<bool> settleBarStepUntil(std::shared_ptr<BarStepRun> run,
                                        std::function<bool()> landed) {
    co_return co_await waitForSettledSteps(run->bar, run->executor, historySettleWait,
                                           std::move(landed));
}

platform::Task<bool> stepBarBackUntil(std::shared_ptr<BarStepRun> run,
                                      std::function<bool()> landed) {
    co_return co_await stepBackUntil(run->bar, run->executor, std::move(landed));
}

platform::Task<bool> stepBarForwardUntil(std::shared_ptr<BarStepRun> run,
                                         std::function<bool()> landed) {
    co_return co_await stepForwardUntil(run->bar, run->executor, std::move(landed));
}

// For judging that a step did not do something. The pause runs its full length even if the bar is
// back at once, so a late write still falls within it.
platform::Task<void> stepBarBackForTheWholeWait(std::shared_ptr<BarStepRun> run) {
    co_await stepBack(run->bar, run->executor);
    co_await probePause(*run->executor, historySettleWait);
}

// The closure owns its copy of the state and shares the run, so it stays valid through the wait it
// is passed to. The bar is looked up at each call, because the run's bar can be replaced.
std::function<bool()> barStateIs(std::shared_ptr<BarStepRun> run, BarState state) {
    return [run = std::move(run), state = std::move(state)] {
        return run->bar && barStateSnapshot(*run->bar) == state;
    };
}

// Not the exact opposite of barStateIs: without a bar both are false, so a missing bar is not
// taken for a changed one.
std::function<bool()> barStateIsNot(std::shared_ptr<BarStepRun> run, BarState state) {
    return [run = std::move(run), state = std::move(state)] {
        return run->bar && !(barStateSnapshot(*run->bar) == state);
    };
}

// An empty value is a valid thing to wait for and matches a setting with no value. The order phase
// uses this to wait for v0, which may be empty.
std::function<bool()> subjectValueIs(std::shared_ptr<BarStepRun> run,
                                     std::optional<std::string> value) {
    return [run = std::move(run), value = std::move(value)] {
        return run->bar && subjectValue(*run) == value;
    };
}

std::function<bool()> hostSettingIs(std::shared_ptr<BarStepRun> run, std::string key,
                                    std::string value) {
    return [run = std::move(run), key = std::move(key), value = std::move(value)] {
        return run->bar && barSettingValue(*run->bar, std::string(inspection::hostSettingsOwner()),
                                           key) == value;
    };
}

// The second condition is not evaluated while the first is false. Results can be nested, as the
// order phase does to wait for three settings at once.
std::function<bool()> bothHold(std::function<bool()> first, std::function<bool()> second) {
    return [first = std::move(first), second = std::move(second)] { return first() && second(); };
}

// Groups the same two windows each time, C and D. It does not wait, so callers settle the step
// before they read the bar.
void makeBarStepGroup(BarStepRun& run) {
    driving::makeUserGroup(*run.bar, {run.c, run.d});
}

// Empty when no subject has been chosen and also when the setting has no value. The run must still
// have a bar.
std::optional<std::string> subjectValue(const BarStepRun& run) {
    if (!run.subject) {
        return std::nullopt;
    }
    return barSettingValue(*run.bar, run.subject->extensionID, run.subject->key);
}

void writeBarStepSetting(BarStepRun& run, const std::string& owner, const std::string& key,
                         const std::string& value) {
    driving::writeSetting(*run.bar, owner, key, value);
}

// Used by both the normal end and the aborted one, so it accepts a run whose bar was never built
// or could not be rebuilt. The bar is stopped before the stores are changed back, so that it does
// not run on over the restored ones.
void tearDownBarStepFixture(BarStepRun& run) {
    platform::assertMainThread("tearDownBarStepFixture");
    if (run.bar) {
        driving::hideSettingsWindow(*run.bar);
        driving::stopBar(*run.bar);
    }
    // The stores go back to the redirections before the fixture bar (the history's among them),
    // then the history to the one before this run: never to none, which would point it at the
    // user's own versions.
    clearProbeStoreOverrides();
    HistoryStore::setTestOverrideDirectoryURL(run.historyBefore);
    std::error_code ignored;
    // The folder is removed last, when the history no longer points into it. A failure to remove
    // it is ignored and does not change the verdict.
    fs::remove_all(run.scratch, ignored);
}

platform::Task<void> runBarStepGestureLegs(std::shared_ptr<BarStepRun> run) {
    auto legs = gestureLegs(run);
    // The legs run one at a time on the same bar, each waiting for the one before. A leg is moved
    // out of the list as it starts, so the list can be used just once.
    for (auto& leg : legs) {
        co_await runLeg(run, std::move(leg));
    }
}

void runBarStepProbe(const ProbeRun& probe) {
    // Returns at once and leaves the run to the executor. The outcome reaches the outside through
    // the report, not through this call.
    platform::spawn(*probe.executor, &driveBarStep, probe).detach();
}

} // namespace vorlane::probes
