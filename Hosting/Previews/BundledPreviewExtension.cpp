// The built-in window previews: three realizers, their page and the choice of key.
#include "Hosting/Previews/BundledPreviewExtension.h"

#include "Engine/Extensions/HostService.h"
#include "Engine/Model/HostServiceKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/BuiltInManifest.h"

#include <utility>

namespace vorlane {
namespace {

ExtensionManifest previewManifest(std::string id, bool declaresRealizer) {
    std::vector<ContributionKind> contributes{ContributionKind::settingsPane};
    if (declaresRealizer) {
        // Inserted at the front, so the realizer is listed before the settings pane.
        contributes.insert(contributes.begin(), ContributionKind::previewRealizer);
    }
    return builtInSourceManifest(std::move(id), "Window Previews",
                                 "The bundled window previews and their settings pane.",
                                 std::move(contributes));
}

// The picture is null when the context offers no icon function, so a caller can receive a result
// with nothing to draw. The last value is true here and false for a captured picture.
PreviewResult iconResult(const PreviewContext& context) {
    return PreviewResult{context.iconFallback ? context.iconFallback() : nullptr, nullptr, true};
}

// The captured picture, else the icon; with `streams`, a stream is started after the capture
// whatever it gave. Without the grant nothing is captured or started.
platform::Task<PreviewResult> capturedOrIcon(PreviewContext context, bool streams) {
    // The context is taken by value and moved into the coroutine's own frame, so its callbacks
    // outlive the suspensions below. A reference to the caller's context could dangle after the
    // first co_await.
    const PreviewContext c = std::move(context);
    if (!c.grantGranted) {
        co_return iconResult(c);
    }
    PreviewPicture picture;
    // Without a capture function the picture stays empty, which leads to the icon below just as a
    // failed capture does.
    if (c.captureFrame) {
        picture = co_await c.captureFrame();
    }
    PreviewResult result = picture ? PreviewResult{picture, nullptr, false} : iconResult(c);
    // The stream starts only after the capture has finished, and the result is held back until the
    // start completes. In live mode the caller therefore receives the picture and the handle
    // together.
    if (streams && c.startStream) {
        result.liveHandle = co_await c.startStream();
    }
    co_return result;
}

// There is nothing to wait for here; being a coroutine gives the icon the same task type as the
// captures.
platform::Task<PreviewResult> iconOnly(PreviewContext context) {
    const PreviewContext c = std::move(context);
    co_return iconResult(c);
}

class IconPreviewRealizer final : public WindowPreviewRealizer {
public:
    std::set<std::string> keys() const override { return {std::string(BundledPreviewKey::icon)}; }
    platform::Task<PreviewResult> realize(PreviewContext context) override {
        // realize is a plain function that returns a coroutine's task, so the thread is checked at
        // the call itself and not whenever the task happens to run.
        platform::assertMainThread("IconPreviewRealizer.realize");
        return iconOnly(std::move(context));
    }
};

// "cached" captures one picture; "live" also starts a stream.
class CapturePreviewRealizer final : public WindowPreviewRealizer {
public:
    // The key is copied into a string, so the realizer does not depend on the storage behind the
    // view.
    CapturePreviewRealizer(std::string_view key, bool streams) : key_(key), streams_(streams) {}
    std::set<std::string> keys() const override { return {key_}; }
    platform::Task<PreviewResult> realize(PreviewContext context) override {
        platform::assertMainThread("CapturePreviewRealizer.realize");
        // The flag is passed by value to a free function, so the task holds nothing of this
        // realizer and may outlive it.
        return capturedOrIcon(std::move(context), streams_);
    }

private:
    std::string key_;
    bool streams_;
};

} // namespace

// declaresRealizer changes only the manifest; the three realizers are built either way. Cached and
// live share one class and differ in the key and in whether a stream is started.
BundledPreviewExtension::BundledPreviewExtension(std::string id, bool declaresRealizer)
    : manifest_(previewManifest(std::move(id), declaresRealizer)),
      realizers_{std::make_shared<IconPreviewRealizer>(),
                 std::make_shared<CapturePreviewRealizer>(BundledPreviewKey::cached, false),
                 std::make_shared<CapturePreviewRealizer>(BundledPreviewKey::live, true)} {}

void BundledPreviewExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("BundledPreviewExtension.activate");
    // The service may be absent or of another type, giving null. Registration is then skipped, but
    // the settings page below is still registered.
    if (const auto registry = hostServiceAs<WindowPreviewRealizerRegistry>(
            context->service(std::string(HostServiceKeys::previews)))) {
        for (const auto& realizer : realizers_) {
            (void)registry->registerRealizer(realizer);
        }
    }
    (void)context->settingsPane()->registerPage(settingsPage());
}

