// The detail levels of the review of a received file and their preference.
#include "Hosting/SharedConfiguration/SharedConfigImportReviewDetail.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Json/RawTextTable.h"

#include <utility>

namespace vorlane {

namespace {

// Maps each detail level to two texts, one stored and one shown, and reads and writes the chosen
// level through UserDefaults. What setDetail writes is the text toString gives, and detail
// compares against that same text, so a level written by one is recognized by the other.
const platform::RawTextTable<SharedConfigImportReviewDetail>& rawValues() {
    static const platform::RawTextTable<SharedConfigImportReviewDetail> table(
        "SharedConfigImportReviewDetail",
        {{SharedConfigImportReviewDetail::parts, "parts"},
         {SharedConfigImportReviewDetail::partsAndValues, "partsAndValues"}});
    return table;
}

// Display texts only. Nothing parses them, so their wording can change without touching a stored
// choice; the texts in rawValues cannot.
const platform::RawTextTable<SharedConfigImportReviewDetail>& titles() {
    static const platform::RawTextTable<SharedConfigImportReviewDetail> table(
        "SharedConfigImportReviewDetail",
        {{SharedConfigImportReviewDetail::parts, "Parts"},
         {SharedConfigImportReviewDetail::partsAndValues, "Parts and their values"}});
    return table;
}

} // namespace

const std::string& toString(SharedConfigImportReviewDetail value) {
    return rawValues().toString(value);
}

std::optional<SharedConfigImportReviewDetail>
parseSharedConfigImportReviewDetail(std::string_view text) {
    return rawValues().parse(text);
}

const std::string& title(SharedConfigImportReviewDetail value) {
    return titles().toString(value);
}

SharedConfigImportReviewDetailPreference::SharedConfigImportReviewDetailPreference(
    std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)) {}

SharedConfigImportReviewDetail SharedConfigImportReviewDetailPreference::detail() const {
    const auto stored = defaults_->string(defaultsKey);
    // Consulted only when no text is stored; a stored text, even an unknown one, goes straight to
    // the comparison below.
    if (!stored && platform::plantedFault("review-detail-defaults-values")) {
        return SharedConfigImportReviewDetail::partsAndValues;
    }
    // An absent optional equals no text, so a missing value, "parts" and an unknown text such as
    // "values" all give parts, and nothing throws.
    return stored == toString(SharedConfigImportReviewDetail::partsAndValues)
               ? SharedConfigImportReviewDetail::partsAndValues
               : SharedConfigImportReviewDetail::parts;
}

void SharedConfigImportReviewDetailPreference::setDetail(SharedConfigImportReviewDetail detail) {
    defaults_->set(defaultsKey, toString(detail));
}

} // namespace vorlane
