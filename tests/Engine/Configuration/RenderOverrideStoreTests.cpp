// The look override store and the editor's draft: trimming, which images a draft can edit, the
// difference between storing an empty override and applying an empty draft, and entry records.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Configuration/RenderOverrideDraft.h"
#include "Engine/Configuration/RenderOverrideStore.h"
#include "Platform/Json/DecodingError.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// Follows a look override from the store into an editor draft and back: editing turns an override
// into texts and colours, makeOverride trims the texts and rebuilds an override, and applyDraft
// stores that or removes the entry when nothing is left. The store tests address entries by
// source, identity and context together, and the last test fixes the JSON form of a portable
// entry. Red and grey differ so that a colour landing in the wrong field is noticed.
const ContextKey everywhere = ContextKey::everywhere();
const CodableColor red{1.0, 0.0, 0.0, 1.0};
const CodableColor grey{0.5, 0.5, 0.5, 0.25};

TEST(RenderOverrideDraft, MakesAnOverrideFromTrimmedTexts) {
    struct Case {
        const char* what;
        std::string symbolName;
        std::string label;
        std::optional<std::string> image;
        std::optional<std::string> expectedLabel;
    };
    // Trimming works on the ends only: " two  words " becomes "two  words" with its double space
    // intact. A text with nothing left becomes nullopt and not an empty string. The wide spaces
    // are given as UTF-8 bytes and take two or three bytes each, so a trim that tests single bytes
    // for ASCII white space would miss them.
    const std::vector<Case> cases{
        {"plain", "star", "Mail", "star", "Mail"},
        {"leading space, trailing line break", " star.fill\n", "\tMail \r\n", "star.fill", "Mail"},
        {"inner white space stays", "  a b  ", " two  words ", "a b", "two  words"},
        {"only white space is none", " \n\t\r ", "\n", std::nullopt, std::nullopt},
        {"empty is none", "", "", std::nullopt, std::nullopt},
        // NO-BREAK SPACE, IDEOGRAPHIC SPACE, LINE SEPARATOR, NEXT LINE and an EM SPACE.
        {"white space beyond ASCII", "\xC2\xA0star\xE3\x80\x80", "\xE2\x80\xA8Mail\xC2\x85", "star",
         "Mail"},
        {"only wide white space is none", "\xE2\x80\x83", "\xE3\x80\x80\xC2\xA0", std::nullopt,
         std::nullopt},
        // A zero-width space is not white space, and a combining mark stays with its letter.
        {"not white space", "\xE2\x80\x8B", "e\xCC\x81", "\xE2\x80\x8B", "e\xCC\x81"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fields run symbol, label, tint, foreground, background. The gap between two
        // different colours makes a shifted or swapped colour fail one of the checks below.
        const RenderOverrideDraft draft{c.symbolName, c.label, red, std::nullopt, grey};
        const RenderOverride made = draft.makeOverride();
        // The trimmed symbol text is expected inside a systemSymbol reference, and a blank one
        // must leave the image absent instead of naming an empty symbol.
        if (c.image) {
            EXPECT_EQ(made.image, ImageRef::systemSymbol(*c.image));
        } else {
            EXPECT_EQ(made.image, std::nullopt);
        }
        EXPECT_EQ(made.label, c.expectedLabel);
        EXPECT_EQ(made.tint, red);
        EXPECT_EQ(made.foreground, std::nullopt);
        EXPECT_EQ(made.background, grey);
    }
}

TEST(RenderOverrideDraft, EditsOnlySystemSymbolImages) {
    struct Case {
        const char* what;
        std::optional<ImageRef> image;
        std::string expectedSymbol;
    };
    // The first three images with a name all use "folder", so the outcome depends on the kind of
    // image and not on its text.
    const std::vector<Case> cases{
        {"system symbol", ImageRef::systemSymbol("folder"), "folder"},
        {"asset", ImageRef::asset("folder"), ""},
        {"host image", ImageRef::hostImage("folder"), ""},
        {"file", ImageRef::file("ab12"), ""},
        {"no image", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RenderOverride value{c.image, "Label", std::nullopt, red, std::nullopt};
        // Only the image is lost for the other kinds; the label and the colours, absent ones
        // included, carry over unchanged.
        const auto draft = RenderOverrideDraft::editing(value);
        EXPECT_EQ(draft, (RenderOverrideDraft{c.expectedSymbol, "Label", std::nullopt, red,
                                              std::nullopt}));
    }
    // No override: empty texts and no colours, and it stands for the empty override.
    const auto blank = RenderOverrideDraft::editing(std::nullopt);
    EXPECT_EQ(blank, RenderOverrideDraft{});
    EXPECT_TRUE(blank.makeOverride().isEmpty());
}

TEST(RenderOverrideStore, ApplyingADraftStoresItsOverrideOrRemovesTheEntryWhenEmpty) {
    RenderOverrideStore store;
    // All five fields are filled, so anything that survives from this override after the next step
    // would be visible.
    store.setRender(RenderOverride{ImageRef::systemSymbol("old"), "Old", red, red, red}, "src",
                    {"a"}, everywhere);

    // One colour and blank texts: only the colour is kept, replacing the earlier override.
    store.applyDraft(RenderOverrideDraft{" ", "\n", std::nullopt, grey, std::nullopt}, "src", {"a"},
                     everywhere);
    // The old label, tint and background are gone: a draft replaces the whole override and does
    // not merge into it.
    EXPECT_EQ(store.render("src", {"a"}, everywhere),
              (RenderOverride{std::nullopt, std::nullopt, std::nullopt, grey, std::nullopt}));

    // Nothing at all: the entry goes.
    store.applyDraft(RenderOverrideDraft{" \n", "", std::nullopt, std::nullopt, std::nullopt},
                     "src", {"a"}, everywhere);
    // Checked through the lookup and the listing, as an entry holding an empty override would
    // still be listed.
    EXPECT_EQ(store.render("src", {"a"}, everywhere), std::nullopt);
    EXPECT_TRUE(store.portableEntries().empty());

    // Whereas an empty override set directly is kept and listed.
    store.setRender(RenderOverride{}, "src", {"a"}, everywhere);
    // The two results mean different things: nullopt says there is no entry, while
    // RenderOverride{} says there is an entry with nothing set.
    EXPECT_EQ(store.render("src", {"a"}, everywhere), RenderOverride{});
    ASSERT_EQ(store.portableEntries().size(), 1u);
}

TEST(RenderOverrideStore, ADraftOfAFileImageDropsTheImageWhenAppliedUnchanged) {
    RenderOverrideStore store;
    store.setRender(
        RenderOverride{ImageRef::file("ab12"), "Docs", std::nullopt, std::nullopt, std::nullopt},
        "src", {"a"}, everywhere);
    // A draft has no place for a file image, so its symbol text starts empty and applying it
    // yields no image. The entry survives here only because the label "Docs" remains; with no
    // label or colour either, the draft would make an empty override and applyDraft would remove
    // the entry.
    const auto draft = RenderOverrideDraft::editing(store.render("src", {"a"}, everywhere));
    store.applyDraft(draft, "src", {"a"}, everywhere);
    EXPECT_EQ(store.render("src", {"a"}, everywhere),
              (RenderOverride{std::nullopt, "Docs", std::nullopt, std::nullopt, std::nullopt}));
}

TEST(RenderOverrideStore, LookupsNeverFallBackAndReapingCounts) {
    // Three entries with the same look but different identities and contexts, so a hit shows that
    // the key matched and a miss cannot be blamed on the value.
    RenderOverrideStore store;
    const RenderOverride look{std::nullopt, "L", std::nullopt, std::nullopt, std::nullopt};
    store.setRender(look, "src", {"a"}, everywhere);
    store.setRender(look, "src", {"b"}, ContextKey{"M", std::nullopt});
    store.setRender(look, "src", {"c"}, ContextKey{"", ""});

    // Every part of the key must match. An entry for everywhere does not serve monitor "M", nor
    // the reverse, and a context of two empty strings is a key of its own, distinct from
    // everywhere.
    EXPECT_EQ(store.render("src", {"a"}, ContextKey{"M", std::nullopt}), std::nullopt);
    EXPECT_EQ(store.render("src", {"b"}, everywhere), std::nullopt);
    EXPECT_EQ(store.render("src", {"c"}, everywhere), std::nullopt);
    EXPECT_EQ(store.render("src", {"c"}, ContextKey{"", ""}), look);
    EXPECT_EQ(store.render("other", {"a"}, everywhere), std::nullopt);

    store.removeRender("src", {"a"}, ContextKey{"M", std::nullopt}); // another key: no effect
    EXPECT_EQ(store.render("src", {"a"}, everywhere), look);

    // The argument lists the identities to keep, and the result is the number of entries removed.
    // Keeping "a" removes "b" and "c" whatever their contexts, giving 2; an empty list then
    // removes the last one, giving 1, and a further call finds nothing.
    EXPECT_EQ(store.reapOrphans({{"a"}}), 2);
    EXPECT_EQ(store.render("src", {"a"}, everywhere), look);
    EXPECT_EQ(store.reapOrphans({}), 1);
    EXPECT_EQ(store.reapOrphans({}), 0);
    EXPECT_TRUE(store.portableEntries().empty());
}

TEST(RenderOverrideEntry, HasItsFourMemberJsonFormAndRequiresEachMember) {
    // Leaves some optional members unset on purpose: the expected JSON omits them altogether, so
    // the context has only "monitor" and the override only "image" and "tint". Writing them as
    // null would fail the comparison.
    const RenderOverrideEntry entry{"app.vorlane.launchers",
                                    {"bundle:mail"},
                                    ContextKey{"M", std::nullopt},
                                    RenderOverride{ImageRef::systemSymbol("star"), std::nullopt,
                                                   red, std::nullopt, std::nullopt}};
    const auto expected = nlohmann::json::parse(R"({
        "sourceID": "app.vorlane.launchers",
        "identity": {"token": "bundle:mail"},
        "context": {"monitor": "M"},
        "override": {"image": {"systemSymbol": {"_0": "star"}},
                     "tint": {"red": 1.0, "green": 0.0, "blue": 0.0, "alpha": 1.0}}
    })");
    EXPECT_EQ(toJson(entry), expected);

    auto withExtra = expected;
    // Unknown members must not stop decoding, and the result must equal the original entry, which
    // also proves the round trip.
    withExtra["note"] = "ignored";
    EXPECT_EQ(decodeJson<RenderOverrideEntry>(platform::JsonReader(withExtra)), entry);

    for (const char* member : {"sourceID", "identity", "context", "override"}) {
        SCOPED_TRACE(member);
        // A fresh copy for each round, so exactly one member is missing at a time.
        auto missing = expected;
        missing.erase(member);
        try {
            decodeJson<RenderOverrideEntry>(platform::JsonReader(missing));
            // Reached only if decoding did not throw; without it, a member that had become
            // optional would pass unnoticed.
            ADD_FAILURE() << "decoded without " << member;
        } catch (const platform::DecodingError& error) {
            EXPECT_EQ(error.kind(), platform::DecodingError::Kind::keyNotFound);
            // The path is the bare member name because the missing key sits at the top level of
            // the entry.
            EXPECT_EQ(error.codingPathText(), member);
        }
    }
}

} // namespace
} // namespace vorlane
