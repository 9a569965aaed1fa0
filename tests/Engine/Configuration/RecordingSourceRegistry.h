// A source registry for tests that records every identifier it is signalled with, in order.
#pragma once

#include "Engine/Resolution/SourceRegistry.h"

#include <string>
#include <vector>

namespace vorlane::test {

class RecordingSourceRegistry final : public SourceRegistry {
public:
    void signal(const std::string& sourceID) override { signals.push_back(sourceID); }

    std::vector<std::string> signals;
};

} // namespace vorlane::test
