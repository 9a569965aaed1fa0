// The settings search probe.
#include "Probes/SettingsWindow/SettingsSearchProbe.h"

#include "Engine/Commands/CommandRegistryHost.h"
#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/ChromeStrategyRegistry.h"
#include "Engine/Contributions/BadgeKindUnionRegistry.h"
#include "Engine/Contributions/BarSurfaceBindingUnionRegistry.h"
#include "Engine/Contributions/ExpansionStrategyRegistry.h"
#include "Engine/Contributions/GestureBindingUnionRegistry.h"
#include "Engine/Contributions/InputBindingUnionRegistry.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Extensions/ExtensionHostRegistries.h"
#include "Engine/Extensions/Identity.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Engine/Trust/BundledTrustClassifier.h"
#include "Engine/Trust/InMemoryQuarantineStore.h"
#include "Engine/Trust/QuarantineLedger.h"
#include "Engine/Trust/SignatureReader.h"
#include "Hosting/Extensions/BundledExtensionCandidates.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Hosting/Interaction/GroupAppearanceRegistry.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Hosting/Previews/BundledPreviewExtension.h"
#include "Hosting/Settings/SettingsFormLayout.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>

namespace vorlane::probes {

namespace {

// Checks settings search twice over a model built from bundled extensions: first by asking the
// model directly, then through a settings window that is made but never shown. The model half
// queries the labels, caption phrases and a few fixed terms and compares the results with the rows
// the pages present. The window half opens results by position, by click and by key, and reads
// back the page, the selection and the focus. Rows are matched by destination, extension and row
// key, never by text alone. Failures gather in one list whose size goes into the verdict, while
// the criteria are reported separately as each part ends.
constexpr std::string_view searchVerdictName = "SETTINGS SEARCH PROBE: ";
// Limits only the lines printed; the verdict still counts every failure.
constexpr std::size_t searchPrintedFailures = 20;
// Has to match at least one setting, or the keyboard check stops at once with a single failure.
constexpr std::string_view searchKeyboardQuery = "hover";

std::string searchFixtureID(std::string_view suffix) {
    // The suffix brings its own leading dot; nothing is put between the two parts.
    return std::string(Identity::extensionNamespace) + std::string(suffix);
}

// The first piece of the text split at `separator`, empty searchPieces dropped.
std::vector<std::string> searchPieces(const std::string& text, char separator) {
    std::vector<std::string> found;
    std::string current;
    for (const char c : text) {
        if (c == separator) {
            // Two separators in a row, or one at either end, add no empty piece, so text made of
            // separators alone gives an empty list.
            if (!current.empty()) {
                found.push_back(std::move(current));
            }
            // Also needed after the move above, which leaves the string valid but with unspecified
            // content.
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    // The last piece has no separator after it, so it is added here.
    if (!current.empty()) {
        found.push_back(std::move(current));
    }
    return found;
}

bool searchPresented(const SettingsRow& row, const SettingsRenderedDestination& destination) {
    return !isRowWithdrawn(row, destination);
}

using SearchFailures = std::vector<std::string>;

// The answer is a position in the result list, which is what the window's open and click calls
// take. Several rows may share a label, so the match goes by identity and the first text hit is
// not assumed to be the right one.
std::optional<std::size_t> firstTargetMatch(const std::vector<SettingsSearchResult>& results,
                                            const SettingsRenderedDestination& destination,
                                            const SettingsSearchTarget& target) {
    for (std::size_t index = 0; index < results.size(); ++index) {
        if (matchesSearchTarget(results[index], destination, target)) {
            return index;
        }
    }
    return std::nullopt;
}

// A window whose search cannot be read gives an empty list, so callers report it as a result not
// found.
std::vector<SettingsSearchResult>
searchShownResults(const inspection::SearchedSettingsWindow& window) {
    const auto reading = inspection::settingsSearch(window);
    return reading ? reading->results : std::vector<SettingsSearchResult>{};
}

// The first destination of the model other than `id`, shown in the window's pane, so that what
// follows has to change the page; nothing when every destination is that one.
void showAnotherSearchPage(const inspection::SearchedSettingsWindow& window,
                           const SettingsHostModel& model, const std::string& id) {
    for (const auto& other : model.destinations()) {
        if (other.id != id) {
            driving::showSettingsDestination(window, other.id);
            return;
        }
    }
}

// The control of the row on the page shown; none when the page rendered none.
std::optional<inspection::SettingsSearchControlReading>
searchControlOf(const inspection::SearchedSettingsWindow& window, const std::string& extensionID,
                const std::string& key) {
    return inspection::settingsSearchControl(window, extensionID, key);
}

// Types the label of each destination's first presented row, opens the matching result by its
// position, and then expects three things: the sidebar on that destination, a control built for
// the row, and the keyboard focus inside it where the control takes focus. Opening goes straight
// through the driving call; simulated clicks are left to `checkSearchClicks`.
SearchFailures checkSearchLandings(ProbeReport& report,
                                   const inspection::SearchedSettingsWindow& window,
                                   const SettingsHostModel& model) {
    SearchFailures failures;
    long long landings = 0;
    for (const auto& destination : model.destinations()) {
        const auto target = firstPresentedRow(destination);
        // A destination with no presented row has nothing to search for and is skipped without a
        // failure.
        if (!target) {
            continue;
        }
        const auto& query = target->row.searchLabel();
        driving::typeSettingsSearch(window, query);
        const auto results = searchShownResults(window);
        const auto index = firstTargetMatch(results, destination, *target);
        if (!index) {
            failures.push_back("no result to open: " + destination.title + " | " + query);
            continue;
        }
        driving::openSettingsSearchResult(window, *index);
        // Counts the results opened, including those that fail a check below.
        ++landings;
        const auto& result = results[*index];
        const auto after = inspection::settingsSearch(window);
        // An unreadable window and an empty selection both end up as none and are reported as
        // "nothing".
        const auto selected = after ? after->selectedEntryID : std::nullopt;
        if (!selected || *selected != destination.id) {
            failures.push_back("landed without selecting: " + destination.title + " selected " +
                               selected.value_or("nothing"));
        }
        const auto control = searchControlOf(window, result.extensionID, result.rowKey);
        // Without a control there is no focus to judge, so the rest of this destination is
        // skipped.
        if (!control) {
            failures.push_back("landed on no control: " + result.path());
            continue;
        }
        // Only a control that nothing inside takes the keyboard is spared the focus test.
        if (control->takesFocus && !control->focusInside) {
            failures.push_back("focus missed the control: " + result.path());
        }
    }
    report.fact("SEARCH: landings=" + std::to_string(landings));
    return failures;
}

// Uses the last presented row of each destination, the one most likely to lie below the visible
// part of the page, so that opening the page without scrolling to the control can be noticed. Each
// result is clicked while another page is showing.
SearchFailures checkSearchClicks(ProbeReport& report,
                                 const inspection::SearchedSettingsWindow& window,
                                 const SettingsHostModel& model) {
    SearchFailures failures;
    long long clicks = 0;
    long long scrolled = 0;
    long long gated = 0;
    for (const auto& destination : model.destinations()) {
        const auto target = lastPresentedRow(destination);
        if (!target) {
            // Destinations without a presented row are counted, so the printed line accounts for
            // those that were not clicked.
            ++gated;
            continue;
        }
        const auto& query = target->row.searchLabel();
        const auto named = destination.title + " | " + query;
        driving::typeSettingsSearch(window, query);
        const auto index = firstTargetMatch(searchShownResults(window), destination, *target);
        if (!index) {
            failures.push_back("no result to click: " + named);
            continue;
        }
        // Without this the page left by the previous step might already hold the control, and a
        // click that did nothing would pass. The query stays in the field, so the position found
        // above is still the one to click.
        showAnotherSearchPage(window, model, destination.id);
        if (!driving::clickSettingsSearchResult(window, *index)) {
            failures.push_back("a click on a result did nothing: " + named);
            continue;
        }
        ++clicks;
        // Looked up from the row that was searched for and not from the result, which names the
        // same extension and key because it matched the target.
        const auto control =
            searchControlOf(window, target->section.extensionID, target->row.rowKey());
        if (!control) {
            failures.push_back("click did not open the destination: " + named);
            continue;
        }
        if (!control->visible) {
            failures.push_back("click did not scroll to the control: " + named);
        }
        const auto after = inspection::settingsSearch(window);
        // Only a count for the printed line. A page short enough to show its last row without
        // scrolling is no failure, since `visible` has already been tested.
        if (after && after->pageScrollOffset > 1) {
            ++scrolled;
        }
    }
    report.fact("SEARCH: clicks=" + std::to_string(clicks) +
                " scrolled=" + std::to_string(scrolled) + " gated=" + std::to_string(gated));
    return failures;
}

// Whether the page shown rendered the control of the result the list has selected; none when
// nothing valid is selected.
std::optional<bool> selectedSearchResultOpened(const inspection::SearchedSettingsWindow& window,
                                               const SettingsSearchResult& selected) {
    // The caller names the result it expects, so the list's selection is not read again and may
    // change once the result opens.
    return searchControlOf(window, selected.extensionID, selected.rowKey).has_value();
}

// Returns a copy, so the caller can still compare against the result after later keys and page
// changes have altered the window.
std::optional<SettingsSearchResult>
selectedSearchResult(const inspection::SearchedSettingsWindow& window) {
    const auto reading = inspection::settingsSearch(window);
    // The negative test has to come before the cast: -1 turned into an unsigned number would be a
    // huge index. The upper bound covers a selection beyond the results that were read.
    if (!reading || reading->selectedResult < 0 ||
        static_cast<std::size_t>(reading->selectedResult) >= reading->results.size()) {
        return std::nullopt;
    }
    return reading->results[static_cast<std::size_t>(reading->selectedResult)];
}

// Runs the arrow, Return and Escape keys through the field and the list. Most parts type the query
// again first, so that what the part before left behind does not decide the next one; only Return
// in the list builds on the Down pressed just before it. An unreadable window counts as a failure
// wherever a state is tested directly.
SearchFailures checkSearchKeyboardPath(ProbeReport& report,
                                       const inspection::SearchedSettingsWindow& window,
                                       const SettingsHostModel& model) {
    using driving::SettingsSearchKey;
    const std::string query(searchKeyboardQuery);
    driving::typeSettingsSearch(window, query);
    // Every later step needs a result to act on, so this ends the check with one failure instead
    // of a string of follow-on ones.
    if (searchShownResults(window).empty()) {
        return {"the keyboard query matched nothing"};
    }
    SearchFailures failures;

    // Down from the field.
    driving::pressSettingsSearchFieldKey(window, SettingsSearchKey::down);
    auto reading = inspection::settingsSearch(window);
    if (!reading || !reading->focusOnResults) {
        failures.push_back("Down did not move focus into the result list");
    }
    if (!reading || reading->selectedResult < 0) {
        failures.push_back("Down left the result list with nothing selected");
    }

    // Return in the list: the page shown first is one the selected result does not live on,
    // so a Return that opens nothing cannot pass on a page that happened to hold the control.
    if (const auto selected = selectedSearchResult(window)) {
        // `selected` was read before the page changes, and the same result is looked for after
        // Return.
        showAnotherSearchPage(window, model, selected->destinationID);
        driving::pressSettingsSearchResultsKey(window, SettingsSearchKey::returnKey);
        if (!selectedSearchResultOpened(window, *selected).value_or(false)) {
            failures.push_back("Return in the list did not open " + selected->path());
        }
    }

    // Return in the field.
    driving::typeSettingsSearch(window, query);
    // No Down is pressed here, so Return has to open whatever typing alone selected. With nothing
    // selected there is no result to compare with, and the step is passed over.
    if (const auto selected = selectedSearchResult(window)) {
        showAnotherSearchPage(window, model, selected->destinationID);
        driving::pressSettingsSearchFieldKey(window, SettingsSearchKey::returnKey);
        if (!selectedSearchResultOpened(window, *selected).value_or(false)) {
            failures.push_back("Return in the field did not open the selected result");
        }
    }

    // Escape in the field.
    driving::typeSettingsSearch(window, query);
    driving::pressSettingsSearchFieldKey(window, SettingsSearchKey::escape);
    reading = inspection::settingsSearch(window);
    if (!reading || !reading->fieldText.empty()) {
        failures.push_back("Escape left the query in the field");
    }
    if (!reading || !reading->results.empty()) {
        failures.push_back("Escape left results showing");
    }
    // Both halves are required: the result list hidden and the destination tree shown again.
    if (!reading || reading->resultsShown || !reading->outlineShown) {
        failures.push_back("Escape did not restore the destination tree");
    }

    // Escape in the list.
    driving::typeSettingsSearch(window, query);
    // Moves the focus into the list first; otherwise it would still be in the field and the test
    // below would prove nothing.
    driving::pressSettingsSearchFieldKey(window, SettingsSearchKey::down);
    driving::pressSettingsSearchResultsKey(window, SettingsSearchKey::escape);
    reading = inspection::settingsSearch(window);
    if (!reading || !reading->focusInField) {
        failures.push_back("Escape in the list did not return focus to the field");
    }

    report.fact("SEARCH: keyboard path checked");
    return failures;
}

void appendSearchFailures(SearchFailures& into, const SearchFailures& from) {
    into.insert(into.end(), from.begin(), from.end());
}

} // namespace

// Makes fresh candidates on each call, with new compaction and group appearance registries, so two
// models built this way share neither. The identifiers ending in ".grouping.settings" and
// ".group-membership" are spelled again in `makeStandaloneSettingsModel` and have to stay the same
// in both places.
std::vector<ExtensionCandidate> settingsProbeCandidates() {
    return {
        BundledExtensionCandidates::chrome(searchFixtureID(".chrome"), ChromeConfig{}.clamped()),
        BundledExtensionCandidates::tower(searchFixtureID(".tower")),
        BundledExtensionCandidates::material(searchFixtureID(".material"),
                                             [] {
                                                 // Read when the material asks for it, not when the
                                                 // candidate is made, so it follows the appearance at
                                                 // that time.
                                                 return platform::SystemAppearance::shared().color(
                                                     platform::SystemColor::windowBackground);
                                             }),
        BundledExtensionCandidates::preview(searchFixtureID(".preview")),
        BundledExtensionCandidates::flexLayout(searchFixtureID(".layout.flex")),
        BundledExtensionCandidates::compaction(searchFixtureID(".compaction"),
                                               std::make_shared<CompactionStrategyRegistry>()),
        BundledExtensionCandidates::groupingSettings(searchFixtureID(".grouping.settings"), {}),
        BundledExtensionCandidates::groupMembership(searchFixtureID(".group-membership"),
                                                    std::make_shared<GroupAppearanceRegistry>()),
    };
}

// Builds a full set of host registries only to let the loader run the candidates against them.
// `panes` is handed to those registries and also kept here, so what the extensions declare while
// loading is still there after the loader and the local references are gone.
std::shared_ptr<const DeclaredSettingsPaneRegistry>
loadSettingsProbeRegistries(std::string_view commandPrefix) {
    auto panes = std::make_shared<DeclaredSettingsPaneRegistry>();
    // One centred section is enough, since the callers read the declared settings and not a
    // layout.
    auto resolution =
        ResolutionHost::create(std::make_shared<FlexLayoutManager>(),
                               SectionModel{{SectionSpec{"primary", MainAlign::center}}, "primary"},
                               std::make_shared<CoalescingWindow>());
    const std::shared_ptr<ExtensionHostRegistries> registries = ExtensionHostRegistries::forTesting(
        resolution, ChromeStrategyRegistry::create(), std::make_shared<ExpansionStrategyRegistry>(),
        std::make_shared<CommandRegistryHost>(std::string(commandPrefix)),
        std::make_shared<InputBindingUnionRegistry>(),
        std::make_shared<BarSurfaceBindingUnionRegistry>(),
        std::make_shared<GestureBindingUnionRegistry>(), {}, panes,
        std::make_shared<BadgeKindUnionRegistry>());
    ExtensionLoader loader(
        registries,
        std::make_shared<const BundledTrustClassifier>(
            std::make_shared<const RefusingSignatureReader>()),
        std::make_shared<QuarantineLedger>(3, std::make_shared<InMemoryQuarantineStore>()),
        SemanticVersion{1, 0, 0});
    // Loads in the order of the candidate list. What each load answers is dropped; the caller gets
    // only `panes`.
    for (const auto& candidate : settingsProbeCandidates()) {
        (void)loader.load(candidate);
    }
    return panes;
}

// The prefix goes to the command registry, which lets a caller keep the commands of its model
// apart from those of another, as the live probe does with "live".
std::shared_ptr<const SettingsHostModel>
makeStandaloneSettingsModel(std::string_view commandPrefix) {
    return std::make_shared<const SettingsHostModel>(
        loadSettingsProbeRegistries(commandPrefix),
        std::vector<std::string>{searchFixtureID(".grouping.settings"),
                                 searchFixtureID(".group-membership")},
        std::vector<std::string>{builtin::windowCount, builtin::notifications},
        inspection::settingsHostPages({}),
        [](const std::string&, const std::string&) -> std::optional<std::string> {
            // Answers none for every setting, so the model sees no stored values and the pages
            // stand at their declared defaults.
            return std::nullopt;
        });
}

// A set, so destinations that share an identifier count once and the printed "presented" number
// can be lower than "destinations".
std::set<std::string> presentedDestinationIDs(const SettingsHostModel& model) {
    std::set<std::string> ids;
    for (const auto& destination : model.destinations()) {
        ids.insert(destination.id);
    }
    return ids;
}

// A row without a visibility rule is never withdrawn, which spares the layout work for it. For the
// others the page is laid out as the form would do it with nothing stored, and the row counts as
// withdrawn when no laid-out item carries its label.
bool isRowWithdrawn(const SettingsRow& row, const SettingsRenderedDestination& destination) {
    if (!row.visibility()) {
        return false;
    }
    const auto page =
        SettingsSectionOwnership::page(destination.id, destination.title, destination.sections);
    // A destination may bring separate sections for its rules to be judged against, for instance
    // when the setting a rule depends on is not among its own sections. Without them its own
    // sections serve for both.
    const auto defaults = SettingsSectionOwnership::page(
        destination.id, destination.title,
        destination.gateContextSections.value_or(destination.sections));
    // The lookup answers none for every key, so the rules are judged on declared defaults, as in
    // the model made above.
    const auto items = SettingsFormLayout::items(
        page, defaults,
        [](const std::string&) -> std::optional<std::string> { return std::nullopt; });
    const auto& label = row.searchLabel();
    // A row can be laid out in three shapes: beside its label, as a column of controls, or as a
    // matrix, which carries the label itself. Other items are passed over, so a new row shape has
    // to be added here or its conditional rows will count as withdrawn.
    for (const auto& item : items) {
        if (const auto* labelled = item.as<SettingsFormItem::LabeledRow>();
            labelled && labelled->row.searchLabel() == label) {
            return false;
        }
        if (const auto* column = item.as<SettingsFormItem::ControlColumnRow>();
            column && column->row.searchLabel() == label) {
            return false;
        }
        if (const auto* matrix = item.as<SettingsFormItem::MatrixRow>();
            matrix && matrix->matrix.label == label) {
            return false;
        }
    }
    return true;
}

// The target holds copies of the section and the row, so it stays valid on its own. None when
// every row is withdrawn or there are no rows.
std::optional<SettingsSearchTarget>
firstPresentedRow(const SettingsRenderedDestination& destination) {
    for (const auto& owned : destination.sections) {
        for (const auto& row : owned.section.rows) {
            if (searchPresented(row, destination)) {
                return SettingsSearchTarget{owned, row};
            }
        }
    }
    return std::nullopt;
}

// Walks both the sections and their rows backwards. With r1 and r2 in the first section and only a
// withdrawn r3 in the second, the answer is r2.
std::optional<SettingsSearchTarget>
lastPresentedRow(const SettingsRenderedDestination& destination) {
    for (auto owned = destination.sections.rbegin(); owned != destination.sections.rend();
         ++owned) {
        for (auto row = owned->section.rows.rbegin(); row != owned->section.rows.rend(); ++row) {
            if (searchPresented(*row, destination)) {
                return SettingsSearchTarget{*owned, *row};
            }
        }
    }
    return std::nullopt;
}

// All three parts are needed: one extension's settings may appear under several destinations, and
// two extensions may use the same row key.
bool matchesSearchTarget(const SettingsSearchResult& result,
                         const SettingsRenderedDestination& destination,
                         const SettingsSearchTarget& target) {
    return result.destinationID == destination.id &&
           result.extensionID == target.section.extensionID && result.rowKey == target.row.rowKey();
}

// Takes the first word of at least four bytes on the first line, together with the word after it:
// "Use the compact layout" gives "compact layout". Short words are not used to start the phrase
// because they would match too many rows to say much about this one.
std::optional<std::string> captionSearchPhrase(const std::string& caption) {
    const auto lines = searchPieces(caption, '\n');
    // An empty caption, or one made only of line feeds, has no pieces; the caption itself is used
    // instead and then yields no phrase.
    const std::string firstLine = lines.empty() ? caption : lines.front();
    const auto words = searchPieces(firstLine, ' ');
    const auto found = std::find_if(words.begin(), words.end(),
                                    [](const std::string& word) { return word.size() >= 4; });
    // The order matters, since stepping past the end iterator is undefined. "Use animation" gives
    // none, because its only long word is the last one.
    if (found == words.end() || std::next(found) == words.end()) {
        return std::nullopt;
    }
    auto phrase = *found + " " + *std::next(found);
    // The words were joined with a single space. Where the caption has two, as in "Show  badges",
    // the joined phrase is not in the text and a search for it could not be expected to match.
    if (firstLine.find(phrase) == std::string::npos) {
        return std::nullopt;
    }
    return phrase;
}

// Has to run on the main thread. The model checks come first and need no window, so their criteria
// are reported even when the window cannot be made.
void runSettingsSearchProbe(const ProbeRun& run) {
    platform::assertMainThread("SettingsSearchProbe.run");
    ProbeReport report(run.output);
    const auto model = makeStandaloneSettingsModel();
    const auto ids = presentedDestinationIDs(*model);
    // Kept for the whole run: the Background check below stores a pointer to one of these
    // elements.
    const auto destinations = model->destinations();
    report.fact("SEARCH: destinations=" + std::to_string(destinations.size()) +
                " presented=" + std::to_string(ids.size()));
    SearchFailures failures;

    // Every presented row found by its label, and every result of that query on a destination
    // the window presents.
    long long controls = 0;
    std::size_t unreachable = 0;
    std::size_t unresolvable = 0;
    for (const auto& destination : destinations) {
        for (const auto& owned : destination.sections) {
            for (const auto& row : owned.section.rows) {
                // Counts withdrawn rows too, so the printed number covers all declared rows and
                // not only those searched for.
                ++controls;
                if (!searchPresented(row, destination)) {
                    continue;
                }
                const auto results = model->searchResults(row.searchLabel());
                // The position is not used; it is enough that the row is somewhere among the
                // results.
                if (!firstTargetMatch(results, destination, {owned, row})) {
                    ++unreachable;
                    failures.push_back("unreachable: " + destination.title + " | " +
                                       row.searchLabel());
                    continue;
                }
                for (const auto& result : results) {
                    // Checked for every result of the query, not just the matching one. A result
                    // naming an unknown destination is counted again for each query that returns
                    // it.
                    if (!ids.contains(result.destinationID)) {
                        ++unresolvable;
                        failures.push_back("unresolvable: " + result.path() + " names " +
                                           result.destinationID);
                    }
                }
            }
        }
    }
    report.fact("SEARCH: controls=" + std::to_string(controls));
    // The test for more than zero controls keeps an empty model from passing because it had
    // nothing to miss.
    report.criterion("every-presented-row-found-by-its-label",
                     controls > 0 && unreachable == 0 && unresolvable == 0,
                     "controls=" + std::to_string(controls) +
                         " unreachable=" + std::to_string(unreachable) +
                         " unresolvable=" + std::to_string(unresolvable));

    // A phrase of every caption's first line finds its row.
    long long captions = 0;
    std::size_t captionsMissed = 0;
    for (const auto& destination : destinations) {
        for (const auto& owned : destination.sections) {
            for (const auto& row : owned.section.rows) {
                const auto& caption = row.searchCaption();
                const auto phrase = caption ? captionSearchPhrase(*caption) : std::nullopt;
                if (!phrase) {
                    continue;
                }
                // Counted before the presented test, so "captions" includes withdrawn rows that
                // are not searched for; captions that give no phrase are left out.
                ++captions;
                if (!searchPresented(row, destination)) {
                    continue;
                }
                if (!firstTargetMatch(model->searchResults(*phrase), destination, {owned, row})) {
                    ++captionsMissed;
                    failures.push_back("caption missed: " + destination.title + " | " + *phrase);
                }
            }
        }
    }
    report.fact("SEARCH: captions=" + std::to_string(captions));
    report.criterion("every-caption-phrase-finds-its-row", captions > 0 && captionsMissed == 0,
                     "captions=" + std::to_string(captions) +
                         " missed=" + std::to_string(captionsMissed));

    // The Background row, withdrawn or not, found by the terms of a bar without a surface.
    std::optional<std::pair<const SettingsRenderedDestination*, SettingsSearchTarget>> background;
    for (const auto& destination : destinations) {
        for (const auto& owned : destination.sections) {
            for (const auto& row : owned.section.rows) {
                // The first row with this key is kept and later ones are ignored. Unlike in the
                // loops above, no presented test is made.
                if (!background && row.rowKey() == BundledMaterialExtension::materialConfigKey) {
                    // The pointer refers to an element of `destinations`, while the section and
                    // the row are copied.
                    background.emplace(&destination, SettingsSearchTarget{owned, row});
                }
            }
        }
    }
    std::vector<std::string> termsMissed;
    if (!background) {
        failures.push_back("the Background picker row was not found for the no-surface search "
                           "terms");
    } else {
        for (const std::string term : {"none", "no background", "desktop"}) {
            if (!firstTargetMatch(model->searchResults(term), *background->first,
                                  background->second)) {
                termsMissed.push_back(term);
                failures.push_back("no-surface search term missed: " + term);
            }
        }
    }
    // `found` is tested on its own because the list of missed terms is also empty when the row was
    // not there to search for.
    report.criterion(
        "no-surface-terms-find-the-background-row", background.has_value() && termsMissed.empty(),
        "found=" + truthText(background.has_value()) + " missed=" + quotedTexts(termsMissed));

    // Blank queries find nothing.
    const auto emptyResults = model->searchResults("").size();
    // Spaces are tried as well as the empty string, since a search that tested only for an empty
    // query would let them through.
    const auto blankResults = model->searchResults("   ").size();
    if (emptyResults > 0) {
        failures.push_back("empty query returned results");
    }
    if (blankResults > 0) {
        failures.push_back("whitespace query returned results");
    }
    report.criterion("blank-queries-find-nothing", emptyResults == 0 && blankResults == 0,
                     "empty=" + std::to_string(emptyResults) +
                         " spaces=" + std::to_string(blankResults));

    // The window searched as a user searches it, never shown.
    const auto window = inspection::searchedSettingsWindow(model);
    if (window) {
        report.precondition("settings-window-made");
        // The three checks share this one window and run in turn. Each types its own query before
        // reading anything, so none relies on the state the one before left.
        const auto landings = checkSearchLandings(report, window, *model);
        report.criterion("search-results-land-on-their-controls", landings.empty(),
                         "failures=" + std::to_string(landings.size()));
        appendSearchFailures(failures, landings);
        const auto clicks = checkSearchClicks(report, window, *model);
        report.criterion("clicked-results-open-and-scroll-to-their-controls", clicks.empty(),
                         "failures=" + std::to_string(clicks.size()));
        appendSearchFailures(failures, clicks);
        const auto keys = checkSearchKeyboardPath(report, window, *model);
        report.criterion("search-keys-move-open-and-restore", keys.empty(),
                         "failures=" + std::to_string(keys.size()));
        appendSearchFailures(failures, keys);
    } else {
        // Only the first of the three window criteria is reported as failed here; the other two do
        // not appear in the output.
        failures.push_back("the settings window could not be made");
        report.criterion("search-results-land-on-their-controls", false,
                         "the settings window could not be made");
    }

    // With 35 failures the first 20 are printed and the verdict still reads "FAIL (35)".
    for (std::size_t index = 0; index < std::min(failures.size(), searchPrintedFailures); ++index) {
        report.fact("SEARCH FAIL: " + failures[index]);
    }
    // Both are asked because a criterion can fail without adding a text: if no caption gave a
    // phrase, `captions` would be 0 and the verdict could read "FAIL (0)".
    if (failures.empty() && report.passed()) {
        report.endWith(std::string(searchVerdictName) + "OK", 0);
    } else {
        report.endWith(
            std::string(searchVerdictName) + "FAIL (" + std::to_string(failures.size()) + ")", 1);
    }
}

} // namespace vorlane::probes
