// The canvas realizer of the media the user pinned as the bar's background. One realizer is kept
// registered under "media" while the asset store holds the pinned file: it is disposed and made
// anew when the pin moves to other media, and disposed when the pin goes or the store no longer
// holds the file. What each stored file is (its kind, its natural size, a shader's source) is
// measured once off the main thread and kept; whoever applies the background is told to apply
// again when that arrives or changes, so the main thread never waits on the store. It also sums
// the media background up for the settings window and the status menu.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Hosting/Materials/BarMaterialRealizerUnionRegistry.h"
#include "Hosting/Materials/CanvasMaterialRealizer.h"
#include "Hosting/Media/BarMediaFormats.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Vorlane/Background/BackgroundServices.h"
#include "Vorlane/Background/CanvasBridge.h"
#include "Vorlane/Background/MediaFacts.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// The planted fault of the media realizer: its push names a bar item's identity beside the media.
inline constexpr std::string_view mediaPushCarriesIdentityFault =
    "media-push-carries-item-identity";

// The natural size of the last stored media measured; no dimensions when the file has no
// measurable size (or the store does not hold it).
struct MediaResolution {
    std::string hash;
    std::optional<MediaDimensions> dimensions;

    bool operator==(const MediaResolution&) const = default;
};

struct BarMediaCanvasLinks {
    // A stored text of the materials settings.
    std::function<std::optional<std::string>(const std::string& key)> setting;
    // Writes the "mediaKind" setting with no undo record.
    std::function<void(const std::string& token)> recordMediaKind;
    // The colour the page draws under the media; the usual fallback when absent.
    std::function<CodableColor()> floorColor;
    // What is known of the pinned media arrived or changed: apply the background again.
    std::function<void()> onFactsChange;
};

// Main thread only. Made through create(): its reads and the realizer's updates hold it weakly.
class BarMediaCanvas final : public std::enable_shared_from_this<BarMediaCanvas> {
public:
    // Any service may be missing: without the store (or the measurements, or the worker) no
    // file counts as held, so pinned media stays unserved; without the canvas port the realizer
    // draws the floor alone. `bridge` may be null: the page then gets no calls.
    static std::shared_ptr<BarMediaCanvas>
    create(std::shared_ptr<BarMaterialRealizerUnionRegistry> materials, BackgroundServices services,
           std::shared_ptr<CanvasBridge> bridge, BarMediaCanvasLinks links,
           platform::Executor& executor);
    ~BarMediaCanvas();
    BarMediaCanvas(const BarMediaCanvas&) = delete;
    BarMediaCanvas& operator=(const BarMediaCanvas&) = delete;

    // Keeps the realizer in step with the pinned stored media (none when nothing of the kind is
    // pinned, or the bar is gone). The file counts as held only once it was found in the store
    // and measured; each sync with a pinned file reads the store's hashes again, so a file
    // removed from the store, or put back, is seen on the next turns.
    void sync(const std::optional<std::string>& pinnedHash);
    // Records the natural size of the pinned file as it is known now; nothing while its
    // measurement is still out.
    void recordNaturalSize(const std::string& hash);

    // The hash the registered realizer serves.
    const std::optional<std::string>& mediaRealizerHash() const { return realizerHash_; }
    const std::optional<MediaResolution>& lastMediaResolution() const { return lastResolution_; }
    // What is known of a file: nothing while unknown, a held file's facts, or missing.
    enum class Holding { unknown, held, missing };
    Holding holding(const std::string& hash) const;
    std::optional<StoredMediaFacts> facts(const std::string& hash) const;

    // The summary of the media background, first match wins: nothing pinned (or the bar gone)
    // is nothing chosen; "mediaKind" "html" is a drawn document unless the page failed; a shader
    // that failed to compile is unreadable (for want of shaders, when the graphics gave the page
    // no WebGL at all); "mediaKind" "shader" is a drawn document; a record of
    // the pinned file is its size, or unreadable without one; else nothing chosen.
    BarMediaSummary backgroundCanvasKind(const std::optional<std::string>& pinnedHash) const;

    // The values a media update sends, read now.
    MediaCanvasValues canvasValues(const std::string& hash, const StoredMediaFacts& facts) const;

private:
    BarMediaCanvas(std::shared_ptr<BarMaterialRealizerUnionRegistry> materials,
                   BackgroundServices services, std::shared_ptr<CanvasBridge> bridge,
                   BarMediaCanvasLinks links, platform::Executor& executor);

    struct Known {
        Holding holding = Holding::unknown;
        StoredMediaFacts facts;
    };

    bool servesFiles() const;
    void check(const std::string& hash);
    static platform::Task<void> run(std::weak_ptr<BarMediaCanvas> weak, std::string hash,
                                    BackgroundServices services);
    static platform::Task<Known> learn(std::string hash, BackgroundServices services);
    void learned(const std::string& hash, Known known);
    std::shared_ptr<CanvasMaterialRealizer> makeMediaRealizer(const std::string& hash,
                                                              const StoredMediaFacts& facts);
    std::optional<std::string> setting(std::string_view key) const;

    std::shared_ptr<BarMaterialRealizerUnionRegistry> materials_;
    BackgroundServices services_;
    std::shared_ptr<CanvasBridge> bridge_;
    BarMediaCanvasLinks links_;
    platform::Executor* executor_;
    std::map<std::string, Known> known_;
    std::map<std::string, platform::TaskHandle<void>> checks_;
    std::shared_ptr<platform::Disposable> realizerToken_;
    std::optional<std::string> realizerHash_;
    std::optional<MediaResolution> lastResolution_;
};

} // namespace vorlane