// The option values are the same keys the realizers register under and resolvePreviewKey compares
// with, so a stored choice can be used directly as a key.
SettingsPage BundledPreviewExtension::settingsPage() const {
    SettingsPicker mode{std::string(previewModeConfigLabel),
                        {},
                        {PickerOption{"Snapshot", std::string(BundledPreviewKey::cached)},
                         PickerOption{"Live", std::string(BundledPreviewKey::live)},
                         PickerOption{"Icon only", std::string(BundledPreviewKey::icon)}},
                        std::string(previewModeDefault),
                        "Sets what a window preview shows.",
                        std::nullopt,
                        SettingsBinding{std::string(previewModeConfigKey), std::nullopt}};
    // The condition refers to the picker's own config key and the live value, which ties this row
    // to the mode chosen above it.
    SettingsToggle keepLive{std::string(keepLiveConfigLabel),
                            {"live", "stream", "budget", "many", "windows", "preview"},
                            "Keeps previews live past the count a live capture costs.",
                            defaultKeepLive,
                            SettingsCondition(std::string(previewModeConfigKey),
                                              {std::string(BundledPreviewKey::live)}),
                            SettingsBinding{std::string(keepLiveConfigKey), std::nullopt}};
    // The page identifier is built from the manifest's, so extensions created with different
    // identifiers get different pages.
    return SettingsPage{manifest_.id + ".settings",
                        "Window Previews",
                        {SettingsSection{"Content",
                                         {SettingsRow::picker(std::move(mode)),
                                          SettingsRow::toggle(std::move(keepLive))}}},
                        {}};
}

std::string BundledPreviewExtension::resolvePreviewKey(const std::optional<std::string>& choice,
                                                       const WindowPreviewRealizerRegistry& host,
                                                       bool grantGranted) {
    platform::assertMainThread("BundledPreviewExtension.resolvePreviewKey");
    // Having made no choice is the same as choosing the default, and the default goes through the
    // same checks below.
    const std::string picked = choice.value_or(std::string(previewModeDefault));
    const bool captures = picked == BundledPreviewKey::cached || picked == BundledPreviewKey::live;
    // The grant is checked before the registry: "live" without it gives the icon even when a live
    // realizer is registered. Other keys skip this test because they are not known here to
    // capture.
    if (captures && !grantGranted) {
        return std::string(BundledPreviewKey::icon);
    }
    // A stored key may have no realizer in this host. The icon returned in that case is not itself
    // checked with isRealizable.
    if (host.isRealizable(picked)) {
        return picked;
    }
    return std::string(BundledPreviewKey::icon);
}

ExtensionCandidate BundledExtensionCandidates::preview(const std::string& id) {
    // A temporary extension supplies the manifest, and the factory builds a new instance on each
    // call. The identifier is captured by value because the factory may run after this function's
    // reference has ended; passing true in both places keeps the two manifests alike.
    return ExtensionCandidate(
        BundledPreviewExtension(id, true).manifest(),
        [id]() -> std::shared_ptr<Extension> {
            return std::make_shared<BundledPreviewExtension>(id, true);
        },
        std::nullopt, std::nullopt);
}

} // namespace vorlane
