// Speed of one render-model pass over a bar of 100 items: the badge policies of the pass, each
// item's decorations, user override, badge visibility and placement, lowering to a resolved box
// and badge sizing, measuring each item's box through its subtree tracker, then the pass's
// signature through the dirty gate. It runs on every render
// refresh, before any view is touched; when nothing changed the gate answers clean and the
// views stay as they are.
#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Rendering/BadgeAppearancePolicy.h"
#include "Engine/Rendering/BadgeDraw.h"
#include "Engine/Rendering/BadgeKindSettings.h"
#include "Engine/Rendering/BadgePlacement.h"
#include "Engine/Rendering/BadgeVisibilityPolicy.h"
#include "Engine/Rendering/RenderLowering.h"
#include "Engine/Rendering/RenderOverrideComposer.h"
#include "Engine/Rendering/ResolvedRenderDirtyGate.h"
#include "Engine/Resolution/DecorationApplication.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vorlane;

// Sets both the number of items built and the factor for the items-per-second figure, so the two
// stay in step.
constexpr int kItems = 100;

// Adds a count badge to the items that carry its trait.
class CountDecoration final : public ItemDecoration {
public:
    // The trait selects the items, while the kind names the badge and must match a registered kind
    // for the settings in makeBar to reach it.
    CountDecoration(std::string trait, std::string kind, BadgeCorner corner)
        : trait_(std::move(trait)), kind_(std::move(kind)), corner_(corner) {}
    // Derived from the kind, so the two instances in makeBar get the distinct ids "bench.windows"
    // and "bench.mail".
    std::string id() const override { return "bench." + kind_; }
    ItemFilter filter() const override {
        ItemFilter filter;
        filter.traits = TextSet{trait_};
        return filter;
    }
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts&) override {
        // Works on a copy and appends, so badges already on the item survive. An item with both
        // count traits can end up with two badges, and a composed item keeps its progress badge as
        // well.
        RenderAttributes result = attributes;
        result.badges.emplace_back(corner_, false, kind_, CodableBadge::Value::text("12"),
                                   BadgeLookDeclaration(BadgeLook::value, {BadgeLook::dot}));
        return result;
    }
    TextSet traits(const ItemFacts&) override { return {}; }

private:
    std::string trait_;
    std::string kind_;
    BadgeCorner corner_;
};

// Dims the items that carry its trait.
class DimDecoration final : public ItemDecoration {
public:
    std::string id() const override { return "bench.dim"; }
    ItemFilter filter() const override {
        ItemFilter filter;
        // makeBar gives this trait to every eleventh item starting at 0, which makes ten of the
        // hundred.
        filter.traits = TextSet{"hidden"};
        return filter;
    }
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts&) override {
        RenderAttributes result = attributes;
        result.dim = true;
        result.opacity = 0.6;
        return result;
    }
    TextSet traits(const ItemFacts&) override { return {}; }
};

// The inputs of one item: the facts that decorations filter on, its look before decoration, and a
// user override that is empty for most items.
struct Item {
    ItemFacts facts;
    RenderSpec look;
    std::optional<RenderOverride> userOverride;
};

// A pass takes the bar as const and changes nothing but the trackers, which are mutable for that
// reason. Everything else stays fixed, so repeated passes over one bar start from the same inputs.
struct Bar {
    std::vector<Item> items;
    // Kept between passes, one per item, as the render pass keeps them.
    mutable std::vector<DirtySubtreeTracker> trackers;
    std::vector<std::shared_ptr<ItemDecoration>> decorations;
    std::vector<BadgeKindDescriptor> kinds;
    // Keyed by extension id first and setting key second.
    std::map<std::pair<std::string, std::string>, std::string> settings;
};

