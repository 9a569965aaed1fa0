// One extension's crash record: how many failures were recorded and whether it is quarantined.
#pragma once

#include <cstdint>

namespace vorlane {

struct QuarantineRecord {
    std::int64_t crashes = 0;
    bool quarantined = false;

    bool operator==(const QuarantineRecord&) const = default;
};

} // namespace vorlane
