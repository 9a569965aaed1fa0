// A tiny extension image for the tests that load images at run time: its extension registers two
// commands through the host's context, and one of them fails with the host's own error type, so a
// test can show that types and exceptions cross the image boundary as one copy.
#include "Engine/Contributions/ExtensionError.h"
#include "Engine/Extensions/Extension.h"
#include "Platform/Scheduling/Task.h"

#include <memory>

namespace {

using vorlane::ContributionKind;
using vorlane::Extension;
using vorlane::ExtensionContext;
using vorlane::ExtensionError;
using vorlane::ExtensionManifest;
using vorlane::SemanticVersion;

vorlane::platform::Task<void> answer() {
    co_return;
}

vorlane::platform::Task<void> failWithHostError() {
    throw ExtensionError::duplicateServiceKey("raised-in-image");
    co_return;
}

class ImageExtension final : public Extension {
public:
    ImageExtension() {
        manifest_.id = "app.vorlane.test-image";
        manifest_.name = "Test image";
        manifest_.summary = "Answers and fails on command.";
        manifest_.contributes = {ContributionKind::command};
        manifest_.minimumHostVersion = SemanticVersion{1, 0, 0};
        manifest_.version = SemanticVersion{1, 0, 0};
        manifest_.userMayDisable = true;
        manifest_.strings.en = {{"title", "Test image"}};
    }

    const ExtensionManifest& manifest() const override { return manifest_; }

    void activate(std::shared_ptr<ExtensionContext> context) override {
        (void)context->commands()->registerCommand(manifest_.id + ".answer", "Answer", "", answer);
        (void)context->commands()->registerCommand(manifest_.id + ".fail", "Fail", "",
                                                   failWithHostError);
    }

private:
    ExtensionManifest manifest_;
};

} // namespace

// The entry every extension image exports: an owned extension object.
extern "C" __attribute__((visibility("default"))) Extension* vorlane_runner_extension_entry() {
    return new ImageExtension();
}
