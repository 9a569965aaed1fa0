// The realizer of the materials drawn in the sealed web canvas ("solid" and "media"): each
// surface it makes asks the canvas port for a canvas loading one page under the asset scheme,
// and hands the surface to its owner's callback once that page has loaded and again on every
// update, so the owner can push colours and media into the page. Beneath the canvas the surface
// keeps a fill the callback sets, which is what shows while the canvas has not drawn or cannot
// draw (and everything that shows when no port is joined).
#pragma once

#include "Hosting/Materials/BarMaterialRealizer.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vorlane {

// A canvas page hosted above a surface's fill. Main thread only.
class HostedCanvas : public HostedSurfaceContent {
public:
    // Whether the page is still loading.
    virtual bool isLoading() const = 0;
    // Evaluates a function body in the page; its answer when it is a number, else nothing (a
    // failed evaluation too).
    virtual platform::Task<std::optional<double>> readNumber(std::string functionBody) = 0;
};

// What a canvas is made from.
struct CanvasRequest {
    std::string canvasID;
    std::string htmlDocument;
    // "vorlane-asset://<canvas id>/"; absent when the identifier makes no address.
    std::optional<std::string> baseURL;
    // The content hashes the canvas may load.
    std::set<std::string> permittedHashes;

    bool operator==(const CanvasRequest&) const = default;
};

// Where canvases come from: the program's sealed web view. Main thread only.
class CanvasPort {
public:
    virtual ~CanvasPort() = default;
    // A new canvas with the page loading in it; null when none can be made.
    virtual std::shared_ptr<HostedCanvas> makeCanvas(const CanvasRequest& request) = 0;
};

// Main thread only; holds no state of its own beyond what it was made with.
class CanvasMaterialRealizer final : public BarMaterialRealizer {
public:
    // Told with a surface it made (and the canvas on it, when there is one).
    using Update = std::function<void(BarSurface& surface, HostedCanvas* canvas)>;

    static constexpr std::chrono::milliseconds loadWaitStep{25};
    static constexpr std::chrono::seconds loadWaitLimit{5};

    // `port` may be null: surfaces then carry only their fill.
    CanvasMaterialRealizer(std::string canvasID, std::string htmlDocument,
                           std::set<std::string> permittedHashes, std::shared_ptr<CanvasPort> port,
                           Update onUpdate, platform::Executor& executor);

    std::set<std::string> keys() const override { return {request_.canvasID}; }
    // A surface with a new canvas on it; once the canvas stops loading (or after
    // `loadWaitLimit` either way) the callback runs with it, unless the surface is gone.
    std::shared_ptr<BarSurface> makeSurface(const std::string& key) override;
    // Runs the callback with the surface.
    void updateSurface(BarSurface& surface, const std::string& key,
                       const BarSurfaceContext& context) override;

    const CanvasRequest& request() const { return request_; }

    // "vorlane-asset://" + id + "/", or nothing when the identifier is empty or holds a
    // character an address host cannot.
    static std::optional<std::string> baseURLFor(const std::string& canvasID);

private:
    static platform::Task<void> awaitLoaded(std::weak_ptr<BarSurface> surface, Update update,
                                            platform::Executor* executor);

    CanvasRequest request_;
    std::shared_ptr<CanvasPort> port_;
    Update onUpdate_;
    platform::Executor* executor_;
};

} // namespace vorlane