// Builds the same bar on every call, with no randomness. BM_RenderModelPassChanged relies on this:
// its two bars differ only in the item it edits.
Bar makeBar() {
    using End = BadgeCorner::AxisEnd;
    Bar bar;
    for (int i = 0; i < kItems; ++i) {
        Item item;
        const std::string id = "item." + std::to_string(i);
        // The divisors 3, 7 and 11 overlap, so items carry different mixes of traits. Item 21 has
        // "windows" and "mail" but is shown; item 0 has both and is also "hidden", so it matches
        // all three decorations.
        item.facts = ItemFacts{id,
                               ItemIdentity{"token:" + id},
                               i < 10 ? "launchers" : "primary",
                               {"activate", "quit"},
                               {i % 3 == 0 ? "windows" : "idle", i % 7 == 0 ? "mail" : "quiet",
                                i % 11 == 0 ? "hidden" : "shown"}};
        // Ten items are live views (9, 19, up to 99), 25 are composed (0, 4, up to 96) and the
        // other 65 are plain icons. The first two groups cannot meet, since a number ending in 9
        // is odd.
        if (i % 10 == 9) {
            RenderAttributes fallback;
            fallback.image = ImageRef::systemSymbol("clock");
            fallback.label = "Clock";
            item.look = RenderSpec::liveView("clock", fallback);
        } else if (i % 4 == 0) {
            RenderAttributes attributes;
            attributes.image = ImageRef::hostImage("app:" + id);
            attributes.label = "Application " + std::to_string(i);
            attributes.tint = CodableColor{0.2, 0.4, 0.8, 1};
            attributes.badges.emplace_back(
                BadgeCorner{End::start, End::end}, true, "progress",
                CodableBadge::Value::picture(ImageRef::systemSymbol("arrow.down")),
                BadgeLookDeclaration(BadgeLook::picture));
            item.look = RenderSpec::composed(std::move(attributes));
        } else {
            item.look = RenderSpec::icon(ImageRef::hostImage("app:" + id),
                                         "Application " + std::to_string(i));
        }
        // Hits items 3, 13, up to 93. They are odd and do not end in 9, so all ten overrides land
        // on plain icons.
        if (i % 10 == 3) {
            RenderOverride userOverride;
            userOverride.label = "My application with a rather long caption " + std::to_string(i);
            userOverride.background = CodableColor{0.1, 0.1, 0.1, 0.8};
            item.userOverride = userOverride;
        }
        bar.items.push_back(std::move(item));
    }
    bar.decorations = {
        std::make_shared<CountDecoration>("windows", "windows", BadgeCorner{End::end, End::end}),
        std::make_shared<CountDecoration>("mail", "mail", BadgeCorner{End::end, End::end}),
        std::make_shared<DimDecoration>()};
    // The kinds repeat the names used by the badges above, and share the extension id under which
    // the settings below are stored. A different id here would make every lookup miss.
    for (const char* kind : {"windows", "mail", "progress"}) {
        bar.kinds.push_back(
            BadgeKindDescriptor{kind, "app.vorlane.bench", kind,
                                BadgeLookDeclaration(BadgeLook::value, {BadgeLook::dot}),
                                CodableColor{1, 0, 0, 1}, BadgeVisibilityDeclaration::ownRow()});
    }
    // One stored choice each for content, colour and corner, so every settings branch of the pass
    // has something to read. The "progress" kind has none and takes the path for absent settings.
    bar.settings[{"app.vorlane.bench", BadgeKindSettings::contentKey("mail")}] = "dot";
    bar.settings[{"app.vorlane.bench", BadgeKindSettings::colorKey("windows")}] = "0.2,0.6,1.0,1.0";
    bar.settings[{"app.vorlane.bench", BadgeKindSettings::cornerKey("mail")}] = "start-start";
    // Must match the item count, because the pass indexes the trackers by item position without a
    // check.
    bar.trackers.resize(bar.items.size());
    return bar;
}

