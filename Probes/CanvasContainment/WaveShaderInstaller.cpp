// The shipped wave shader, picked onto a fixture bar and waited for.
#include "Probes/CanvasContainment/WaveShaderInstaller.h"

#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <system_error>
#include <utility>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration installPoll = 25ms;

} // namespace

inspection::WornCanvasPage wornBackgroundCanvas(const BarController& controller) {
    return inspection::wornCanvasPage(controller);
}

std::optional<std::string> pinnedMediaHashOf(const BarController& controller) {
    return inspection::wornAssetHash(inspection::pinnedMaterial(controller));
}

platform::Task<inspection::WornCanvasPage>
waitForPickedCanvas(std::shared_ptr<BarController> controller, inspection::WornCanvasPage before,
                    bool keepsCanvas, platform::Executor* clock) {
    auto& executor = clock ? *clock : platform::mainExecutor();
    if (!controller) {
        co_return inspection::WornCanvasPage{};
    }
    const auto deadline = executor.now() + waveShaderInstallWait;
    auto canvas = wornBackgroundCanvas(*controller);
    while (!(canvas && (keepsCanvas || canvas != before)) && executor.now() < deadline) {
        co_await probePause(executor, installPoll);
        canvas = wornBackgroundCanvas(*controller);
    }
    if (!canvas || (!keepsCanvas && canvas == before)) {
        co_return inspection::WornCanvasPage{};
    }
    co_return canvas;
}

std::optional<std::filesystem::path> bundledWaveShaderURL() {
    const auto samples = inspection::bundledSamplesFolder();
    if (!samples) {
        return std::nullopt;
    }
    auto shader = *samples / bundledWaveShaderName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(shader, error)) {
        return std::nullopt;
    }
    return shader;
}

platform::Task<inspection::WornCanvasPage>
installBundledWaveShaderBackground(std::shared_ptr<BarController> controller,
                                   platform::Executor* executor) {
    auto& clock = executor ? *executor : platform::mainExecutor();
    const auto shader = bundledWaveShaderURL();
    if (!controller || !shader) {
        co_return inspection::WornCanvasPage{};
    }
    if (!inspection::wearsProgramMedia(*controller)) {
        co_return inspection::WornCanvasPage{};
    }
    const auto canvasBefore = wornBackgroundCanvas(*controller);
    const auto pinnedBefore = pinnedMediaHashOf(*controller);
    const auto outcome = co_await driving::pickMedia(*controller, shader->string());
    if (outcome.kind != BarMediaPickOutcome::Kind::adopted) {
        co_return inspection::WornCanvasPage{};
    }
    // The bar installs a pick's canvas once the stored file has been measured, a moment after
    // the pick lands; a pick of the media already worn keeps the canvas it has.
    const bool keepsCanvas = pinnedBefore == std::optional<std::string>(outcome.hash);
    const auto canvas = co_await waitForPickedCanvas(controller, canvasBefore, keepsCanvas, &clock);
    if (!canvas) {
        co_return inspection::WornCanvasPage{};
    }
    const auto page = wornCanvasPageOf(canvas, clock);
    if (!page) {
        co_return inspection::WornCanvasPage{};
    }
    const bool loaded = co_await waitForCanvasPageLoad(page, waveShaderLoadWait);
    if (!loaded) {
        co_return inspection::WornCanvasPage{};
    }
    co_await probePause(clock, waveShaderSettleDelay);
    co_return wornBackgroundCanvas(*controller);
}

platform::Task<bool> wearBundledWaveShaderBackground(std::shared_ptr<BarController> controller,
                                                     platform::Executor* executor) {
    const auto canvas =
        co_await installBundledWaveShaderBackground(std::move(controller), executor);
    co_return static_cast<bool>(canvas);
}

} // namespace vorlane::probes
