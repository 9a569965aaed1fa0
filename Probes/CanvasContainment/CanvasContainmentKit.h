// What every leg of the canvas containment probe shares: the failure list and its reporter, the
// shipped canvas over a scratch asset store, the page-load waiter, the always-allow navigation
// rule and the hand-built control views that lift the canvas's seals one at a time, the shipped
// rule list, scratch folders, bounded page-script calls, and the probe-wide deadline that turns
// a leg stuck in the engine into a failure line.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Web/WebBlockRules.h"
#include "Platform/Web/WebCanvasView.h"
#include "Platform/Web/WebNavigation.h"
#include "Probes/Kit/ProbeReport.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane {
class AssetStore;
} // namespace vorlane

namespace vorlane::probes {

inline constexpr std::string_view canvasContainmentVariable = "VORLANE_PROBE_CANVAS_CONTAINMENT";
inline constexpr std::string_view canvasContainmentTag = "CANVAS-CONTAINMENT";
inline constexpr std::string_view canvasContainmentScratchPrefix =
    "vorlane-probe-canvas-containment-";

// Each evaluation in a page gives up after this long and counts as no answer.
inline constexpr platform::Duration containmentEvaluationTimeout = std::chrono::seconds(10);
// How often a wait asks whether its answer came.
inline constexpr platform::Duration containmentPoll = std::chrono::milliseconds(25);
// The engine's process starts with the first canvas of the run, so a page's first load may take
// far longer than the settle every page leg gives it after its load. A page that has not
// finished loading by the limit is judged as it stands; its load criterion fails.
inline constexpr platform::Duration containmentLoadLimit = std::chrono::seconds(15);
inline constexpr platform::Duration containmentPageSettle = std::chrono::milliseconds(300);
// Every leg must have run by then (a whole run takes well under a minute); past it the probe
// ends failed, naming the leg it was in.
inline constexpr platform::Duration containmentDeadline = std::chrono::seconds(150);

// ---- The failure list and the reporter ----

// The run's failure list: the names of the failed criteria in the order reported (a name
// reported failed twice is listed twice), with the report that prints every line.
class ContainmentFailureList {
public:
    explicit ContainmentFailureList(ProbeOutput output);

    // "PROBE <name>: OK" or ": FAIL", then " (<detail>)" when the detail is not empty; a failed
    // name joins the list.
    void report(std::string_view name, bool passed, std::string_view detail = {});
    // "PROBE <name>: SKIP (<reason>)": what cannot be measured on this system; never a failure.
    void skip(std::string_view name, std::string_view reason);

    const std::vector<std::string>& names() const { return report_.failures(); }
    ProbeReport& probeReport() { return report_; }

private:
    ProbeReport report_;
};

// Reports one criterion: name, passed, detail.
using ContainmentReporter =
    std::function<void(std::string_view name, bool passed, std::string_view detail)>;

// The reporter bound to the list: it prints and records exactly as the list's own report does.
ContainmentReporter reporterInto(std::shared_ptr<ContainmentFailureList> failures);

// ---- Scratch folders ----

// A new private folder "<prefix>XXXXXX" in the temporary folder; when none can be made the
// probe refuses (status 2) and the answer is empty.
std::filesystem::path makeProbeScratchFolder(std::string_view prefix);
// Removes the file or folder and all it holds; errors ignored.
void removeItemIgnoringError(const std::filesystem::path& item);

// ---- The shipped canvas ----

struct ShippedProbeCanvas {
    std::shared_ptr<platform::WebCanvasView> view;
    std::shared_ptr<AssetStore> store;
};

// An asset store over the folder; its file work is done at once, its tasks end on a later turn.
std::shared_ptr<AssetStore> makeScratchAssetStore(const std::filesystem::path& folder);

// The canvas web view exactly as the program makes one (the real factory, the asset scheme's
// answer over `folder` serving only `permitted`, the canvas page script and the shipped rule
// list), with no page loaded.
std::shared_ptr<platform::WebCanvasView> makeShippedCanvasView(std::filesystem::path folder,
                                                               std::set<std::string> permitted);

// A fresh scratch folder named with `prefix` (written into `folder`; the caller removes it), an
// asset store over it, and the shipped canvas over that store with no hash permitted.
ShippedProbeCanvas makeShippedProbeCanvas(std::filesystem::path& folder,
                                          std::string_view prefix = canvasContainmentScratchPrefix);

// "vorlane-asset" + suffix ("://leg-a/"), when that is a well-formed URL; none otherwise, and
// the page then loads with no base URL.
std::optional<std::string> containmentBaseURL(std::string_view suffix);

// Keeps a view to the end of the process instead of letting it go: one whose page never
// answered may sit inside a modal loop of its own, and tearing a page down from within that loop
// crashes the engine.
void keepUnansweredViewToProcessEnd(std::shared_ptr<platform::WebCanvasView> view);

// ---- Controls that lift the seals ----

// The control navigation rule: every navigation allowed at once, no scheme checked, nothing
// counted, unlike the canvas's own rule.
class AlwaysAllowNavigationPolicy final {
public:
    platform::WebNavigationVerdict decide(const platform::WebNavigationAction&) const {
        return platform::WebNavigationVerdict::allow;
    }
    // The rule as a view's decider.
    static platform::WebNavigationDecider decider();
};

// A view with nothing of the canvas: script on, no scheme of its own, requests of every scheme
// let through, every navigation allowed, no rule list, no page script.
std::shared_ptr<platform::WebCanvasView> makeWideOpenProbeView();

// A hand-built lifted view: script on, no page script, requests of other schemes let through,
// navigation decided by `navigation`; the asset scheme answered over `assetFolder` (serving
// only `permitted`) when a folder is given; `blockRules` applied when given.
std::shared_ptr<platform::WebCanvasView> makeLiftedProbeView(
    platform::WebNavigationDecider navigation, std::optional<std::filesystem::path> assetFolder,
    std::optional<platform::WebBlockRules> blockRules, std::set<std::string> permitted = {});

// The shipped canvas rule list, compiled as a canvas compiles it; none when it does not compile.
std::optional<platform::WebBlockRules> compileShippedCanvasRuleList();

// ---- Waiting for a page ----

// Waits for the load events of one view. It only watches: the view's navigation rule, made with
// the view, stays what it was. An event that came while nobody waited is remembered, so a wait
// begun after the page's load ended still ends at once; two events while one caller waits end
// that wait once. Main thread only; one waiter at a time.
class LoadWatcher final {
public:
    // Events before the watcher was made are not its own.
    explicit LoadWatcher(std::shared_ptr<platform::WebCanvasView> view);

