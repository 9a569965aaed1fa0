// The containment legs' shared pieces, over the program's own canvas factory and the platform's
// web views.
#include "Probes/CanvasContainment/CanvasContainmentKit.h"

#include "Hosting/Canvas/CanvasContentRuleList.h"
#include "Hosting/Canvas/CanvasPages.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/UI/WindowSystemPointer.h"
#include "Platform/Web/CanvasNavigationPolicy.h"
#include "Platform/Web/CanvasWebViewFactory.h"
#include "Probes/CanvasContainment/CanvasContainmentIsolation.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Support/ProbeWebBridge.h"
#include "Vorlane/Background/AssetSchemeAnswer.h"

#include <sys/utsname.h>

#include <system_error>

namespace vorlane::probes {

namespace fs = std::filesystem;

namespace {

// The stores of the legs do their file work at once; their tasks still end on a later turn.
platform::Worker& containmentWorker() {
    static platform::InlineWorker worker;
    return worker;
}

struct DeadlineState {
    std::string leg = "start";
    bool armed = false;
};

DeadlineState& deadlineState() {
    static DeadlineState state;
    return state;
}

platform::Task<void> fireDeadline(platform::Executor* executor, ProbeOutput output, std::string tag,
                                  platform::Duration limit) {
    co_await probePause(*executor, limit);
    ProbeReport report(std::move(output));
    report.endWith(probeDeadlineLine(tag, deadlineState().leg), 1);
}

} // namespace

// ---- The failure list and the reporter ----

ContainmentFailureList::ContainmentFailureList(ProbeOutput output) : report_(std::move(output)) {}

void ContainmentFailureList::report(std::string_view name, bool passed, std::string_view detail) {
    report_.criterion(name, passed, detail);
}

void ContainmentFailureList::skip(std::string_view name, std::string_view reason) {
    report_.skipped(name, reason);
}

ContainmentReporter reporterInto(std::shared_ptr<ContainmentFailureList> failures) {
    return [failures = std::move(failures)](std::string_view name, bool passed,
                                            std::string_view detail) {
        failures->report(name, passed, detail);
    };
}

// ---- Scratch folders ----

fs::path makeProbeScratchFolder(std::string_view prefix) {
    return probeScratchOrRefuse(prefix).value_or(fs::path());
}

void removeItemIgnoringError(const fs::path& item) {
    if (item.empty()) {
        return;
    }
    std::error_code error;
    fs::remove_all(item, error);
}

// ---- The shipped canvas ----

std::shared_ptr<AssetStore> makeScratchAssetStore(const fs::path& folder) {
    return std::make_shared<AssetStore>(folder, containmentWorker());
}

std::shared_ptr<platform::WebCanvasView> makeShippedCanvasView(fs::path folder,
                                                               std::set<std::string> permitted) {
    platform::assertMainThread("makeShippedCanvasView");
    // As the program's canvas port makes every canvas.
    auto canvas = platform::CanvasWebViewFactory::makeWebView(
        assetSchemeAnswer(std::move(folder), std::move(permitted)), CanvasUserScript::source(),
        CanvasContentRuleList::encoded());
    return canvas.view;
}

ShippedProbeCanvas makeShippedProbeCanvas(fs::path& folder, std::string_view prefix) {
    folder = makeProbeScratchFolder(prefix);
    ShippedProbeCanvas canvas;
    canvas.store = makeScratchAssetStore(folder);
    canvas.view = makeShippedCanvasView(folder, {});
    return canvas;
}

void keepUnansweredViewToProcessEnd(std::shared_ptr<platform::WebCanvasView> view) {
    platform::assertMainThread("keepUnansweredViewToProcessEnd");
    // Never destroyed: the process ends with _Exit after its verdict.
    static auto* kept = new std::vector<std::shared_ptr<platform::WebCanvasView>>();
    if (view) {
        kept->push_back(std::move(view));
    }
}

std::optional<std::string> containmentBaseURL(std::string_view suffix) {
    const std::string text = platform::assetURLScheme() + std::string(suffix);
    // A URL of the scheme: "<scheme>://<host>/...", with a host of at least one character.
    const auto separator = text.find("://");
    if (separator == std::string::npos || separator + 3 >= text.size() ||
        text[separator + 3] == '/' || text.find_first_of(" \t\r\n") != std::string::npos) {
        return std::nullopt;
    }
    return text;
}

// ---- Controls that lift the seals ----

platform::WebNavigationDecider AlwaysAllowNavigationPolicy::decider() {
    return [](const platform::WebNavigationAction& action) {
        return AlwaysAllowNavigationPolicy{}.decide(action);
    };
}

std::shared_ptr<platform::WebCanvasView> makeWideOpenProbeView() {
    platform::assertMainThread("makeWideOpenProbeView");
    return platform::WebCanvasView::make(platform::liftedControlConfiguration(
        AlwaysAllowNavigationPolicy::decider(), std::nullopt, std::nullopt));
}

std::shared_ptr<platform::WebCanvasView>
makeLiftedProbeView(platform::WebNavigationDecider navigation, std::optional<fs::path> assetFolder,
                    std::optional<platform::WebBlockRules> blockRules,
                    std::set<std::string> permitted) {
    platform::assertMainThread("makeLiftedProbeView");
    std::optional<platform::WebSchemeAnswer> answer;
    if (assetFolder) {
        answer = assetSchemeAnswer(*assetFolder, std::move(permitted));
    }
    return platform::WebCanvasView::make(platform::liftedControlConfiguration(
        std::move(navigation), std::move(answer), std::move(blockRules)));
}

std::optional<platform::WebBlockRules> compileShippedCanvasRuleList() {
    return platform::WebBlockRules::compile(CanvasContentRuleList::encoded());
}

// ---- Waiting for a page ----

LoadWatcher::LoadWatcher(std::shared_ptr<platform::WebCanvasView> view)
    : view_(view), claimed_(std::make_shared<std::uint64_t>(view ? view->loadsFinished() : 0)) {}

platform::Task<bool> LoadWatcher::waitForFinish(platform::Executor& executor) {
    return wait(view_, claimed_, &executor);
}

platform::Task<bool> LoadWatcher::wait(std::weak_ptr<platform::WebCanvasView> view,
                                       std::shared_ptr<std::uint64_t> claimed,
                                       platform::Executor* executor) {
    while (true) {
        const auto strong = view.lock();
        if (!strong) {
            co_return false;
        }
        const std::uint64_t finished = strong->loadsFinished();
        if (finished > *claimed) {
            // Every event up to now is claimed by this one wait.
            *claimed = finished;
            co_return strong->lastLoadSucceeded();
        }
        co_await platform::sleepFor(*executor, containmentPoll);
    }
}

// ---- Page scripts ----

namespace {

// What a page script answered. The answer may come after the wait for it gave up; it then lands
// here and is dropped.
struct ScriptAnswer {
    bool came = false;
    std::optional<std::string> value;
};

std::shared_ptr<ScriptAnswer> startScript(platform::WebCanvasView& view, std::string script) {
    auto answer = std::make_shared<ScriptAnswer>();
    view.evaluateScript(std::move(script), [answer](std::optional<std::string> value) {
        answer->came = true;
        answer->value = std::move(value);
    });
    return answer;
}

} // namespace

platform::Task<std::optional<std::string>>
evaluateContainmentScript(std::shared_ptr<platform::WebCanvasView> view, std::string script,
                          platform::Executor* executor) {
    platform::assertMainThread("evaluateContainmentScript");
    if (!view) {
        co_return std::nullopt;
    }
    const auto deadline = executor->now() + containmentEvaluationTimeout;
    const auto answer = startScript(*view, std::move(script));
    const std::weak_ptr<platform::WebCanvasView> weak = view;
    view.reset();
    while (!answer->came && executor->now() < deadline && !weak.expired()) {
        co_await platform::sleepFor(*executor, containmentPoll);
    }
    if (!answer->came) {
        co_return std::nullopt;
    }
    co_return answer->value;
}

platform::Task<int> closeDialogsUntilAnswered(platform::Executor& executor,
                                              std::function<bool()> answered,
                                              std::function<bool()> closeShownDialog,
                                              platform::Duration limit) {
    const auto deadline = executor.now() + limit;
    int closed = 0;
    while (!answered() && executor.now() < deadline) {
        co_await probePause(executor, containmentPoll);
        if (!answered() && closeShownDialog && closeShownDialog()) {
            ++closed;
        }
    }
    co_return closed;
}

platform::Task<DialogScriptOutcome>
evaluateDialogScript(std::shared_ptr<platform::WebCanvasView> view, platform::Executor* executor,
                     std::function<bool()> closeShownDialog) {
    platform::assertMainThread("evaluateDialogScript");
    DialogScriptOutcome outcome;
    if (!view) {
        co_return outcome;
    }
    if (!closeShownDialog) {
        closeShownDialog = [] { return platform::closeModalWindow(); };
    }
    const auto answer = startScript(*view, std::string(dialogScript));
    const std::weak_ptr<platform::WebCanvasView> weak = view;
    view.reset();
    std::function<bool()> answered = [answer, weak] { return answer->came || weak.expired(); };
    outcome.dialogsShown = co_await closeDialogsUntilAnswered(
        *executor, std::move(answered), std::move(closeShownDialog), containmentEvaluationTimeout);
    if (answer->came) {
        outcome.ran = containmentAnswerText(answer->value);
    }
    co_return outcome;
}

platform::Task<std::optional<std::string>>
evaluateContainmentText(std::shared_ptr<platform::WebCanvasView> view, std::string script,
                        platform::Executor* executor) {
    const auto answer =
        co_await evaluateContainmentScript(std::move(view), std::move(script), executor);
    co_return containmentAnswerText(answer);
}

platform::Task<bool> evaluateContainmentFlag(std::shared_ptr<platform::WebCanvasView> view,
                                             std::string script, platform::Executor* executor) {
    const auto answer =
        co_await evaluateContainmentScript(std::move(view), std::move(script), executor);
    co_return containmentAnswerIsTrue(answer);
}

platform::Task<std::optional<std::string>>
callContainmentFunction(std::shared_ptr<platform::WebCanvasView> view, std::string body,
                        std::vector<ContainmentArgument> arguments, platform::Executor* executor) {
    platform::assertMainThread("callContainmentFunction");
    platform::ProbeWebTimings timings;
    timings.evaluation = containmentEvaluationTimeout;
    timings.poll = containmentPoll;
    const auto bridge = platform::ProbeWebBridge::over(std::move(view), *executor, timings);
    if (!bridge) {
        co_return std::nullopt;
    }
    std::string names;
    auto values = nlohmann::json::array();
    for (const auto& [name, value] : arguments) {
        names += (names.empty() ? "" : ",") + name;
        values.push_back(value);
    }
    std::string source = "(async function(" + names + "){" + body + "\n})";
    const std::string argumentsJson = values.dump();
    const auto answer = co_await bridge->call(std::move(source), argumentsJson);
    co_return answer;
}

std::string describeContainmentAnswer(const std::optional<std::string>& answerJson) {
    if (!answerJson) {
        return "nil";
    }
    if (const auto text = containmentAnswerText(answerJson)) {
        return *text;
    }
    return *answerJson;
}

std::optional<std::string> containmentAnswerText(const std::optional<std::string>& answerJson) {
    if (!answerJson) {
        return std::nullopt;
    }
    const auto parsed = nlohmann::json::parse(*answerJson, nullptr, false);
    if (!parsed.is_string()) {
        return std::nullopt;
    }
    return parsed.get<std::string>();
}

bool containmentAnswerIsTrue(const std::optional<std::string>& answerJson) {
    if (!answerJson) {
        return false;
    }
    const auto parsed = nlohmann::json::parse(*answerJson, nullptr, false);
    return parsed.is_boolean() && parsed.get<bool>();
}

// ---- The probe-wide deadline ----

void armProbeWideDeadline(platform::Executor& executor, ProbeOutput output, std::string tag,
                          platform::Duration limit) {
    platform::assertMainThread("armProbeWideDeadline");
    DeadlineState& state = deadlineState();
    if (state.armed) {
        return;
    }
    state.armed = true;
    platform::spawn(executor, &fireDeadline, &executor, std::move(output), std::move(tag), limit)
        .detach();
}

void enterProbeLeg(std::string leg) {
    deadlineState().leg = std::move(leg);
}

const std::string& currentProbeLeg() {
    return deadlineState().leg;
}

std::string probeDeadlineLine(std::string_view tag, std::string_view leg) {
    return "FAIL " + std::string(tag) + " timed out in " + std::string(leg);
}

std::string operatingSystemVersionString() {
    struct utsname names {};
    if (uname(&names) != 0) {
        return "an unknown system";
    }
    return std::string(names.sysname) + " " + names.release + " " + names.version;
}

} // namespace vorlane::probes
