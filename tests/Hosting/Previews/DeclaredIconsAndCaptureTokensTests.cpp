// Capture tokens given only for items the cache holds a picture of while the grant is held, and
// the icons active extensions declare for applications, put on the items that name them.
#include "Hosting/Previews/CaptureTokenResolver.h"
#include "Hosting/Previews/DeclaredIconDecoration.h"

#include "Platform/Scheduling/ManualExecutor.h"
#include "tests/Engine/Loading/LoaderTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
namespace {

class SwitchableGrants final : public GrantPreflightReading {
public:
    bool isGranted(GrantKind kind) const override {
        return kind == GrantKind::screenCapture && screenCapture;
    }
    bool screenCapture = false;
};

TEST(CaptureTokenResolver, AnItemHasATokenOnlyWhileItsPictureIsHeldAndCaptureIsGranted) {
    platform::ManualExecutor clock;
    const auto grants = std::make_shared<SwitchableGrants>();
    const auto cache = std::make_shared<WindowCaptureCache>(clock, 4, 8);
    const CaptureTokenResolver resolver(grants, cache);
    const ItemIdentity held{"window:org.example.mail:41"};
    const ItemIdentity notHeld{"window:org.example.mail:42"};
    const auto pixels =
        std::make_shared<const platform::CapturedImage>(platform::CapturedImage{2, 2, {}});
    cache->storeGood(CapturedFrame{40, 30, true}, pixels, held);

    struct Case {
        bool granted;
        ItemIdentity identity;
        std::optional<std::string> expected;
    };
    for (const Case& c : std::vector<Case>{{false, held, std::nullopt},
                                           {false, notHeld, std::nullopt},
                                           {true, notHeld, std::nullopt},
                                           {true, held, "window:org.example.mail:41"}}) {
        grants->screenCapture = c.granted;
        EXPECT_EQ(resolver.token(c.identity), c.expected)
            << c.identity.token << (c.granted ? " granted" : " not granted");
    }

    cache->storeGood(CapturedFrame{80, 60, true}, pixels, held);
    EXPECT_EQ(resolver.token(held), "window:org.example.mail:41")
        << "the token names the item, not the frame";
}

class ScriptedIconSource final : public DeclaredIconSource {
public:
    const std::map<std::string, ExtensionManifest>& manifests() const override {
        return manifests_;
    }
    bool hasLiveContributions(const std::string& id) const override { return active.contains(id); }

    void declare(const std::string& id, std::map<std::string, ImageRef> icons) {
        ExtensionManifest manifest;
        manifest.id = id;
        manifest.icons = std::move(icons);
        manifests_[id] = std::move(manifest);
    }

    std::set<std::string> active;

private:
    std::map<std::string, ExtensionManifest> manifests_;
};

ItemFacts factsWithTraits(TextSet traits) {
    ItemFacts facts;
    facts.id = "item";
    facts.identity = ItemIdentity{"bundle:org.example.mail"};
    facts.traits = std::move(traits);
    return facts;
}

TEST(DeclaredIconDecoration, AnActiveExtensionsIconReplacesTheApplicationsImageAlone) {
    const auto source = std::make_shared<ScriptedIconSource>();
    const ImageRef fromB = ImageRef::file("b-mail");
    const ImageRef fromC = ImageRef::file("c-mail");
    // Declared out of order: the smaller identifier wins, whatever the loader's order.
    source->declare("com.example.c", {{"org.example.mail", fromC}});
    source->declare("com.example.b", {{"org.example.mail", fromB}});
    source->declare("com.example.a", {{"org.example.mail", ImageRef::file("a-mail")}});
    source->declare("com.example.d", {{"org.example.notes", ImageRef::file("d-notes")}});
    DeclaredIconDecoration decoration("app.vorlane.host.declaredIcon", source);
    EXPECT_EQ(decoration.filter(), ItemFilter{});

    RenderAttributes look;
    look.image = ImageRef::hostImage("app:org.example.mail");
    look.label = "Mail";
    look.background = CodableColor{0.1, 0.2, 0.3, 1};
    look.dim = true;
    const auto withImage = [&look](ImageRef image) {
        RenderAttributes changed = look;
        changed.image = std::move(image);
        return changed;
    };

    struct Case {
        const char* name;
        std::set<std::string> active;
        TextSet traits;
        RenderAttributes expected;
    };
    const std::vector<Case> cases{
        {"the first active one by identifier",
         {"com.example.b", "com.example.c"},
         {"app:org.example.mail", "running"},
         withImage(fromB)},
        {"an inactive one is passed over",
         {"com.example.c", "com.example.d"},
         {"app:org.example.mail"},
         withImage(fromC)},
        {"no application trait", {"com.example.b"}, {"running", "application"}, look},
        {"no active extension declares it", {"com.example.d"}, {"app:org.example.mail"}, look},
        {"another application", {"com.example.b"}, {"app:org.example.calendar"}, look},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source->active = c.active;
        EXPECT_EQ(decoration.decorate(look, factsWithTraits(c.traits)), c.expected);
    }
}

ExtensionManifest declaringMailIcon(const std::string& id, const std::string& hash) {
    ExtensionManifest manifest = testing::makeManifest(id, {});
    manifest.icons = {{"org.example.mail", ImageRef::file(hash)}};
    return manifest;
}

TEST(DeclaredIconDecoration, TheLoaderTellsWhichDeclarationsCountUntilItIsGone) {
    testing::LoaderHarness h;
    std::shared_ptr<ExtensionLoader> loader = std::move(h.loader);
    DeclaredIconDecoration decoration("app.vorlane.host.declaredIcon",
                                      std::make_shared<LoaderDeclaredIconSource>(loader));
    const ItemFacts mail = factsWithTraits({"app:org.example.mail"});
    const auto image = [&] { return decoration.decorate(RenderAttributes{}, mail).image; };

    ASSERT_EQ(
        loader->load(h.candidate(declaringMailIcon("com.example.b", "b"), [](const auto&) {})),
        ActivationStatus::active());
    EXPECT_EQ(image(), ImageRef::file("b"));
    ASSERT_TRUE(loader->deactivate("com.example.b"));
    EXPECT_EQ(image(), std::nullopt) << "a deactivated extension declares nothing";

    ASSERT_EQ(
        loader->load(h.candidate(declaringMailIcon("com.example.c", "c"), [](const auto&) {})),
        ActivationStatus::active());
    EXPECT_EQ(image(), ImageRef::file("c"));
    loader.reset();
    EXPECT_EQ(image(), std::nullopt) << "a loader that is gone declares nothing";
}

} // namespace
} // namespace vorlane
