// The texts of the classes of carried values that no setting binds.
#include "Hosting/SharedConfiguration/SharedConfigCarriedValue.h"

#include "Platform/Json/RawTextTable.h"

namespace vorlane {

namespace {

// Turns the two classes of non-setting values into texts and back through one static table, so
// that writing and parsing share the same spellings.
const platform::RawTextTable<SharedConfigNonValueClass>& nonValueClasses() {
    // A further class needs a row here and an entry in the header's sharedConfigNonValueClasses
    // array.
    static const platform::RawTextTable<SharedConfigNonValueClass> table(
        "SharedConfigNonValueClass", {{SharedConfigNonValueClass::formatCarrier, "formatCarrier"},
                                      {SharedConfigNonValueClass::resolverInput, "resolverInput"}});
    return table;
}

} // namespace

const std::string& toString(SharedConfigNonValueClass value) {
    return nonValueClasses().toString(value);
}

std::optional<SharedConfigNonValueClass> parseSharedConfigNonValueClass(std::string_view text) {
    return nonValueClasses().parse(text);
}

} // namespace vorlane
