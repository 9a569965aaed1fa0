// Speed of the settings window's search field: SettingsHostModel::searchResults over every page
// the sidebar shows (the General, Extensions, History and Badges host pages, the merged grouping
// and badge panes, and a dozen extension pages with subpages and gated rows), which rebuilds the
// sidebar and destinations, matches every row's label, keywords and caption, and drops the rows
// hidden by their conditions. A one-letter query matches nearly every row, a three-letter one a
// few. Target: under 1 ms each.
#include "Hosting/Services/Grants.h"
#include "Hosting/Settings/BadgeSettingsPage.h"
#include "Hosting/Settings/GeneralSettingsPage.h"
#include "Hosting/Settings/SettingsHostModel.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vorlane;

// Builds a synthetic settings window once and times searches over it. The text of the extension
// rows comes from this word list by index arithmetic, so two runs search the same rows. rowOf
// turns an index into a row, pageOf strings rows into a page with one running index, and
// SettingsWindow declares the pages, adds host pages and stored values and hands them to the
// model. searchFor counts the rows before the timed loop, then repeats one query and reports both
// numbers as counters.
const std::vector<std::string> words{"edge",   "size",    "gap",   "corner", "shadow",  "label",
                                     "hover",  "tower",   "dwell", "reveal", "opacity", "tint",
                                     "window", "preview", "space", "focus",  "group",   "badge"};

// Wraps around the list, so no index is too large: with 18 words, word(19) is "size".
std::string word(std::size_t index) {
    return words[index % words.size()];
}

// Derives the row from its index: index % 4 picks the kind, and nearby words fill the text. Index
// 6 gives a slider labelled with "hover", with "reveal" and "preview" among its keywords and
// "tower" and "dwell" in its caption. Keys stay distinct as long as one prefix never gets the same
// index twice.
SettingsRow rowOf(std::size_t index, const std::string& prefix,
                  std::optional<SettingsCondition> condition) {
    const std::string label = "Adjust the " + word(index) + " of " + prefix;
    std::vector<std::string> keywords{word(index), word(index + 3), word(index + 7), "setting",
                                      prefix};
    const std::string caption = "Changes how the " + word(index + 1) + " and the " +
                                word(index + 2) + " look while the pointer rests on an item.";
    const std::string key = prefix + "." + std::to_string(index);
    switch (index % 4) {
    case 0:
        return SettingsRow::toggle(SettingsToggle{label, keywords, caption, index % 8 == 0,
                                                  condition, SettingsBinding{key}});
    case 1:
        return SettingsRow::picker(SettingsPicker{label,
                                                  keywords,
                                                  {{"Small", "small"}, {"Large", "large"}},
                                                  "small",
                                                  caption,
                                                  condition,
                                                  SettingsBinding{key}});
    case 2: {
        SettingsContinuousSlider slider;
        slider.label = label;
        slider.keywords = keywords;
        slider.min = 0;
        slider.max = 10;
        slider.step = 0.5;
        slider.defaultValue = 4;
        slider.caption = caption;
        slider.visibleWhen = condition;
        slider.binding = SettingsBinding{key};
        return SettingsRow::continuousSlider(slider);
    }
    default:
        return SettingsRow::color(SettingsColor{label, keywords, CodableColor{0, 0.5, 1, 1},
                                                caption, condition, SettingsBinding{key}});
    }
}

