// The two errors of capability calls forwarded to the runner.
#include "Hosting/RunnerLink/TransportErrors.h"

#include <utility>

namespace vorlane {

// Builds the two errors through named factories and composes their log text at construction, so
// what() only returns a pointer into the exception's own string.
TransportAbsence::TransportAbsence(std::string key)
    : key_(std::move(key)), diagnostic_("keyNotVendedByRunner(" + key_ + ")") {}

TransportAbsence TransportAbsence::keyNotVendedByRunner(std::string key) {
    return TransportAbsence(std::move(key));
}

// The text is composed from the members because the parameters are already moved from, so
// diagnostic_ must stay declared last.
TransportFailure::TransportFailure(std::string key, std::string text)
    : key_(std::move(key)), text_(std::move(text)),
      diagnostic_("handlerThrew(" + key_ + "): " + text_) {}

TransportFailure TransportFailure::handlerThrew(std::string key, std::string text) {
    return TransportFailure(std::move(key), std::move(text));
}

} // namespace vorlane
