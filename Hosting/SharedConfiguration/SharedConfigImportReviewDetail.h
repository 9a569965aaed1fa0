// How much the review of a received file shows: its parts, or its parts and their values; and
// the preference that keeps the user's choice.
#pragma once

#include "Platform/Storage/UserDefaults.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

enum class SharedConfigImportReviewDetail { parts, partsAndValues };

inline constexpr std::array<SharedConfigImportReviewDetail, 2> sharedConfigImportReviewDetails = {
    SharedConfigImportReviewDetail::parts, SharedConfigImportReviewDetail::partsAndValues};

inline constexpr SharedConfigImportReviewDetail shippedSharedConfigImportReviewDetail =
    SharedConfigImportReviewDetail::parts;

// "parts", "partsAndValues".
const std::string& toString(SharedConfigImportReviewDetail value);
// Exactly those two texts.
std::optional<SharedConfigImportReviewDetail>
parseSharedConfigImportReviewDetail(std::string_view text);
// "Parts", "Parts and their values".
const std::string& title(SharedConfigImportReviewDetail value);

class SharedConfigImportReviewDetailPreference final {
public:
    static constexpr std::string_view defaultsKey = "vorlane.presets.importReviewDetail";

    explicit SharedConfigImportReviewDetailPreference(
        std::shared_ptr<platform::UserDefaults> defaults);

    // partsAndValues only when "partsAndValues" is stored.
    SharedConfigImportReviewDetail detail() const;
    void setDetail(SharedConfigImportReviewDetail detail);

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
};

} // namespace vorlane
