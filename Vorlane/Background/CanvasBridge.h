// How the host drives a canvas page: each call is one script evaluated in the page, invoking one
// of the page's window functions with its arguments written as JSON literals inside a try/catch,
// so a value can never be read as script and an error in the page never escapes. A media update
// is a fixed sequence of five evaluations, each sent when the previous one answered or its
// time-out passed; the two failure reads are kept and a change of either is told.
#pragma once

#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Look/CodableColor.h"
#include "Platform/Scheduling/Executor.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlane {

// A page that can run script: the canvas view's side the bridge talks to. Main thread only.
class CanvasScriptPort {
public:
    virtual ~CanvasScriptPort() = default;
    // Evaluates the script in the page's main frame. `done` gets the JSON text of its value, or
    // none when it could not run; it may never be called when the page goes away.
    virtual void runJavaScript(const std::string& script,
                               std::function<void(std::optional<std::string>)> done) = 0;
};

// One argument of a page call: text, a number, a flag, or null.
using CanvasArgument = std::variant<std::string, double, bool, std::nullptr_t>;

// The planted fault of the push encoding: a text argument is spliced into the script between
// quotes instead of written as a literal.
inline constexpr std::string_view canvasPushSplicedAsScriptFault = "canvas-push-spliced-as-script";

namespace CanvasBridgeScript {

// "(function(){try{if(typeof window.F==='function'){window.F(a,b);}return true;}catch(e){return
// false;}})()": a page without the function ignores the call. Strings are JSON with every
// character outside ASCII escaped; a number that is not finite is sent as 0.
std::string call(std::string_view function, const std::vector<CanvasArgument>& arguments);
// "(function(){try{return window.G===true;}catch(e){return false;}})()".
std::string flagRead(std::string_view global);
// The shader failure read answers true when the shader failed, false when it did not, and
// `shaderUnsupportedAnswer` when it failed because the graphics give the page no WebGL at all.
inline constexpr std::string_view shaderUnsupportedAnswer = "\"unsupported\"";

std::string media(const std::string& url, const std::string& kind, MediaFill fill,
                  CodableColor floor);
std::string shader(CodableColor color1, CodableColor color2, double speedPercent,
                   CodableColor floor, const std::optional<std::string>& source);
std::string shaderFailureRead();
std::string pageFailureRead();
std::string playbackSpeed(double percent);
std::string solid(CodableColor color);
std::string concealment(bool concealed);
std::string pointer(double x, double y, bool overBar);

} // namespace CanvasBridgeScript

// What a media update sends, fixed when it starts.
struct MediaCanvasValues {
    // "vorlane-asset://media/" and the hash.
    std::string url;
    std::string kind;
    // The picked shader's source; none for the shipped shader and for every other kind.
    std::optional<std::string> source;
    MediaFill fill = MediaFill::fill;
    CodableColor floor = BarMaterial::defaultFallback;
    double speedPercent = 100;
    CodableColor color1;
    CodableColor color2;

    bool operator==(const MediaCanvasValues&) const = default;
};

// Readings of the stored settings the bridge sends: the fill ("fill" unless a known raw value),
// the speed (100 unless a number, then clamped to 0...100), a colour token or its default, and
// whether the page gets the pointer (unless stored as false, while a background is drawn).
MediaFill canvasMediaFill(const std::optional<std::string>& stored);
double canvasSpeedPercent(const std::optional<std::string>& stored);
CodableColor canvasColor(const std::optional<std::string>& stored, CodableColor fallback);
bool wantsPointerFeed(const std::optional<std::string>& stored, bool drawsBackgroundSurface);
// The asset scheme's address of a stored file.
std::string mediaCanvasURL(const std::string& hash);

// Main thread only. Made through create(): answers that arrive after it is gone are dropped.
class CanvasBridge final : public std::enable_shared_from_this<CanvasBridge> {
public:
    // How long a call may go unanswered before the sequence moves on as if it failed.
    static constexpr std::chrono::milliseconds answerTimeout{1000};

    static std::shared_ptr<CanvasBridge> create(platform::Executor& executor);
    CanvasBridge(const CanvasBridge&) = delete;
    CanvasBridge& operator=(const CanvasBridge&) = delete;

    // Media, shader, shader failure read, page failure read, playback speed, one after another.
    // An update neither waits for nor cancels an earlier one.
    void updateMediaCanvas(std::weak_ptr<CanvasScriptPort> canvas, MediaCanvasValues values);
    void updateSolidCanvas(std::weak_ptr<CanvasScriptPort> canvas, CodableColor color);
    // Sent only to a canvas; a surface that is no web page gets nothing.
    void setCanvasConcealed(std::weak_ptr<CanvasScriptPort> installedCanvas, bool concealed);
    void pushPointer(std::weak_ptr<CanvasScriptPort> installedCanvas, bool wantsFeed, double x,
                     double y, bool overBar);

    bool shaderCompileFailed() const { return shaderCompileFailed_; }
    // The shader failed because this computer's graphics cannot draw shaders (no WebGL), not
    // because of its source; shaderCompileFailed() is true too.
    bool shaderUnsupported() const { return shaderUnsupported_; }
    bool pageDrawFailed() const { return pageDrawFailed_; }
    // Store the answer; a changed one calls onFailureChange.
    void noteShaderCompileFailed(bool failed, bool unsupported = false);
    void notePageDrawFailed(bool failed);
    std::function<void()> onFailureChange;

private:
    explicit CanvasBridge(platform::Executor& executor);

    struct Step {
        std::string script;
        // Told the answer's JSON text, none when there was no answer.
        std::function<void(CanvasBridge&, const std::optional<std::string>&)> answer;
    };
    struct Sequence;
    static void send(std::shared_ptr<Sequence> sequence);

    platform::Executor* executor_;
    bool shaderCompileFailed_ = false;
    bool shaderUnsupported_ = false;
    bool pageDrawFailed_ = false;
};

} // namespace vorlane