// A page of `sections` sections of `rows` rows, every third row gated by the section's first
// toggle, and `subpages` subpages of two sections each.
SettingsPage pageOf(const std::string& id, const std::string& title, int sections, int rows,
                    int subpages) {
    SettingsPage page{id + ".page", title, {}, {}};
    // Runs on through the sections and subpages, so no two rows of a page share a key.
    std::size_t index = 0;
    const auto sectionOf = [&](const std::string& name) {
        SettingsSection section{name, {}};
        // Read before the loop moves index on, so this is the key of the section's first row: ".0"
        // for the first section of six rows, ".6" for the second.
        const std::string gate = id + "." + std::to_string(index);
        for (int row = 0; row < rows; ++row, ++index) {
            std::optional<SettingsCondition> condition;
            // With six rows this gates rows 2 and 5. Row 0 is never gated, so a gate does not
            // depend on itself.
            if (row % 3 == 2) {
                condition = SettingsCondition(gate, {"true"});
            }
            section.rows.push_back(rowOf(index, id, condition));
        }
        return section;
    };
    for (int section = 0; section < sections; ++section) {
        page.sections.push_back(sectionOf(title + " " + word(static_cast<std::size_t>(section))));
    }
    for (int subpage = 0; subpage < subpages; ++subpage) {
        // The braced list is evaluated left to right, so Extra takes its indices before Detail.
        // After three main sections of six rows, the first subpage has 18 to 23 in Extra and 24 to
        // 29 in Detail.
        page.subpages.push_back(
            SettingsSubpage{"sub" + std::to_string(subpage),
                            "More " + word(static_cast<std::size_t>(subpage)),
                            {sectionOf("Extra " + std::to_string(subpage)), sectionOf("Detail")}});
    }
    return page;
}

// Owns what the model reads from. The model's value callback holds a pointer to this object, so a
// window must stay where it was built; after a move the callback would still read the old one.
struct SettingsWindow {
    std::shared_ptr<DeclaredSettingsPaneRegistry> registry =
        std::make_shared<DeclaredSettingsPaneRegistry>();
    std::vector<std::shared_ptr<platform::Disposable>> tokens;
    std::map<std::string, std::string> stored;
    // Declared last, so it is destroyed first, before the stored values its callback reads.
    std::unique_ptr<SettingsHostModel> model;