    // True for a finished load, false for a failed one or when the view went away. No time-out
    // of its own: bound it with the caller's.
    platform::Task<bool> waitForFinish(platform::Executor& executor);

private:
    static platform::Task<bool> wait(std::weak_ptr<platform::WebCanvasView> view,
                                     std::shared_ptr<std::uint64_t> claimed,
                                     platform::Executor* executor);

    std::weak_ptr<platform::WebCanvasView> view_;
    std::shared_ptr<std::uint64_t> claimed_;
};

// ---- Page scripts ----

// Runs a script text as it is (its completion value is the answer), one at a time, bounded by
// the evaluation time-out: the answer's JSON text; none when it threw, ended undefined, or
// gave no answer in time.
platform::Task<std::optional<std::string>>
evaluateContainmentScript(std::shared_ptr<platform::WebCanvasView> view, std::string script,
                          platform::Executor* executor);
// The answer when it is text; none otherwise.
platform::Task<std::optional<std::string>>
evaluateContainmentText(std::shared_ptr<platform::WebCanvasView> view, std::string script,
                        platform::Executor* executor);
// True only when the answer is the Boolean true.
platform::Task<bool> evaluateContainmentFlag(std::shared_ptr<platform::WebCanvasView> view,
                                             std::string script, platform::Executor* executor);

// How a run of a page's dialog script ended: its answer as text (none when it threw, was no
// text or did not come in time) and how many dialogs reached the screen while it ran.
struct DialogScriptOutcome {
    std::optional<std::string> ran;
    int dialogsShown = 0;

    // The page's dialogs went nowhere and its script carried on to its value.
    bool suppressed() const {
        return dialogsShown == 0 && ran == std::optional<std::string>("ran");
    }
};

// Waits, a poll at a time, until `answered` holds or `limit` has passed; after each poll that
// finds no answer, `closeShownDialog` asks the dialog shown then, if any, to close (true when one
// was shown). How many times it found one. A dialog on the screen already fails the check it
// serves; closed, it lets the page's script and the engine behind it go on, so the legs after it
// measure instead of waiting out their time-outs behind its modal loop.
platform::Task<int> closeDialogsUntilAnswered(platform::Executor& executor,
                                              std::function<bool()> answered,
                                              std::function<bool()> closeShownDialog,
                                              platform::Duration limit);

// Runs the three-dialog script in the page, bounded by the evaluation time-out, closing every
// dialog that reaches the screen meanwhile (through `closeShownDialog`, the program's modal
// window unless told otherwise).
platform::Task<DialogScriptOutcome>
evaluateDialogScript(std::shared_ptr<platform::WebCanvasView> view, platform::Executor* executor,
                     std::function<bool()> closeShownDialog = {});

// One named argument handed to a page function as a value, never as script text.
using ContainmentArgument = std::pair<std::string, nlohmann::json>;

// Calls `body` as the body of an async function of the named arguments in the page's world and
// awaits what it returns: its JSON text; none when it threw or rejected, could not be called or
// did not settle within the evaluation time-out.
platform::Task<std::optional<std::string>>
callContainmentFunction(std::shared_ptr<platform::WebCanvasView> view, std::string body,
                        std::vector<ContainmentArgument> arguments, platform::Executor* executor);

// The platform's text of an answer: the JSON text, or "nil" when there is none.
std::string describeContainmentAnswer(const std::optional<std::string>& answerJson);
// The answer's text when it is a JSON string; none otherwise.
std::optional<std::string> containmentAnswerText(const std::optional<std::string>& answerJson);
// Whether the answer is the JSON true.
bool containmentAnswerIsTrue(const std::optional<std::string>& answerJson);

// ---- The probe-wide deadline ----

// Arms the one deadline of the process: when `limit` passes before the probe ended the process,
// it prints "FAIL <tag> timed out in <leg>" and ends the process with status 1. It rides the
// main executor's timers, which also fire inside the nested event loops a stuck engine call may
// run, so a leg that never returns still ends as a failure line.
void armProbeWideDeadline(platform::Executor& executor, ProbeOutput output, std::string tag,
                          platform::Duration limit);
// Names the leg the deadline names when it fires ("leg-a"); "start" until the first leg.
void enterProbeLeg(std::string leg);
// The leg named last.
const std::string& currentProbeLeg();
// "FAIL <tag> timed out in <leg>".
std::string probeDeadlineLine(std::string_view tag, std::string_view leg);

// The system's own version text (the kernel's name, release and version), for the lines that
// record where the probe ran.
std::string operatingSystemVersionString();

} // namespace vorlane::probes
