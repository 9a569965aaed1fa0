// The review of a received file against this machine.
#include "Hosting/SharedConfiguration/SharedConfigImportReview.h"

#include "Hosting/SharedConfiguration/SharedConfigKeyBindingParts.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Platform/Faults/PlantedFault.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <unordered_set>

namespace vorlane {

namespace {

// The label without every trailing horizontal ellipsis and space ("Choose… " gives "Choose").
std::string withoutTrailingEllipses(std::string label) {
    // The three UTF-8 bytes of one character, which have to be removed together.
    constexpr std::string_view ellipsis = "\xE2\x80\xA6";
    // Each turn removes one space or one ellipsis, so mixed endings come off in any order:
    // "Choose… …" takes three turns. A label made only of these ends up empty.
    while (true) {
        if (!label.empty() && label.back() == ' ') {
            label.pop_back();
        } else if (label.ends_with(ellipsis)) {
            label.resize(label.size() - ellipsis.size());
        } else {
            return label;
        }
    }
}

// Builds the row of a part found in the catalog. Its values follow the order of the part's fields,
// and a field the file does not carry is skipped, so a part the file declares but has no values
// for still gets a row, with an empty list.
SharedConfigImportReviewRow rowHere(const SharedConfigPart& part,
                                    const SharedConfigImportReview::ValueTexts& file,
                                    const SharedConfigImportReview::ValueTexts& here,
                                    const std::set<std::string>& bindingKeys,
                                    const SharedConfigImportReview::Naming& naming) {
    SharedConfigImportReviewRow row{part.id,
                                    part.title,
                                    part.parentTitle,
                                    true,
                                    SharedConfigKeyBindingParts::binds(part.fields, bindingKeys),
                                    {}};
    for (const auto& field : part.fields) {
        const auto carried = file.find(field);
        if (carried == file.end()) {
            continue;
        }
        // The naming function may be empty, and calling it then would throw. Without it, or when
        // it knows no label, the raw key is shown.
        const auto label = naming ? naming(field) : std::nullopt;
        const auto present = here.find(field);
        row.values.push_back(SharedConfigReviewedValue{
            field, label ? withoutTrailingEllipses(*label) : field.key,
            present == here.end() ? std::nullopt : std::optional<std::string>(present->second),
            carried->second});
    }
    return row;
}

} // namespace

std::vector<SharedConfigReviewedValue> SharedConfigImportReviewRow::changingValues() const {
    std::vector<SharedConfigReviewedValue> changing;
    std::copy_if(values.begin(), values.end(), std::back_inserter(changing),
                 [](const auto& value) { return value.changes(); });
    return changing;
}

bool SharedConfigImportReviewRow::changes() const {
    // A row without values, such as that of a part unknown here, never counts as changing.
    return std::any_of(values.begin(), values.end(),
                       [](const auto& value) { return value.changes(); });
}

SharedConfigImportReview
SharedConfigImportReview::review(const ValueTexts& file, const ValueTexts& here,
                                 const std::optional<std::vector<PresetCarriedPart>>& declaring,
                                 SharedConfigAuthorWords saying,
                                 const std::vector<SharedConfigPart>& against,
                                 const std::set<std::string>& bindingKeys, const Naming& naming) {
    std::vector<const SharedConfigPart*> present;
    std::vector<PresetCarriedPart> missing;
    // Without a declaration the parts are inferred from the values: one carried field is enough,
    // and nothing can be missing. An empty declared list is still a declaration and takes the
    // other branch.
    if (!declaring) {
        for (const auto& part : against) {
            if (std::any_of(part.fields.begin(), part.fields.end(),
                            [&](const auto& field) { return file.contains(field); })) {
                present.push_back(&part);
            }
        }
    } else {
        const auto resolution = SharedConfigPartCatalog::resolve(*declaring, against);
        // Only the ids of the resolved parts are kept. Walking the catalog with them gives the
        // rows its order and makes the pointers refer to its parts, which outlive this block,
        // while the resolution does not.
        std::unordered_set<std::string> known;
        for (const auto& part : resolution.resolved) {
            known.insert(part.id);
        }
        for (const auto& part : against) {
            if (known.contains(part.id)) {
                present.push_back(&part);
            }
        }
        missing = resolution.unresolved;
    }

    std::vector<SharedConfigImportReviewRow> rows;
    for (const auto* part : present) {
        rows.push_back(rowHere(*part, file, here, bindingKeys, naming));
    }
    // Declared parts that did not resolve follow the known ones. They carry the title the file
    // gives them, are marked as not here and have no values to compare.
    for (const auto& declared : missing) {
        rows.push_back(SharedConfigImportReviewRow{
            declared.id, declared.authorTitle, std::nullopt, false, false, {}});
    }

    // Covers the whole catalog, not just the parts with a row, so a field of a known part that the
    // file does not declare is not reported as unattributed.
    std::unordered_set<SettingsField> catalogued;
    for (const auto& part : against) {
        catalogued.insert(part.fields.begin(), part.fields.end());
    }
    std::vector<SettingsField> unattributed;
    for (const auto& [field, text] : file) {
        if (!catalogued.contains(field)) {
            unattributed.push_back(field);
        }
    }
    // Sorting makes the list independent of the order in which the file's values are walked.
    std::sort(unattributed.begin(), unattributed.end(), [](const auto& a, const auto& b) {
        return std::tie(a.extensionID, a.key) < std::tie(b.extensionID, b.key);
    });

    return SharedConfigImportReview(std::move(rows), std::move(unattributed), std::move(saying));
}

std::vector<SharedConfigImportReviewRow> SharedConfigImportReview::changingRows() const {
    std::vector<SharedConfigImportReviewRow> changing;
    std::copy_if(rows_.begin(), rows_.end(), std::back_inserter(changing),
                 [](const auto& row) { return row.changes(); });
    return changing;
}

// Counts values, not rows: rows with 2, 0 and 3 changing values give 5. A field held by two parts
// counts once in each row.
std::size_t SharedConfigImportReview::changeCount() const {
    std::size_t count = 0;
    for (const auto& row : rows_) {
        count += row.changingValues().size();
    }
    return count;
}

// Matches the reviewed rows to the given catalog by part id, so a part is offered only if it was
// known in the review and is in this catalog too. The offer keeps the catalog's order.
SharedConfigPartSelection
SharedConfigImportReview::offer(const std::vector<SharedConfigPart>& catalog) const {
    std::set<std::string> hereIDs;
    std::set<std::string> bindingIDs;
    for (const auto& row : rows_) {
        if (row.isHere) {
            hereIDs.insert(row.id);
        }
        if (row.bindsKeyCombination) {
            bindingIDs.insert(row.id);
        }
    }
    std::vector<SharedConfigPart> offered;
    std::set<std::string> checked;
    for (const auto& part : catalog) {
        if (hereIDs.contains(part.id)) {
            offered.push_back(part);
            // A part that binds a key combination is offered but left out of the checked set,
            // unless the planted fault is on.
            if (!bindingIDs.contains(part.id) || platform::plantedFault("offer-checks-key-parts")) {
                checked.insert(part.id);
            }
        }
    }
    return SharedConfigPartSelection(std::move(offered), std::move(checked));
}

} // namespace vorlane