    SettingsWindow() {
        // The last four ids appear again in the lists given to the model below, and the spellings
        // must agree. Position in this list decides a page's size, so reordering changes what is
        // measured.
        const std::vector<std::pair<std::string, std::string>> extensions{
            {"app.vorlane.chrome", "Appearance"},
            {"app.vorlane.hovertower", "Hover Towers"},
            {"app.vorlane.windows", "Windows"},
            {"app.vorlane.focus", "Focus"},
            {"app.vorlane.spaces", "Spaces"},
            {"app.vorlane.documents", "Documents"},
            {"app.vorlane.folders", "Folders"},
            {"app.vorlane.materials", "Materials"},
            {"app.vorlane.compaction", "Crowding"},
            {"app.vorlane.previews", "Previews"},
            {"app.vorlane.shortcuts", "Shortcuts"},
            {"com.example.weather", "Weather"},
            {"app.vorlane.grouping.settings", "Grouping"},
            {"app.vorlane.group-membership", "Groups"},
            {"app.vorlane.windowcount", "Window Count"},
            {"app.vorlane.notifications", "Notices"}};
        int index = 0;
        for (const auto& [id, title] : extensions) {
            // Index 1, for example, gets three sections and two subpages: 18 + 24 = 42 rows. The
            // sixteen pages together hold 402.
            const int sections = index == 0 ? 6 : 2 + index % 3;
            const int subpages = index % 4 == 1 ? 2 : 0;
            tokens.push_back(registry->declare(
                DeclaredSettingsPane{pageOf(id, title, sections, 6, subpages), id}));
            ++index;
        }
        // Sets rows 0, 5, 10 and so on to 35 of the first page, which has 36. Of its six gate
        // keys, 0, 6, 12, 18, 24 and 30, only 0 and 30 get a stored value.
        for (int i = 0; i < 40; i += 5) {
            stored["app.vorlane.chrome." + std::to_string(i)] = "true";
        }

        // This desktop's grants: it gives none, so the page has no permission row.
        const auto permissions = PermissionsStatus::rows(GrantState{true, true});
        std::vector<SettingsRow> itemMenuRows;
        // Twelve stays below the 18 words, so each row gets a key of its own.
        for (std::size_t i = 0; i < 12; ++i) {
            itemMenuRows.push_back(SettingsRow::toggle(SettingsToggle{
                "Show \u201C" + word(i) + "\u201D",
                {"item menu", "context menu", "right-click", "row", "hide", "show", word(i)},
                "Adds " + word(i) + " to the menu of every item that offers it.",
                true,
                std::nullopt,
                SettingsBinding{"itemMenuRow." + word(i)}}));
        }
        // As this desktop shows the page: without the sections of facilities it lacks.
        const auto general =
            GeneralSettingsPage::page(permissions, "Version 1.0", itemMenuRows, {false, false});
        std::vector<BadgeKindDescriptor> kinds;
        for (const auto* kind : {"count", "notes", "profile"}) {
            kinds.push_back(BadgeKindDescriptor{kind, std::string("app.vorlane.") + kind,
                                                std::string(kind) + " badge",
                                                BadgeLookDeclaration(), CodableColor{1, 0, 0, 1},
                                                BadgeVisibilityDeclaration::ownRow()});
        }
        const auto badges = *BadgeSettingsPage::page(kinds);
        SettingsList installed;
        installed.key = "installedExtensionList";
        installed.label = "Installed extensions";
        installed.keywords = {"extension", "install", "enable", "disable", "remove", "consent"};
        installed.caption = "Extensions you have installed.";
        const std::map<std::string, std::vector<OwnedSettingsSection>> hostPages{
            {"host.general", owned("app.vorlane.host", general.sections)},
            {"host.extensions",
             {OwnedSettingsSection{"app.vorlane.host",
                                   SettingsSection{"Installed", {SettingsRow::list(installed)}}}}},
            {"host.history", {}},
            {"host.badges", owned("app.vorlane.chrome", badges.sections)}};
        SettingsHostPages pages;
        // The ids and the pages come from the same map, so build finds every id listed here; for
        // another, at() would throw std::out_of_range.
        for (const auto& [id, sections] : hostPages) {
            pages.ids.insert(id);
        }
        // Captures the map by value because the local one ends with the constructor. The history
        // page gives an empty list, not nullopt.
        pages.build =
            [hostPages](const std::string& id) -> std::optional<std::vector<OwnedSettingsSection>> {
            return hostPages.at(id);
        };
        model = std::make_unique<SettingsHostModel>(
            registry,
            std::vector<std::string>{"app.vorlane.grouping.settings",
                                     "app.vorlane.group-membership"},
            std::vector<std::string>{"app.vorlane.windowcount", "app.vorlane.notifications"},
            std::move(pages),
            [this](const std::string& extensionID,
                   const std::string& key) -> std::optional<std::string> {
                (void)extensionID;
                // The lookup needs no extension id because keys made by pageOf already begin with
                // it, as in "app.vorlane.chrome.5". A key with no entry gives nullopt, not an
                // empty string.
                const auto found = stored.find(key);
                if (found == stored.end()) {
                    return std::nullopt;
                }
                return found->second;
            });
    }

    static std::vector<OwnedSettingsSection> owned(const std::string& owner,
                                                   const std::vector<SettingsSection>& sections) {
        std::vector<OwnedSettingsSection> result;
        for (const auto& section : sections) {
            result.push_back(OwnedSettingsSection{owner, section});
        }
        return result;
    }
};

void searchFor(benchmark::State& state, const char* query) {
    const SettingsWindow window;
    std::size_t rows = 0;
    for (const auto& destination : window.model->destinations()) {
        for (const auto& section : destination.sections) {
            rows += section.section.rows.size();
        }
    }
    std::size_t found = 0;
    for (auto _ : state) {
        const auto results = window.model->searchResults(query);
        // Overwritten by each search, so the counter shows the results of one search, not a sum.
        found = results.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["results"] = static_cast<double>(found);
}

// The caption from rowOf contains an "a" whatever the words are, as in "Changes", so each
// generated row has the letter in its text.
void BM_SettingsSearchOneLetter(benchmark::State& state) {
    searchFor(state, "a");
}
// The word "hover" lands in a generated row when index % 18 is 3 or 17 (keywords), 4 or 5
// (caption) or 6 (label and keywords). The id app.vorlane.hovertower also puts it in the label of
// each row on that page.
void BM_SettingsSearchThreeLetters(benchmark::State& state) {
    searchFor(state, "hov");
}

BENCHMARK(BM_SettingsSearchOneLetter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingsSearchThreeLetters)->Unit(benchmark::kMicrosecond);

} // namespace
