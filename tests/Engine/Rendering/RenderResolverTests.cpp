// The render resolver: what each kind of look draws as, the image fallbacks through the host
// and the icon (ending on every input), and render signatures.
#include "Engine/Rendering/RenderResolver.h"
#include "Engine/Rendering/RenderSignature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// Answers from two tables and records every question, in order.
class ScriptedHost final : public HostImageResolving {
public:
    std::map<std::string, ResolvedImage> first;
    std::map<std::string, ResolvedImage> alternate;
    mutable std::vector<std::string> asked;

    std::optional<ResolvedImage> resolve(const std::string& token) const override {
        asked.push_back("resolve:" + token);
        return find(first, token);
    }
    std::optional<ResolvedImage> resolveAlternate(const std::string& token) const override {
        asked.push_back("alternate:" + token);
        return find(alternate, token);
    }

private:
    static std::optional<ResolvedImage> find(const std::map<std::string, ResolvedImage>& table,
                                             const std::string& token) {
        const auto found = table.find(token);
        if (found == table.end()) {
            return std::nullopt;
        }
        return found->second;
    }
};

class Factories final : public ViewFactoryBinding {
public:
    explicit Factories(std::vector<std::string> keys) : keys_(std::move(keys)) {}
    mutable int questions = 0;
    bool hasFactory(const std::string& key) const override {
        ++questions;
        return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
    }

private:
    std::vector<std::string> keys_;
};

const ImageRef kDashed = ImageRef::systemSymbol("app.dashed");

TEST(RenderResolver, EachKindOfLookResolvesToWhatIsDrawn) {
    const NoViewFactories none;
    RenderAttributes neutralWithImage;
    neutralWithImage.image = ImageRef::asset("trash");
    neutralWithImage.label = "Trash";
    EXPECT_EQ(RenderResolver::resolve(RenderSpec::icon(ImageRef::asset("trash"), "Trash"), none),
              ResolvedRender::attributes(neutralWithImage));

    RenderAttributes composed;
    composed.label = "x";
    composed.opacity = 0.5;
    EXPECT_EQ(RenderResolver::resolve(RenderSpec::composed(composed), none),
              ResolvedRender::attributes(composed));

    // A live view without its factory is exactly its fallback; with it, the key alone.
    const Factories clock({"clock"});
    EXPECT_EQ(RenderResolver::resolve(RenderSpec::liveView("clock", composed), clock),
              ResolvedRender::liveView("clock"));
    EXPECT_EQ(clock.questions, 1);
    EXPECT_EQ(RenderResolver::resolve(RenderSpec::liveView("meter", composed), clock),
              ResolvedRender::attributes(composed));
    EXPECT_EQ(RenderResolver::resolve(RenderSpec::liveView("clock", composed), none),
              ResolvedRender::attributes(composed));

    // A declared box is drawn as declared: neutral decoration, no treatments.
    FlexBox box;
    box.gap = 3;
    box.children.push_back({1, FlexContent::leaf(Leaf::label("own"))});
    ResolvedBox expected;
    expected.box = box;
    const auto resolved = RenderResolver::resolve(RenderSpec::box(box), none);
    EXPECT_EQ(resolved, ResolvedRender::box(expected));
    ASSERT_TRUE(resolved.is<ResolvedRender::Box>());
    EXPECT_EQ(resolved.as<ResolvedRender::Box>()->box.decoration.opacity, 1.0);
    EXPECT_TRUE(resolved.as<ResolvedRender::Box>()->box.decoration.badges.empty());
}

