// Where the crash records of extensions are kept.
#pragma once

#include "Engine/Trust/QuarantineRecord.h"

#include <optional>
#include <string>

namespace vorlane {

class QuarantineStore {
public:
    virtual ~QuarantineStore();
    // The extension's record, or nullopt when it has none.
    virtual std::optional<QuarantineRecord> record(const std::string& id) = 0;
    // Stores the record, replacing any earlier one.
    virtual void setRecord(const QuarantineRecord& record, const std::string& id) = 0;
    // Removes the extension's record; removing none does nothing.
    virtual void clearRecord(const std::string& id) = 0;
};

} // namespace vorlane
