// The saved-groups rows.
#include "Hosting/Interaction/GroupSettingsProjection.h"

namespace vorlane::GroupSettingsProjection {

std::vector<Row> rows(const std::vector<UserGroupRecord>& records,
                      const std::unordered_set<ItemIdentity>& presentIdentities) {
    std::vector<Row> rows;
    rows.reserve(records.size());
    for (const auto& record : records) {
        std::int64_t present = 0;
        for (const auto& member : record.memberIdentities) {
            if (presentIdentities.contains(member)) {
                ++present;
            }
        }
        rows.push_back(Row{record.identityToken, record.name,
                           static_cast<std::int64_t>(record.memberIdentities.size()), present});
    }
    return rows;
}

} // namespace vorlane::GroupSettingsProjection
