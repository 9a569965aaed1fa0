// A sealed web page painted off screen: the engine adapter behind a canvas. Each view has its own
// in-memory profile (nothing is kept, nothing shared with other views or later runs), answers its
// one custom scheme only through its owner's callback, refuses every other request, asks its
// owner about every navigation, and shows no dialog, window, file chooser, download or menu and
// takes no keyboard focus. Its pictures reach the UI kit's canvas view as frames.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Lifetime/HandlerList.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/CanvasHostView.h"
#include "Platform/Web/WebBlockRules.h"
#include "Platform/Web/WebNavigation.h"
#include "Platform/Web/WebSchemeAnswer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {

// The planted fault of the seal on the top document: a document other than the owner's own page
// runs its scripts.
inline constexpr std::string_view topDocumentRunsScriptFault = "canvas-top-document-runs-script";

struct WebCanvasConfiguration {
    // Whether pages may run script.
    bool scriptEnabled = true;
    // The one custom scheme the view answers (registered by prepareWebEngine), and its answers.
    std::string scheme;
    WebSchemeAnswer answer;
    // Scripts run in the top frame of every page once the document is parsed, in the page's own
    // world, so the page and later host calls see what they define.
    std::vector<std::string> userScripts;
    // Requests these rules block are refused; so is every request outside `scheme`.
    std::optional<WebBlockRules> blockRules;
    // Asked for every navigation, of the top frame and of the frames inside; none allows only
    // what `scheme` names.
    WebNavigationDecider navigation;
    // Whether requests outside `scheme` go on to the network instead of being refused (the rules
    // still apply). Only a self-check's control view sets it, to show that its instrument sees
    // the traffic a canvas refuses; every canvas keeps it off.
    bool letOtherSchemesThrough = false;
};

// A control view a self-check builds by hand, never a canvas: script on, no page script,
// requests of other schemes let through, every navigation put to `navigation`, the asset scheme
// answered by `assetAnswer` when one is given (else no scheme at all), and `blockRules` applied
// when given.
WebCanvasConfiguration liftedControlConfiguration(WebNavigationDecider navigation,
                                                  std::optional<WebSchemeAnswer> assetAnswer,
                                                  std::optional<WebBlockRules> blockRules);

// A cookie as the view's own store holds it.
struct WebCookie {
    std::string name;
    std::string value;
    std::string domain;
    std::string path;
    bool operator==(const WebCookie&) const = default;
};

struct WebScriptResult {
    enum class Outcome {
        value,    // the call returned `valueJson`
        thrown,   // the page's code threw `error`
        failed,   // the call could not be made (no such function, no page, the view is gone)
        timedOut, // a promise not settled in time
    };
    Outcome outcome = Outcome::failed;
    // The value as JSON text ("null" for undefined).
    std::string valueJson = "null";
    std::string error;
};

// What the page asked for and was turned down, for owners and tests to read.
struct WebCanvasRefusals {
    std::uint64_t dialogs = 0;
    std::uint64_t windows = 0;
    std::uint64_t fileChoosers = 0;
    std::uint64_t downloads = 0;
    std::uint64_t permissions = 0;
    std::uint64_t blockedRequests = 0;
    std::uint64_t cancelledNavigations = 0;
    std::uint64_t failedSchemeRequests = 0;
};

// The view's owner holds it by this interface; the engine behind it lives in a module of its own,
// opened with the first view made (see WebEngine.h), so a process that never shows a page never
// loads the engine.
class WebCanvasView : public CanvasFrameSource, public std::enable_shared_from_this<WebCanvasView> {
public:
    // Needs a widget application made after prepareWebEngine() (std::logic_error without it).
    // The engine's process starts with the first view. Null when the engine's module cannot be
    // opened.
    static std::shared_ptr<WebCanvasView> make(WebCanvasConfiguration configuration);
    ~WebCanvasView() override;
    WebCanvasView(const WebCanvasView&) = delete;
    WebCanvasView& operator=(const WebCanvasView&) = delete;

    // Loads `html` as the root document of `baseURL` (answered by the view itself, once, before
    // its owner's answers), so the page's origin is that URL's. Without a base URL the page is
    // handed to the engine as it is, and the navigation rule decides.
    virtual void loadHtml(std::string html, std::optional<std::string> baseURL) = 0;
    // Navigates the top frame to `url`, as a load the host starts; the navigation rule decides.
    virtual void loadURL(std::string url) = 0;
    virtual bool isLoading() const = 0;
    // How many loads of the top document have finished, and whether the latest one succeeded.
    virtual std::uint64_t loadsFinished() const = 0;
    virtual bool lastLoadSucceeded() const = 0;
    // The top document's URL.
    virtual std::string url() const = 0;

    // Evaluates an expression in the page's world; its value comes back as JSON.
    virtual void evaluate(std::string expression, std::function<void(WebScriptResult)> done) = 0;
    // Runs `script` as it is, statements and all, in the page's world: its completion value as
    // JSON text, none when it threw, ended undefined or the view went away. Nothing is wrapped
    // around it, so the page's own policy never stands between the host and its script.
    virtual void evaluateScript(std::string script,
                                std::function<void(std::optional<std::string> valueJson)> done) = 0;
    // Evaluates an expression in a world of the host's own beside the page's: it reads the same
    // document but none of the page's script globals, and runs where the page's own script is
    // off.
    virtual void inspect(std::string expression, std::function<void(WebScriptResult)> done) = 0;
    // Calls the page's window function `name` with `argumentsJson`, a JSON array whose members
    // are handed over as values (never as script text); an exception in the page is caught.
    virtual void callFunction(std::string name, std::string argumentsJson,
                              std::function<void(WebScriptResult)> done) = 0;
    // Like callFunction, awaiting the promise the function returns, or its value; the page is
    // asked for the outcome every `period` until `timeout` has passed.
    static Task<WebScriptResult> callAsyncFunction(std::weak_ptr<WebCanvasView> view,
                                                   std::string name, std::string argumentsJson,
                                                   Executor& executor, Duration timeout,
                                                   Duration period);

    void setCanvasSize(Size size, double scale) override = 0;
    std::shared_ptr<Disposable>
    observeFrames(std::function<void(const Image&)> handler) override = 0;
    // A held canvas's page is hidden from the engine, which then drives no animation frame and
    // paints nothing until it is resumed.
    void setFramesHeld(bool held) override = 0;
    // The last picture painted, null before the first; it stays valid until the next one.
    virtual const Bitmap* lastFrame() const = 0;
    virtual std::uint64_t framesPainted() const = 0;

    // The view's own cookie store, which no other view shares and which is born with the view.
    // `setCookie` stores `cookie` for the page origin `originURL` (an http or https URL: the
    // engine keeps no cookies for the asset scheme, and refuses them without a word). The
    // engine calls back with nothing of its own; what the store takes arrives as reports, one
    // per cookie added (by a page or by `setCookie`), told to `observeCookies` and kept in
    // `cookies`: what the store reported since the view was made, less what it reported
    // removed. As the store is the view's own from its first moment, no cookie in it went
    // unreported.
    virtual void setCookie(WebCookie cookie, std::string originURL) = 0;
    virtual const std::vector<WebCookie>& cookies() const = 0;
    virtual std::shared_ptr<Disposable>
    observeCookies(std::function<void(const WebCookie&)> handler) = 0;

    virtual const WebCanvasRefusals& refusals() const = 0;
    // Whether the page or any part of it holds the keyboard focus.
    virtual bool hasKeyboardFocus() const = 0;

protected:
    WebCanvasView() = default;

private:
    std::uint64_t nextCall_ = 1;
};

} // namespace vorlane::platform
