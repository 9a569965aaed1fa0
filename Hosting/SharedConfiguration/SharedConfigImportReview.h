// What a received file would change, part by part, before it changes anything: the parts it
// carries, whether this machine has each, which of their values differ from the values here,
// whether a part binds key combinations; and the parts the load offers, key-binding parts
// unchecked. Pure value logic over what the caller gathers.
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"
#include "Hosting/Settings/SettingsField.h"
#include "Hosting/SharedConfiguration/SharedConfigAuthorWords.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {

struct SharedConfigReviewedValue {
    SettingsField field;
    // The setting's name as shown.
    std::string name;
    // The value on this machine as text; absent when it has none.
    std::optional<std::string> here;
    std::string inFile;

    // The file would set it: nothing here, or another text here.
    bool changes() const { return !here || *here != inFile; }

    bool operator==(const SharedConfigReviewedValue&) const = default;
};

struct SharedConfigImportReviewRow {
    std::string id;
    std::string title;
    // The title of the group the part belongs to.
    std::optional<std::string> parentTitle;
    // This machine has the part.
    bool isHere = false;
    // One of the part's settings binds a key combination.
    bool bindsKeyCombination = false;
    // The part's settings the file carries, in the part's field order.
    std::vector<SharedConfigReviewedValue> values;

    std::vector<SharedConfigReviewedValue> changingValues() const;
    bool changes() const;
    // A part here for which the file carries no value; a part not here never carries nothing.
    bool carriesNothing() const { return isHere && values.empty(); }

    bool operator==(const SharedConfigImportReviewRow&) const = default;
};

class SharedConfigImportReview {
public:
    using ValueTexts = std::unordered_map<SettingsField, std::string>;
    // The label under which this machine shows a setting, if any.
    using Naming = std::function<std::optional<std::string>(const SettingsField&)>;

    SharedConfigImportReview(std::vector<SharedConfigImportReviewRow> rows,
                             std::vector<SettingsField> unattributed, SharedConfigAuthorWords words)
        : rows_(std::move(rows)), unattributed_(std::move(unattributed)), words_(std::move(words)) {
    }

    // The review of a file carrying `file` (every setting with its value as text) against the
    // values `here`, the parts the file declares (absent when it declares none), its words,
    // this machine's part catalog (in catalog order), the setting keys that bind key
    // combinations, and the labels of settings here. Rows of the parts present, in catalog
    // order, then rows of the declared parts this machine lacks, in declared order.
    static SharedConfigImportReview
    review(const ValueTexts& file, const ValueTexts& here,
           const std::optional<std::vector<PresetCarriedPart>>& declaring,
           SharedConfigAuthorWords saying, const std::vector<SharedConfigPart>& against,
           const std::set<std::string>& bindingKeys, const Naming& naming);

    // The parts present, then the parts missing.
    const std::vector<SharedConfigImportReviewRow>& rows() const { return rows_; }
    // The settings the file carries that no part of the catalog binds, sorted by extension id,
    // then key.
    const std::vector<SettingsField>& unattributed() const { return unattributed_; }
    const SharedConfigAuthorWords& words() const { return words_; }

    std::vector<SharedConfigImportReviewRow> changingRows() const;
    // The number of changing values over all rows.
    std::size_t changeCount() const;

    // The selection the load starts from: the catalog parts (in the catalog's order) that are
    // rows here, checked except those that bind key combinations. Missing parts are never
    // offered.
    SharedConfigPartSelection offer(const std::vector<SharedConfigPart>& catalog) const;

    bool operator==(const SharedConfigImportReview&) const = default;

private:
    std::vector<SharedConfigImportReviewRow> rows_;
    std::vector<SettingsField> unattributed_;
    SharedConfigAuthorWords words_;
};

} // namespace vorlane
