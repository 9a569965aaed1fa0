// Writing JSON records: refusing values JSON cannot hold, case objects of enumerations with
// payloads, and the compact text form with sorted keys.
#pragma once

#include "Platform/Json/CodingPath.h"
#include "Platform/Json/EncodingError.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace vorlane::platform {

// The JSON value, as a type that depends on T. A template in a header that sees only the
// declaration of the JSON value returns this, so that its body is checked where it is used, in a
// unit that includes <nlohmann/json.hpp>; the many units that only name such templates compile
// without that header.
template <class T> struct JsonValueFor { using type = nlohmann::json; };
template <class T> using JsonFor = typename JsonValueFor<T>::type;

// The double as a JSON number; NaN and infinities throw EncodingError (invalidValue at `path`)
// where nlohmann would quietly write null.
nlohmann::json finiteDouble(double value, const CodingPath& path = {});
// The same for the member `key` of the object being written.
nlohmann::json finiteMember(double value, std::string key);

// Walks a finished document and throws EncodingError at the first NaN or infinite number, so
// that no bytes are written for a document that cannot be read back.
void checkFinite(const nlohmann::json& document);

// Compact text: no whitespace, keys sorted bytewise at every depth (nlohmann objects are
// ordered maps), UTF-8 written as is, doubles in shortest round-trip form with ".0" on whole
// values. Refuses, with EncodingError, non-finite numbers and text that is not valid UTF-8:
// altering the text would lose what the user had, so it is an error rather than a
// replacement character.
std::string dumpCompact(const nlohmann::json& document);

// {"name": payload}; the payload must be an object (std::invalid_argument otherwise).
nlohmann::json caseObject(std::string_view name, nlohmann::json payload);
// {"name": {"_0": value}}: a case with one unlabelled payload.
nlohmann::json caseObject0(std::string_view name, nlohmann::json value);
// {"name": {}}: a case without payload.
nlohmann::json emptyCase(std::string_view name);

} // namespace vorlane::platform