// One pass: the policies from the registered kinds and their settings, then every item's look.
ResolvedRenderSignature renderModelPass(const Bar& bar) {
    // Looks a setting up by extension and key, and gives an empty optional when none is stored. It
    // refers to the bar by reference, so it must not be kept beyond the bar's life.
    const StoredSettingValue stored = [&bar](const std::string& extension,
                                             const std::string& key) -> std::optional<std::string> {
        const auto found = bar.settings.find({extension, key});
        if (found == bar.settings.end()) {
            return std::nullopt;
        }
        return found->second;
    };
    BadgeKinds registered;
    std::unordered_map<std::string, BadgeLook> choices;
    std::unordered_map<std::string, CodableColor> colours;
    std::unordered_map<std::string, BadgePlacement> placements;
    for (const auto& kind : bar.kinds) {
        registered.insert(kind.kind);
        // A kind enters the choices only if its setting exists and also parses. Otherwise it stays
        // out of the map, and the policy receives no choice for it.
        if (const auto text = stored(kind.extensionID, BadgeKindSettings::contentKey(kind.kind))) {
            if (const auto look = parseBadgeLook(*text)) {
                choices.emplace(kind.kind, *look);
            }
        }
        if (const auto text = stored(kind.extensionID, BadgeKindSettings::colorKey(kind.kind))) {
            if (const auto colour = CodableColor::fromSettingsToken(*text)) {
                colours.emplace(kind.kind, *colour);
            }
        }
        // The optional goes in as it is, so a missing setting also yields a placement value. Only
        // those that name an actual place are recorded.
        const auto placement = BadgePlacement::fromSettingsToken(
            stored(kind.extensionID, BadgeKindSettings::cornerKey(kind.kind)));
        if (placement.is<BadgePlacement::Placed>()) {
            placements.emplace(kind.kind, placement);
        }
    }
    // The hidden kinds and both policies are worked out once per pass and then shared by all
    // items, since they depend on kinds and settings and not on any single item.
    const BadgeKinds hidden = BadgeVisibilityPolicy::hiddenKinds(bar.kinds, stored);
    const BadgeLookPolicy lookPolicy =
        BadgeAppearancePolicy::lookPolicy(registered, false, choices);
    const BadgeColorPolicy colorPolicy = BadgeAppearancePolicy::colorPolicy(registered, colours);

    // A stand-in for the text measurer: images take the slot, labels 7 points per byte.
    const LeafExtent leafExtent = [](const Leaf& leaf) {
        if (const auto* label = leaf.as<Leaf::Label>()) {
            // The width follows bytes, not characters: "Application 42" has 14 bytes and measures
            // 98 by 14, while "Renamed" has 7 and measures 49 by 14.
            return platform::Size{7.0 * static_cast<double>(label->text.size()), 14};
        }
        return platform::Size{48, 48};
    };
    const LeafMeasuringContext measuring{{"Sans", 11, 2, Axis::row}, {48, 48}};
    ResolvedRenderSignature signature;
    signature.items.reserve(bar.items.size());
    signature.identities.reserve(bar.items.size());
    for (std::size_t index = 0; index < bar.items.size(); ++index) {
        const Item& item = bar.items[index];
        // Decorations come first and the user's override is laid over their result. Swapping the
        // two would let a decoration work on top of what the user chose.
        RenderSpec look = DecorationApplication::apply(item.look, item.facts, bar.decorations);
        look = RenderOverrideComposer::apply(item.userOverride, look);
        BadgeKinds literal;
        // Only a composed look goes through the badge steps. For the others the set of literal
        // kinds stays empty when it reaches the lowering.
        if (const auto* composed = look.as<RenderSpec::Composed>()) {
            RenderAttributes attributes = composed->attributes;
            // Hidden badges are filtered out before placement, so placement handles only those
            // that will show. The attributes are a copy because `composed` points into `look`,
            // which is replaced a few lines down.
            auto placed = BadgePlacementPolicy::apply(
                BadgeAppearancePolicy::visibleBadges(attributes.badges, registered, hidden),
                registered, placements);
            attributes.badges = std::move(placed.badges);
            literal = std::move(placed.literalKinds);
            look = RenderSpec::composed(std::move(attributes));
        }
        ResolvedBox box = RenderLowering::lowerToBox(look, ItemArrangement{Axis::column, 6}, true,
                                                     BadgeCornerSurvival::all(), literal);
        for (const auto& badge : box.decoration.badges) {
            // The drawn badge is not part of the signature, so without this the compiler could
            // drop the work. The side of 48 equals the image extent used for measuring.
            benchmark::DoNotOptimize(BadgeDraw::render(badge, 48, lookPolicy,
                                                       BadgeDraw::BadgeSize::medium, colorPolicy));
        }
        // Measures before the box is moved into the signature on the next line; afterwards its
        // contents could no longer be relied on.
        benchmark::DoNotOptimize(bar.trackers[index].extent(box.box, measuring, leafExtent));
        signature.items.push_back(std::move(box));
        // Items and identities are filled together, so the same index in both lists means the same
        // item.
        signature.identities.push_back(item.facts.identity);
    }
    // Repeats the font, size and scale of the measuring context above. They are constant, so they
    // never account for a difference between two passes.
    signature.fontName = "Sans";
    signature.pointSize = 11;
    signature.backingScale = 2;
    // The policies belong to the signature too, so it carries the badge settings' effect on look
    // and colour along with the boxes.
    signature.badgeLookPolicy = lookPolicy;
    signature.badgeColorPolicy = colorPolicy;
    return signature;
}

// Every pass finds one item's caption changed: the gate answers dirty.
void BM_RenderModelPassChanged(benchmark::State& state) {
    Bar bars[2] = {makeBar(), makeBar()};
    // Item 42 is a plain icon without a user override, so nothing covers the new caption. Its
    // image is the one makeBar gave it, which leaves the caption as the only difference.
    bars[1].items[42].look = RenderSpec::icon(ImageRef::hostImage("app:item.42"), "Renamed");
    ResolvedRenderDirtyGate gate;
    std::size_t pass = 0;
    for (auto _ : state) {
        // Alternates between bars 0 and 1, so each signature differs from the one before. Each bar
        // has its own trackers, so a tracker always meets the same version of its item.
        const bool dirty = gate.isDirty(renderModelPass(bars[pass++ % 2]));
        if (!dirty) {
            state.SkipWithError("an unchanged pass where a change was expected");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_RenderModelPassChanged)->Unit(benchmark::kMicrosecond);

// Nothing changed since the last pass: the gate answers clean.
void BM_RenderModelPassUnchanged(benchmark::State& state) {
    const Bar bar = makeBar();
    ResolvedRenderDirtyGate gate;
    // Primes the gate outside the timing. Without this pass the first timed one would have no
    // earlier signature to match and would end the run with the error below.
    gate.isDirty(renderModelPass(bar));
    for (auto _ : state) {
        // The full signature is rebuilt each time even though nothing changed, so the figure
        // covers the whole model pass plus the comparison.
        if (gate.isDirty(renderModelPass(bar))) {
            state.SkipWithError("a changed pass where nothing changed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_RenderModelPassUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace
