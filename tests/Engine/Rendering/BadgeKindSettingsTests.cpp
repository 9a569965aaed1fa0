// Per-kind badge settings: the keys, the rows each kind gets, and which kinds are drawn from
// stored settings (own rows and claims by another extension's condition).
#include "Engine/Rendering/BadgeKindSettings.h"
#include "Engine/Rendering/BadgeVisibilityPolicy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

const CodableColor kTint{0.9, 0.2, 0.1, 1};

BadgeKindDescriptor
descriptor(std::string kind, BadgeLookDeclaration looks,
           BadgeVisibilityDeclaration visibility = BadgeVisibilityDeclaration::ownRow()) {
    return BadgeKindDescriptor{std::move(kind), "app.vorlane.producer", "Unread", std::move(looks),
                               kTint,           std::move(visibility)};
}

// Stored values per (extension, key); records every read.
struct Store {
    std::map<std::pair<std::string, std::string>, std::string> values;
    std::vector<std::string> reads;

    StoredSettingValue reader() {
        return [this](const std::string& extension,
                      const std::string& key) -> std::optional<std::string> {
            reads.push_back(extension + "/" + key);
            const auto found = values.find({extension, key});
            if (found == values.end()) {
                return std::nullopt;
            }
            return found->second;
        };
    }
};

std::vector<std::string> optionValues(const SettingsRow& row) {
    std::vector<std::string> values;
    for (const auto& option : row.control<SettingsPicker>()->options) {
        values.push_back(option.label + "=" + option.value);
    }
    return values;
}

TEST(BadgeKindSettings, KeysAreThePrefixesFollowedByTheKind) {
    EXPECT_EQ(BadgeKindSettings::keys("mail.unread"),
              (std::vector<std::string>{"badge-look.mail.unread", "badge-color.mail.unread",
                                        "badge-corner.mail.unread", "badge-visible.mail.unread"}));
    EXPECT_EQ(BadgeKindSettings::keys(""),
              (std::vector<std::string>{"badge-look.", "badge-color.", "badge-corner.",
                                        "badge-visible."}));
    EXPECT_EQ(BadgeKindSettings::contentKey("k"), "badge-look.k");
    EXPECT_EQ(BadgeKindSettings::colorKey("k"), "badge-color.k");
    EXPECT_EQ(BadgeKindSettings::cornerKey("k"), "badge-corner.k");
    EXPECT_EQ(BadgeKindSettings::visibilityKey("k"), "badge-visible.k");
    EXPECT_EQ(BadgeKindSettings::automaticToken, "automatic");
}

TEST(BadgeKindSettings, TheContentPickerOffersThePermittedLooksInFixedOrder) {
    const auto dotAndValue = BadgeKindSettings::contentRow(
        descriptor("k", BadgeLookDeclaration(BadgeLook::dot, {BadgeLook::value})));
    ASSERT_EQ(dotAndValue.kind(), SettingsRow::Kind::picker);
    EXPECT_EQ(optionValues(dotAndValue),
              (std::vector<std::string>{"Automatic=automatic", "Value=value", "Dot=dot"}));
    const auto pictureOnly =
        BadgeKindSettings::contentRow(descriptor("k", BadgeLookDeclaration(BadgeLook::picture)));
    EXPECT_EQ(optionValues(pictureOnly),
              (std::vector<std::string>{"Automatic=automatic", "Picture=picture"}));

    const auto& picker = *dotAndValue.control<SettingsPicker>();
    EXPECT_EQ(picker.label, "Content");
    EXPECT_EQ(picker.keywords, (std::vector<std::string>{"Unread", "badge", "content", "show",
                                                         "look", "dot", "value", "picture"}));
    EXPECT_EQ(picker.defaultValue, "automatic");
    EXPECT_EQ(picker.caption,
              "Sets what this badge shows. Automatic follows the choice on Badges.");
    EXPECT_EQ(picker.visibleWhen, std::nullopt);
    EXPECT_EQ(picker.binding, (SettingsBinding{"badge-look.k", "app.vorlane.producer"}));
}

TEST(BadgeKindSettings, ColourAndVisibilityRowsAndProducerSections) {
    const auto kind = descriptor("k", BadgeLookDeclaration());
    const auto color = BadgeKindSettings::colorRow(kind);
    ASSERT_EQ(color.kind(), SettingsRow::Kind::color);
    EXPECT_EQ(*color.control<SettingsColor>(),
              (SettingsColor{"Color",
                             {"Unread", "badge", "color", "tint"},
                             kTint,
                             "Tints this badge.",
                             std::nullopt,
                             {"badge-color.k", "app.vorlane.producer"}}));
    const auto toggle = BadgeKindSettings::visibilityRow(kind);
    ASSERT_EQ(toggle.kind(), SettingsRow::Kind::toggle);
    EXPECT_EQ(*toggle.control<SettingsToggle>(),
              (SettingsToggle{"Unread",
                              {"badge", "show", "hide", "off", "visibility"},
                              "Draws this badge on an item that has something to report.",
                              true,
                              std::nullopt,
                              {"badge-visible.k", "app.vorlane.producer"}}));

    auto other = descriptor("j", BadgeLookDeclaration(BadgeLook::dot));
    other.label = "Windows";
    const auto sections = BadgeKindSettings::producerSections({kind, other});
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0],
              (SettingsSection{"Unread", {BadgeKindSettings::contentRow(kind), color}}));
    EXPECT_EQ(sections[1].title, "Windows");
    EXPECT_EQ(sections[1].rows.size(), 2u);
    EXPECT_TRUE(BadgeKindSettings::producerSections({}).empty());
}

TEST(BadgeVisibilityPolicy, AnOwnRowHidesOnlyOnTheExactTextFalse) {
    const auto kind = descriptor("k", BadgeLookDeclaration());
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, true}, {"true", true}, {"false", false}, {"False", true}, {"0", true},
    };
    for (const auto& [stored, drawn] : cases) {
        Store store;
        if (stored) {
            store.values[{"app.vorlane.producer", "badge-visible.k"}] = *stored;
        }
        EXPECT_EQ(BadgeVisibilityPolicy::draws(kind, store.reader()), drawn)
            << stored.value_or("(nothing)");
        EXPECT_EQ(store.reads, (std::vector<std::string>{"app.vorlane.producer/badge-visible.k"}));
    }
}

TEST(BadgeVisibilityPolicy, AClaimedKindFollowsTheClaimingExtensionsCondition) {
    // One alternative: a is P or b is Q.
    const SettingsCondition either =
        SettingsCondition::any({SettingsCondition("a", {"P"}), SettingsCondition("b", {"Q"})});
    const auto claimed =
        descriptor("k", BadgeLookDeclaration(),
                   BadgeVisibilityDeclaration::claimedBy("app.vorlane.chrome", either));
    const std::pair<std::map<std::string, std::string>, bool> cases[] = {
        {{}, false},
        {{{"a", "P"}}, true},
        {{{"b", "Q"}}, true},
        {{{"a", "Q"}, {"b", "P"}}, false},
    };
    for (const auto& [values, drawn] : cases) {
        Store store;
        for (const auto& [key, value] : values) {
            store.values[{"app.vorlane.chrome", key}] = value;
        }
        // The kind's own extension is never asked.
        store.values[{"app.vorlane.producer", "a"}] = "P";
        EXPECT_EQ(BadgeVisibilityPolicy::draws(claimed, store.reader()), drawn);
        for (const auto& read : store.reads) {
            EXPECT_EQ(read.rfind("app.vorlane.chrome/", 0), 0u) << read;
        }
    }

    // Two alternatives: hidden as soon as either has no clause that holds.
    const auto both = descriptor("k", BadgeLookDeclaration(),
                                 BadgeVisibilityDeclaration::claimedBy(
                                     "x", SettingsCondition::all({SettingsCondition("a", {"1"}),
                                                                  SettingsCondition("b", {"1"})})));
    Store store;
    store.values[{"x", "a"}] = "1";
    EXPECT_FALSE(BadgeVisibilityPolicy::draws(both, store.reader()));
    store.values[{"x", "b"}] = "1";
    EXPECT_TRUE(BadgeVisibilityPolicy::draws(both, store.reader()));

    // No alternatives: always drawn; one alternative without clauses: never drawn.
    const auto always =
        descriptor("k", BadgeLookDeclaration(),
                   BadgeVisibilityDeclaration::claimedBy("x", SettingsCondition::all({})));
    const auto never =
        descriptor("k", BadgeLookDeclaration(),
                   BadgeVisibilityDeclaration::claimedBy("x", SettingsCondition::any({})));
    Store empty;
    EXPECT_TRUE(BadgeVisibilityPolicy::draws(always, empty.reader()));
    EXPECT_FALSE(BadgeVisibilityPolicy::draws(never, empty.reader()));
}

TEST(BadgeVisibilityPolicy, HiddenKindsAreTheKindsNotDrawn) {
    Store store;
    EXPECT_TRUE(BadgeVisibilityPolicy::hiddenKinds({}, store.reader()).empty());
    store.values[{"app.vorlane.producer", "badge-visible.off"}] = "false";
    const auto hidden = BadgeVisibilityPolicy::hiddenKinds(
        {descriptor("on", BadgeLookDeclaration()), descriptor("off", BadgeLookDeclaration()),
         descriptor("claimed", BadgeLookDeclaration(),
                    BadgeVisibilityDeclaration::claimedBy("x", SettingsCondition("s", {"y"})))},
        store.reader());
    EXPECT_EQ(hidden, (BadgeKinds{"off", "claimed"}));
}

} // namespace
} // namespace vorlane
