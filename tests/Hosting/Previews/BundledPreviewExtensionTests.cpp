// The built-in window previews: what each realizer hands back and which of the context's
// closures it calls, the key the towers use for a stored choice, the page as the settings window
// lays it out, and the activation against the bar's "previews" service.
#include "Hosting/Previews/BundledPreviewExtension.h"

#include "Engine/Model/HostServiceKeys.h"
#include "Hosting/Capture/LiveWindowStreamer.h"
#include "Hosting/Previews/TowerChildImageSource.h"
#include "Hosting/Previews/WindowPreviewRealizerUnionRegistry.h"
#include "Hosting/Settings/SettingsFormLayout.h"
#include "tests/Engine/Loading/LoaderTestSupport.h"
#include "tests/Hosting/Extensions/KeyedRealizer.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

const std::string previewsID = "app.vorlane.previews";

template <class T> platform::Task<T> answer(T value) {
    co_return value;
}

PreviewPicture picture(std::uint8_t shade) {
    return std::make_shared<const platform::CapturedImage>(
        platform::CapturedImage{2, 2, std::vector<std::uint8_t>(16, shade)});
}

class BundledPreviewExtensionTest : public test_support::ExecutorFixture {
protected:
    BundledPreviewExtensionTest() {
        (void)h.host->services().bind(registry, std::string(HostServiceKeys::previews));
    }

    ActivationStatus loadDeclaring(bool declaresRealizer) {
        if (declaresRealizer) {
            return h.loader->load(BundledExtensionCandidates::preview(previewsID));
        }
        const auto undeclared = std::make_shared<BundledPreviewExtension>(previewsID, false);
        return h.loader->load(ExtensionCandidate(
            undeclared->manifest(), [undeclared] { return undeclared; }, std::nullopt,
            std::nullopt));
    }

    SettingsPage declaredPage() const {
        const auto pane = h.host->settingsPanes().pane(previewsID);
        EXPECT_TRUE(pane.has_value());
        return pane ? pane->page : SettingsPage{};
    }

    testing::LoaderHarness h;
    std::shared_ptr<WindowPreviewRealizerUnionRegistry> registry =
        WindowPreviewRealizerUnionRegistry::create();
};

TEST_F(BundledPreviewExtensionTest, ActivationRegistersARealizerForEachBuiltInKey) {
    ASSERT_EQ(loadDeclaring(true), ActivationStatus::active());
    for (const auto key :
         {BundledPreviewKey::icon, BundledPreviewKey::cached, BundledPreviewKey::live}) {
        SCOPED_TRACE(std::string(key));
        EXPECT_TRUE(registry->isRealizable(std::string(key)));
        const auto realizer = registry->realizer(std::string(key));
        ASSERT_NE(realizer, nullptr);
        EXPECT_EQ(realizer->keys(), (std::set<std::string>{std::string(key)}));
    }
    EXPECT_FALSE(registry->isRealizable("media"));
}

TEST_F(BundledPreviewExtensionTest, WithoutDeclaringRealizersTheActivationFailsAndNothingStays) {
    EXPECT_EQ(loadDeclaring(false), ActivationStatus::crashedOnActivate());
    EXPECT_FALSE(registry->isRealizable("icon"));
    EXPECT_FALSE(h.host->settingsPanes().pane(previewsID).has_value());
}

TEST(BundledPreviewExtensionAlone, WithoutAPreviewsServiceOnlyThePageIsDeclared) {
    testing::LoaderHarness h;
    ASSERT_EQ(h.loader->load(BundledExtensionCandidates::preview(previewsID)),
              ActivationStatus::active());
    EXPECT_TRUE(h.host->settingsPanes().pane(previewsID).has_value());
}

struct RealizeCase {
    const char* name;
    std::string_view key;
    bool grant;
    bool captures;     // the capture closure yields a picture
    bool streams;      // the stream closure yields a handle
    bool showsCapture; // else the icon
    bool handsHandle;
    std::vector<std::string> calls;
};

TEST_F(BundledPreviewExtensionTest, EachRealizerAnswersWithWhatItsKeyPromises) {
    ASSERT_EQ(loadDeclaring(true), ActivationStatus::active());
    using Calls = std::vector<std::string>;
    const std::vector<RealizeCase> cases{
        {"icon", BundledPreviewKey::icon, true, true, true, false, false, {}},
        {"cached without the grant",
         BundledPreviewKey::cached,
         false,
         true,
         true,
         false,
         false,
         {}},
        {"cached", BundledPreviewKey::cached, true, true, true, true, false, Calls{"capture"}},
        {"cached, nothing captured", BundledPreviewKey::cached, true, false, true, false, false,
         Calls{"capture"}},
        {"live without the grant", BundledPreviewKey::live, false, true, true, false, false, {}},
        {"live", BundledPreviewKey::live, true, true, true, true, true, Calls{"capture", "stream"}},
        {"live, nothing captured", BundledPreviewKey::live, true, false, true, false, true,
         Calls{"capture", "stream"}},
        {"live, no stream", BundledPreviewKey::live, true, true, false, true, false,
         Calls{"capture", "stream"}},
    };
    const auto icon = picture(10);
    const auto captured = picture(200);
    const auto handle = std::make_shared<LiveStreamHandle>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Calls calls;
        PreviewContext context;
        context.targetSize = {160, 100};
        context.grantGranted = c.grant;
        context.cgWindowID = [] { return std::optional<std::uint32_t>(42); };
        context.iconFallback = [icon] { return icon; };
        context.captureFrame = [&calls, &c, captured] {
            calls.push_back("capture");
            return answer<PreviewPicture>(c.captures ? captured : nullptr);
        };
        context.startStream = [&calls, &c, handle] {
            calls.push_back("stream");
            return answer<std::shared_ptr<LiveStreamHandle>>(c.streams ? handle : nullptr);
        };
        const auto realizer = registry->realizer(std::string(c.key));
        ASSERT_NE(realizer, nullptr);
        const PreviewResult result = finish(realizer->realize(std::move(context)));
        EXPECT_EQ(result.image, c.showsCapture ? captured : icon);
        EXPECT_EQ(result.isIconFallback, !c.showsCapture);
        EXPECT_EQ(result.liveHandle, c.handsHandle ? handle : nullptr);
        EXPECT_EQ(calls, c.calls);
    }
}

struct KeyCase {
    const char* name;
    std::optional<std::string> choice;
    std::set<std::string> registered;
    bool grant;
    std::string expected;
};

TEST_F(BundledPreviewExtensionTest, AStoredChoiceBecomesAKeyTheRegistryCanDraw) {
    const std::vector<KeyCase> cases{
        {"no choice", std::nullopt, {"cached"}, true, "cached"},
        {"no choice, nothing registered", std::nullopt, {}, true, "icon"},
        {"no choice, no grant", std::nullopt, {"cached"}, false, "icon"},
        {"live without the grant", "live", {"live"}, false, "icon"},
        {"live", "live", {"live"}, true, "live"},
        {"cached, only live registered", "cached", {"live"}, true, "icon"},
        {"icon, nothing registered", "icon", {}, false, "icon"},
        {"another key registered, no grant", "mosaic", {"mosaic"}, false, "mosaic"},
        {"another key registered", "mosaic", {"mosaic"}, true, "mosaic"},
        {"another key not registered", "mosaic", {"live"}, true, "icon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto host = WindowPreviewRealizerUnionRegistry::create();
        if (!c.registered.empty()) {
            (void)host->registerRealizer(
                std::make_shared<test_support::KeyedRealizer<WindowPreviewRealizer>>(c.registered));
        }
        EXPECT_EQ(BundledPreviewExtension::resolvePreviewKey(c.choice, *host, c.grant), c.expected);
    }
}

TEST_F(BundledPreviewExtensionTest, ThePageHoldsOneSectionOfAPickerAndAToggle) {
    ASSERT_EQ(loadDeclaring(true), ActivationStatus::active());
    const SettingsPage page = declaredPage();
    EXPECT_EQ(page.id, "app.vorlane.previews.settings");
    EXPECT_EQ(page.title, "Window Previews");
    EXPECT_TRUE(page.subpages.empty());
    ASSERT_EQ(page.sections.size(), 1u);
    EXPECT_EQ(page.sections[0].title, "Content");
    ASSERT_EQ(page.sections[0].rows.size(), 2u);

    const auto* mode = page.sections[0].rows[0].control<SettingsPicker>();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->label, "Window previews");
    EXPECT_TRUE(mode->keywords.empty());
    EXPECT_EQ(mode->options, (std::vector<PickerOption>{
                                 {"Snapshot", "cached"}, {"Live", "live"}, {"Icon only", "icon"}}));
    EXPECT_EQ(mode->defaultValue, "cached");
    EXPECT_EQ(mode->caption, "Sets what a window preview shows.");
    EXPECT_EQ(mode->visibleWhen, std::nullopt);
    EXPECT_EQ(mode->binding, (SettingsBinding{"previewMode", std::nullopt}));

    const auto* keepLive = page.sections[0].rows[1].control<SettingsToggle>();
    ASSERT_NE(keepLive, nullptr);
    EXPECT_EQ(keepLive->label, "Keep live with many windows");
    EXPECT_EQ(keepLive->keywords,
              (std::vector<std::string>{"live", "stream", "budget", "many", "windows", "preview"}));
    EXPECT_FALSE(keepLive->defaultValue);
    EXPECT_EQ(keepLive->caption, "Keeps previews live past the count a live capture costs.");
    EXPECT_EQ(keepLive->binding, (SettingsBinding{"keepLiveManyWindows", std::nullopt}));
}

TEST_F(BundledPreviewExtensionTest, TheKeepLiveToggleShowsOnlyWhileLivePreviewsArePicked) {
    ASSERT_EQ(loadDeclaring(true), ActivationStatus::active());
    const SettingsPage page = declaredPage();
    const std::vector<std::pair<std::optional<std::string>, bool>> cases{
        {std::nullopt, false}, {"cached", false}, {"live", true}, {"icon", false}, {"Live", false}};
    for (const auto& [stored, shown] : cases) {
        SCOPED_TRACE(stored.value_or("(nothing stored)"));
        const auto items = SettingsFormLayout::items(
            page, [stored](const std::string& key) -> std::optional<std::string> {
                return key == "previewMode" ? stored : std::nullopt;
            });
        std::vector<std::string> labels;
        for (const auto& item : items) {
            if (const auto* header = item.as<SettingsFormItem::SectionHeader>()) {
                labels.push_back("section " + header->title);
            } else if (const auto* labeled = item.as<SettingsFormItem::LabeledRow>()) {
                labels.push_back(labeled->label);
            } else if (const auto* plain = item.as<SettingsFormItem::ControlColumnRow>()) {
                labels.push_back(plain->row.searchLabel());
            }
        }
        std::vector<std::string> expected{"section Content", "Window previews"};
        if (shown) {
            expected.push_back("Keep live with many windows");
        }
        EXPECT_EQ(labels, expected);
    }
}

TEST(TowerChildImageSource, TheLeafImageShowsUnlessItIsMissingOrStandsForTheCapture) {
    const ImageRef capture = ImageRef::hostImage("live-capture");
    struct Case {
        const char* name;
        std::optional<ImageRef> leaf;
        TowerChildImageSource expected;
    };
    const std::vector<Case> cases{
        {"no leaf image", std::nullopt, TowerChildImageSource::liveCapture()},
        {"the capture's reference", capture, TowerChildImageSource::liveCapture()},
        {"same text, another case", ImageRef::asset("live-capture"),
         TowerChildImageSource::reshaped(ImageRef::asset("live-capture"))},
        {"another host image", ImageRef::hostImage("app-icon"),
         TowerChildImageSource::reshaped(ImageRef::hostImage("app-icon"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TowerChildImageSource::resolve(c.leaf, capture), c.expected);
    }
}

} // namespace
} // namespace vorlane
