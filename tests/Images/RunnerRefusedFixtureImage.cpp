// An extension image whose extension a runner refuses: it registers a layout manager, which only
// the bar's own process could use, and catches the error, so its activation returns normally and
// the runner's load ends refused rather than crashed. Links none of the layers.
#include "Engine/Contributions/ExtensionError.h"
#include "Engine/Extensions/Extension.h"

#include <memory>

namespace {

using namespace vorlane;

class RefusedExtension final : public Extension {
public:
    RefusedExtension() {
        manifest_.id = "app.vorlane.test-runner-refused";
        manifest_.name = "Refused runner fixture";
        manifest_.contributes = {ContributionKind::layoutManager};
        manifest_.minimumHostVersion = SemanticVersion{1, 0, 0};
        manifest_.version = SemanticVersion{1, 0, 0};
        manifest_.userMayDisable = true;
        manifest_.strings.en = {{"title", "Refused runner fixture"}};
    }

    const ExtensionManifest& manifest() const override { return manifest_; }

    void activate(std::shared_ptr<ExtensionContext> context) override {
        try {
            (void)context->layout()->registerLayoutManager(nullptr);
        } catch (const ExtensionError&) {
            // The runner has recorded the refusal; nothing else to do.
        }
    }

private:
    ExtensionManifest manifest_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) vorlane::Extension*
vorlane_runner_extension_entry() {
    return new RefusedExtension();
}