TEST(RenderResolverImage, FallsBackThroughTheHostThenTheIcon) {
    ScriptedHost host;
    host.first.emplace("known", ResolvedImage::hostPixels({"px-1"}));
    host.alternate.emplace("second", ResolvedImage::hostPixels({"px-2"}));
    host.first.emplace("iconToken", ResolvedImage::asset("from-host"));

    struct Case {
        const char* name;
        ImageRef image;
        ImageRef icon;
        ResolvedImage result;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"an asset is itself", ImageRef::asset("a"), kDashed, ResolvedImage::asset("a"), {}},
        {"a symbol is itself",
         ImageRef::systemSymbol("s"),
         ImageRef::file("f"),
         ResolvedImage::systemSymbol("s"),
         {}},
        {"a known token",
         ImageRef::hostImage("known"),
         kDashed,
         ResolvedImage::hostPixels({"px-1"}),
         {"resolve:known"}},
        {"a token only the alternate knows",
         ImageRef::hostImage("second"),
         kDashed,
         ResolvedImage::hostPixels({"px-2"}),
         {"resolve:second", "alternate:second"}},
        {"an unknown token shows the icon",
         ImageRef::hostImage("nobody"),
         ImageRef::asset("icon"),
         ResolvedImage::asset("icon"),
         {"resolve:nobody", "alternate:nobody"}},
        {"a file shows the icon",
         ImageRef::file("h"),
         kDashed,
         ResolvedImage::systemSymbol("app.dashed"),
         {}},
        {"a file with a file icon shows the photo symbol",
         ImageRef::file("h"),
         ImageRef::file("g"),
         ResolvedImage::systemSymbol("photo"),
         {}},
        {"a host icon is asked for once",
         ImageRef::file("h"),
         ImageRef::hostImage("iconToken"),
         ResolvedImage::asset("from-host"),
         {"resolve:iconToken"}},
        {"an unknown token with a file icon",
         ImageRef::hostImage("nobody"),
         ImageRef::file("g"),
         ResolvedImage::systemSymbol("photo"),
         {"resolve:nobody", "alternate:nobody"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.asked.clear();
        EXPECT_EQ(RenderResolver::resolveImage(c.image, c.icon, host), c.result);
        EXPECT_EQ(host.asked, c.asked);
    }
    EXPECT_EQ(RenderResolver::resolveImage(ImageRef::hostImage("t"), ImageRef::asset("i"),
                                           UnresolvedHostImages()),
              ResolvedImage::asset("i"));
}

// An icon that is itself a host image nobody knows used to send the fallback round forever.
TEST(RenderResolverImage, AnIconThatDoesNotResolveIsTriedOnceAndEnds) {
    ScriptedHost host;
    const ImageRef lostIcon = ImageRef::hostImage("lost-icon");
    EXPECT_EQ(RenderResolver::resolveImage(ImageRef::hostImage("lost"), lostIcon, host),
              ResolvedImage::systemSymbol("photo"));
    EXPECT_EQ(host.asked, (std::vector<std::string>{"resolve:lost", "alternate:lost",
                                                    "resolve:lost-icon", "alternate:lost-icon"}));
    host.asked.clear();
    EXPECT_EQ(RenderResolver::resolveImage(lostIcon, lostIcon, host),
              ResolvedImage::systemSymbol("photo"));
    EXPECT_EQ(host.asked.size(), 4u);
    host.asked.clear();
    EXPECT_EQ(RenderResolver::resolveImage(ImageRef::file("h"), lostIcon, host),
              ResolvedImage::systemSymbol("photo"));
    EXPECT_EQ(host.asked.size(), 2u);
}

TEST(ResolvedImage, ComparesAndHashesByCaseThenPayload) {
    const ResolvedImage all[] = {ResolvedImage::asset("a"), ResolvedImage::systemSymbol("a"),
                                 ResolvedImage::hostPixels({"a"}), ResolvedImage::asset("b")};
    for (std::size_t i = 0; i < std::size(all); ++i) {
        for (std::size_t j = 0; j < std::size(all); ++j) {
            EXPECT_EQ(all[i] == all[j], i == j) << i << " " << j;
        }
    }
    EXPECT_EQ(std::hash<ResolvedImage>{}(ResolvedImage::hostPixels({"x"})),
              std::hash<ResolvedImage>{}(ResolvedImage::hostPixels({"x"})));
    EXPECT_NE(std::hash<ResolvedImage>{}(ResolvedImage::asset("x")),
              std::hash<ResolvedImage>{}(ResolvedImage::systemSymbol("x")));
}

TEST(RenderSignature, EqualExactlyWhenTheLooksAre) {
    const auto icon = RenderSpec::icon(ImageRef::asset("a"), "A");
    const RenderSignature a(icon);
    const RenderSignature b(icon);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<RenderSignature>{}(a), std::hash<RenderSignature>{}(b));
    EXPECT_EQ(a.look(), icon);
    RenderAttributes same;
    same.image = ImageRef::asset("a");
    same.label = "A";
    // An icon and the composed look it stands for are different looks.
    EXPECT_NE(a, RenderSignature(RenderSpec::composed(same)));
}

} // namespace
} // namespace vorlane
