// JSON form and hashing of versions.
#include "Engine/Model/SemanticVersion.h"

#include "Platform/Numbers/Hash.h"

namespace vorlane {

void fromJson(const platform::JsonReader& reader, SemanticVersion& out) {
    // Read into a local first so a failure leaves `out` as it was.
    SemanticVersion version;
    version.major = reader.int64("major");
    version.minor = reader.int64("minor");
    version.patch = reader.int64("patch");
    out = version;
}

} // namespace vorlane

std::size_t std::hash<vorlane::SemanticVersion>::operator()(
    const vorlane::SemanticVersion& value) const noexcept {
    return vorlane::platform::hashValues(value.major, value.minor, value.patch);
}
