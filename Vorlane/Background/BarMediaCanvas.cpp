// The pinned media's canvas realizer, what is known of each stored file, and the summary.
#include "Vorlane/Background/BarMediaCanvas.h"

#include "Engine/Model/ItemIdentityForms.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Materials/MediaKind.h"
#include "Hosting/Media/AssetContentType.h"
#include "Hosting/Media/VideoContainerDimensions.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Text/UnicodeText.h"
#include "Platform/UI/Images.h"

#include <exception>
#include <set>
#include <utility>

namespace vorlane {

std::string mediaKindTokenOfType(std::string_view contentType) {
    if (contentType.starts_with("video/")) {
        return std::string(MediaKindToken::video);
    }
    if (contentType == "image/svg+xml") {
        return std::string(MediaKindToken::svg);
    }
    if (contentType == AssetContentType::htmlType) {
        return std::string(MediaKindToken::html);
    }
    if (contentType == AssetContentType::fragmentShaderType) {
        return std::string(MediaKindToken::shader);
    }
    return std::string(MediaKindToken::image);
}

std::string mediaKindToken(const std::optional<std::vector<std::uint8_t>>& bytes) {
    if (!bytes) {
        return std::string(MediaKindToken::image);
    }
    return mediaKindTokenOfType(AssetContentType::detect(*bytes));
}

std::optional<MediaDimensions> mediaNaturalSize(std::span<const std::uint8_t> bytes) {
    if (const auto image = platform::Images::sizeOf(bytes)) {
        return MediaDimensions{image->pixelWidth, image->pixelHeight};
    }
    if (const auto video = VideoContainerDimensions::parse(bytes)) {
        return MediaDimensions{video->pixelWidth, video->pixelHeight};
    }
    return std::nullopt;
}

StoredMediaFacts storedMediaFacts(std::span<const std::uint8_t> bytes) {
    StoredMediaFacts facts;
    facts.kindToken = mediaKindTokenOfType(AssetContentType::detect(bytes));
    facts.dimensions = mediaNaturalSize(bytes);
    if (facts.kindToken == MediaKindToken::shader) {
        std::string text(bytes.begin(), bytes.end());
        if (platform::isWellFormedUtf8(text)) {
            facts.shaderSource = std::move(text);
        }
    }
    return facts;
}

namespace {

platform::SRGBColor srgb(const CodableColor& color) {
    return platform::SRGBColor{color.red, color.green, color.blue, color.alpha};
}

} // namespace

std::shared_ptr<BarMediaCanvas>
BarMediaCanvas::create(std::shared_ptr<BarMaterialRealizerUnionRegistry> materials,
                       BackgroundServices services, std::shared_ptr<CanvasBridge> bridge,
                       BarMediaCanvasLinks links, platform::Executor& executor) {
    return std::shared_ptr<BarMediaCanvas>(new BarMediaCanvas(
        std::move(materials), std::move(services), std::move(bridge), std::move(links), executor));
}

BarMediaCanvas::BarMediaCanvas(std::shared_ptr<BarMaterialRealizerUnionRegistry> materials,
                               BackgroundServices services, std::shared_ptr<CanvasBridge> bridge,
                               BarMediaCanvasLinks links, platform::Executor& executor)
    : materials_(std::move(materials)), services_(std::move(services)), bridge_(std::move(bridge)),
      links_(std::move(links)), executor_(&executor) {}

BarMediaCanvas::~BarMediaCanvas() {
    if (realizerToken_) {
        realizerToken_->dispose();
    }
}

BarMediaCanvas::Holding BarMediaCanvas::holding(const std::string& hash) const {
    const auto found = known_.find(hash);
    return found == known_.end() ? Holding::unknown : found->second.holding;
}

std::optional<StoredMediaFacts> BarMediaCanvas::facts(const std::string& hash) const {
    const auto found = known_.find(hash);
    if (found == known_.end() || found->second.holding != Holding::held) {
        return std::nullopt;
    }
    return found->second.facts;
}

std::optional<std::string> BarMediaCanvas::setting(std::string_view key) const {
    return links_.setting ? links_.setting(std::string(key)) : std::nullopt;
}

bool BarMediaCanvas::servesFiles() const {
    return services_.assets && services_.measurements && services_.worker != nullptr;
}

void BarMediaCanvas::sync(const std::optional<std::string>& pinnedHash) {
    platform::assertMainThread("BarMediaCanvas.sync");
    std::optional<std::string> wanted;
    if (pinnedHash) {
        check(*pinnedHash);
        if (holding(*pinnedHash) == Holding::held) {
            wanted = pinnedHash;
        }
    }
    if (wanted == realizerHash_) {
        return;
    }
    if (realizerToken_) {
        realizerToken_->dispose();
        realizerToken_.reset();
    }
    realizerHash_ = wanted;
    const StoredMediaFacts facts = wanted ? known_.at(*wanted).facts : StoredMediaFacts{};
    if (links_.recordMediaKind) {
        links_.recordMediaKind(wanted ? facts.kindToken
                                      : std::string(MediaKindToken::nothingChosen));
    }
    if (wanted) {
        realizerToken_ = materials_->registerRealizer(makeMediaRealizer(*wanted, facts));
    }
}

void BarMediaCanvas::recordNaturalSize(const std::string& hash) {
    platform::assertMainThread("BarMediaCanvas.recordNaturalSize");
    const auto found = known_.find(hash);
    if (found == known_.end() || found->second.holding == Holding::unknown) {
        return;
    }
    lastResolution_ = MediaResolution{hash, found->second.holding == Holding::held
                                                ? found->second.facts.dimensions
                                                : std::nullopt};
}

void BarMediaCanvas::check(const std::string& hash) {
    if (!servesFiles()) {
        known_[hash].holding = Holding::missing;
        return;
    }
    if (checks_.contains(hash)) {
        return;
    }
    checks_.emplace(
        hash, platform::spawn(*executor_, &BarMediaCanvas::run, weak_from_this(), hash, services_));
}

platform::Task<void> BarMediaCanvas::run(std::weak_ptr<BarMediaCanvas> weak, std::string hash,
                                         BackgroundServices services) {
    bool held = false;
    try {
        const std::set<std::string> hashes = co_await services.assets->allHashes();
        held = hashes.contains(hash);
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        held = false;
    }
    if (held) {
        const auto self = weak.lock();
        if (!self) {
            co_return;
        }
        // A file's facts never change, so a held file is measured only once.
        if (self->holding(hash) == Holding::held) {
            self->learned(hash, self->known_.at(hash));
            co_return;
        }
    }
    Known known;
    if (held) {
        known = co_await learn(hash, services);
    } else {
        known.holding = Holding::missing;
    }
    if (const auto self = weak.lock()) {
        self->learned(hash, std::move(known));
    }
}

platform::Task<BarMediaCanvas::Known> BarMediaCanvas::learn(std::string hash,
                                                            BackgroundServices services) {
    Known known;
    known.holding = Holding::missing;
    try {
        const auto measured = co_await services.measurements->measure(hash);
        if (!measured) {
            co_return known;
        }
        const std::string kind = mediaKindTokenOfType(measured->facts.contentType);
        if (kind == MediaKindToken::video) {
            // A video's size comes from its container's headers, never from reading it whole.
            known.holding = Holding::held;
            known.facts.kindToken = kind;
            if (measured->pixelSize) {
                known.facts.dimensions = MediaDimensions{measured->pixelSize->pixelWidth,
                                                         measured->pixelSize->pixelHeight};
            }
            co_return known;
        }
        auto bytes = co_await services.assets->data(hash);
        if (!bytes) {
            co_return known;
        }
        auto work = [bytes = std::move(*bytes)] { return storedMediaFacts(bytes); };
        known.facts = co_await platform::runOffMain(*services.worker, std::move(work));
        known.holding = Holding::held;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        known = Known{Holding::missing, {}};
    }
    co_return known;
}

void BarMediaCanvas::learned(const std::string& hash, Known known) {
    // Let go of the check's own handle without cancelling it.
    if (auto node = checks_.extract(hash); !node.empty()) {
        node.mapped().detach();
    }
    auto& kept = known_[hash];
    const bool changed = kept.holding != known.holding || kept.facts != known.facts;
    kept = std::move(known);
    if (changed && links_.onFactsChange) {
        links_.onFactsChange();
    }
}

MediaCanvasValues BarMediaCanvas::canvasValues(const std::string& hash,
                                               const StoredMediaFacts& facts) const {
    MediaCanvasValues values;
    values.url = mediaCanvasURL(hash);
    values.kind = facts.kindToken;
    if (facts.kindToken == MediaKindToken::shader) {
        values.source = facts.shaderSource;
    }
    values.fill = platform::plantedFault("media-fill-mode-ignored")
                      ? MediaFill::fill
                      : canvasMediaFill(setting(BundledMaterialExtension::fillConfigKey));
    values.floor = links_.floorColor ? links_.floorColor() : BarMaterial::defaultFallback;
    values.speedPercent =
        canvasSpeedPercent(setting(BundledMaterialExtension::playbackSpeedConfigKey));
    values.color1 = canvasColor(setting(BundledMaterialExtension::colorAConfigKey),
                                BundledMaterialExtension::defaultColorA);
    values.color2 = canvasColor(setting(BundledMaterialExtension::colorBConfigKey),
                                BundledMaterialExtension::defaultColorB);
    return values;
}

std::shared_ptr<CanvasMaterialRealizer>
BarMediaCanvas::makeMediaRealizer(const std::string& hash, const StoredMediaFacts& facts) {
    const MediaKind& kind = MediaKindToken::kind(facts.kindToken);
    auto update = [weak = weak_from_this(), hash, facts](BarSurface& surface, HostedCanvas*) {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        MediaCanvasValues values = self->canvasValues(hash, facts);
        if (platform::plantedFault(mediaPushCarriesIdentityFault)) {
            values.url += "#" + WindowIdentity::token("app.vorlane.fixture.editor", 1);
        }
        surface.setFill(srgb(values.floor));
        if (!self->bridge_) {
            return;
        }
        if (auto page = std::dynamic_pointer_cast<CanvasScriptPort>(surface.hosted())) {
            self->bridge_->updateMediaCanvas(page, values);
        }
    };
    return std::make_shared<CanvasMaterialRealizer>(
        std::string(BundledMaterialExtension::mediaFormChoice), kind.document,
        std::set<std::string>{hash}, services_.canvases, std::move(update), *executor_);
}

BarMediaSummary
BarMediaCanvas::backgroundCanvasKind(const std::optional<std::string>& pinnedHash) const {
    if (!pinnedHash) {
        return BarMediaSummary::nothingChosen();
    }
    const std::string kind =
        setting(BundledMaterialExtension::mediaKindConfigKey).value_or(std::string{});
    if (kind == MediaKindToken::html) {
        return bridge_ && bridge_->pageDrawFailed() ? BarMediaSummary::unreadable()
                                                    : BarMediaSummary::drawingDocument();
    }
    if (bridge_ && bridge_->shaderCompileFailed()) {
        return bridge_->shaderUnsupported() ? BarMediaSummary::shadersUnavailable()
                                            : BarMediaSummary::unreadable();
    }
    if (kind == MediaKindToken::shader) {
        return BarMediaSummary::drawingShader();
    }
    if (lastResolution_ && lastResolution_->hash == *pinnedHash) {
        if (const auto& dimensions = lastResolution_->dimensions) {
            return BarMediaSummary::drawing(dimensions->width, dimensions->height);
        }
        return BarMediaSummary::unreadable();
    }
    return BarMediaSummary::nothingChosen();
}

} // namespace vorlane
