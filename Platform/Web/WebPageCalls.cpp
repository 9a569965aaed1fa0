// The scripts of the host's calls into a page, and the awaited call made of them.
#include "Platform/Web/WebPageCalls.h"

#include "Platform/Web/WebCanvasView.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <utility>

namespace vorlane::platform::WebPageCalls {

namespace {

// JSON text as a script literal; JSON is a subset of the script's own syntax.
std::string literal(const std::string& text) {
    // Bytes that are not valid UTF-8 become the replacement character; the default handler would
    // throw on them instead. The result carries its own quotes, so a name such as a"b goes into
    // the script as "a\"b" and cannot end the string it stands in.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The page slot where an awaited call leaves its outcome; not enumerable, so page code that
// walks the window does not meet it.
constexpr const char* slotsExpression =
    "(window.__vorlaneHostSlots||(Object.defineProperty(window,'__vorlaneHostSlots',"
    "{value:{},enumerable:false}),window.__vorlaneHostSlots))";

} // namespace

std::optional<std::string> argumentsLiteral(const std::string& argumentsJson) {
    // With exceptions turned off, malformed text parses to a discarded value, which is_array()
    // refuses just as it refuses an object or a number.
    const auto parsed = nlohmann::json::parse(argumentsJson, nullptr, false);
    if (!parsed.is_array()) {
        return std::nullopt;
    }
    // The array is pasted unquoted as the second argument of apply(), so "[1, 2]" becomes [1,2]
    // and the page's function is called with 1 and 2.
    return parsed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Runs in the page: the function's value, or what it threw, as an object the host reads.
std::string callScript(const std::string& name, const std::string& arguments) {
    // `arguments` goes in as it stands, so it has to be what argumentsLiteral() returned. The name
    // is one key of the window: "a.b" looks up a property of that very name, not b within a.
    // Undefined is turned into null first, because JSON.stringify(undefined) gives no text.
    return "(function(){try{var f=window[" + literal(name) +
           "];if(typeof f!=='function'){return {vorlaneOutcome:'failed',error:'no such "
           "function'};}var v=f.apply(window," +
           arguments +
           ");return {vorlaneOutcome:'value',value:JSON.stringify(v===undefined?null:v)};}"
           "catch(e){return {vorlaneOutcome:'thrown',error:String(e)};}})()";
}

// The script returns true without waiting for the promise; the outcome goes through put() into the
// slot for pollAsyncScript() to collect. Promise.resolve lets a function that returns a plain
// value take the same path as one that returns a promise, and the outer catch covers a throw made
// before there is any promise.
std::string startAsyncScript(const std::string& name, const std::string& arguments,
                             std::uint64_t id) {
    const std::string slot = std::to_string(id);
    return std::string("(function(){var s=") + slotsExpression + ";var put=function(r){s[" + slot +
           "]=r;};try{var f=window[" + literal(name) +
           "];if(typeof f!=='function'){put({vorlaneOutcome:'failed',error:'no such "
           "function'});return true;}Promise.resolve(f.apply(window," +
           arguments +
           ")).then(function(v){put({vorlaneOutcome:'value',value:JSON.stringify(v===undefined?"
           "null:v)});},function(e){put({vorlaneOutcome:'thrown',error:String(e)});});}"
           "catch(e){put({vorlaneOutcome:'thrown',error:String(e)});}return true;})()";
}

// Outcomes are stored as objects, so null can only mean that nothing has landed yet. The test is
// for the key's presence: for id 7 the script asks whether 7 is in the slots, then reads and
// deletes it.
std::string pollAsyncScript(std::uint64_t id) {
    const std::string slot = std::to_string(id);
    return std::string("(function(){var s=") + slotsExpression + ";if(!(" + slot +
           " in s)){return null;}var r=s[" + slot + "];delete s[" + slot + "];return r;})()";
}

// Deleting a slot that was never filled does nothing, so this may be sent whether or not the
// promise has settled.
std::string forgetAsyncScript(std::uint64_t id) {
    return std::string("(function(){delete ") + slotsExpression + "[" + std::to_string(id) +
           "];return true;})()";
}

} // namespace vorlane::platform::WebPageCalls

namespace vorlane::platform {

using WebPageCalls::argumentsLiteral;
using WebPageCalls::forgetAsyncScript;
using WebPageCalls::pollAsyncScript;
using WebPageCalls::startAsyncScript;

// Starts the call in the page, then polls its slot every `period` until an outcome lands or the
// deadline passes. The strings are taken by value because the coroutine outlives the caller's
// expression; the executor is held by reference and must outlive the call. The view is locked only
// for the moment of each evaluate().
Task<WebScriptResult> WebCanvasView::callAsyncFunction(std::weak_ptr<WebCanvasView> view,
                                                       std::string name, std::string argumentsJson,
                                                       Executor& executor, Duration timeout,
                                                       Duration period) {
    const auto deadline = executor.now() + timeout;
    const auto arguments = argumentsLiteral(argumentsJson);
    auto strong = view.lock();
    if (!strong || !arguments) {
        WebScriptResult refused;
        refused.error = strong ? "the arguments are no JSON array" : "the view is gone";
        co_return refused;
    }
    // Taking a fresh number for each call keeps overlapping calls in one view from reading each
    // other's slots.
    const std::uint64_t id = strong->nextCall_++;
    // Shared with the callback, which may still be run after this coroutine has timed out and its
    // frame is gone.
    auto started = std::make_shared<std::optional<WebScriptResult>>();
    strong->evaluate(startAsyncScript(name, *arguments, id),
                     [started](WebScriptResult result) { *started = std::move(result); });
    // Let go before the first suspension: held across it, this pointer would keep the view alive
    // and view.expired() below could not become true.
    strong.reset();
    // The start answers at once unless the page is busy; its outcome lands in the page slot.
    while (!*started) {
        // Leaving here returns nothing yet. A passed deadline skips the polling loop and ends as
        // timed out; a view that is gone is met by the failing lock in that loop.
        if (executor.now() >= deadline || view.expired()) {
            break;
        }
        co_await sleepFor(executor, period);
    }
    // The start script itself could not be run, so no slot will be filled. A function missing from
    // the page does not end here: its start still answers true, and the failure is read from the
    // slot.
    if (*started && (*started)->outcome != WebScriptResult::Outcome::value) {
        co_return **started;
    }
    while (executor.now() < deadline) {
        auto polled = std::make_shared<std::optional<WebScriptResult>>();
        if (auto live = view.lock()) {
            live->evaluate(pollAsyncScript(id),
                           [polled](WebScriptResult result) { *polled = std::move(result); });
        } else {
            co_return WebScriptResult{};
        }
        while (!*polled && executor.now() < deadline && !view.expired()) {
            co_await sleepFor(executor, period);
        }
        if (*polled) {
            const WebScriptResult& answer = **polled;
            if (answer.outcome != WebScriptResult::Outcome::value) {
                co_return answer;
            }
            // The slot's outcome travels as the value of the poll.
            const auto slot = nlohmann::json::parse(answer.valueJson, nullptr, false);
            // A pending promise polls as null, which is no object, so the loop sleeps and asks
            // again. A function that resolved to 5 gives an object whose "value" is the text 5,
            // already JSON, and that text is passed on as valueJson.
            if (slot.is_object()) {
                WebScriptResult settled;
                const std::string outcome = slot.value("vorlaneOutcome", "");
                if (outcome == "value") {
                    settled.outcome = WebScriptResult::Outcome::value;
                    settled.valueJson = slot.value("value", "null");
                } else if (outcome == "thrown") {
                    settled.outcome = WebScriptResult::Outcome::thrown;
                    settled.error = slot.value("error", "");
                } else {
                    // The page found no such function: the result keeps its default outcome and
                    // gains only the message.
                    settled.error = slot.value("error", "");
                }
                co_return settled;
            }
        }
        if (executor.now() >= deadline) {
            break;
        }
        co_await sleepFor(executor, period);
    }
    // An outcome may have landed after the last poll; with nobody left to read it, it is dropped
    // from the page. No callback is given, as nothing waits for the answer.
    if (auto live = view.lock()) {
        live->evaluate(forgetAsyncScript(id), nullptr);
    }
    WebScriptResult late;
    late.outcome = WebScriptResult::Outcome::timedOut;
    late.error = "the promise did not settle in time";
    co_return late;
}

} // namespace vorlane::platform
