// A resolution host over a source registry of the test's choosing, keeping the decorations and
// menu contributions registered with it and the decorations asked to be applied again.
#pragma once

#include "Engine/Resolution/ResolutionHosting.h"

#include <string>
#include <utility>
#include <vector>

namespace vorlane::test_support {

template <class Sources> class RecordingResolutionHost final : public ResolutionHosting {
public:
    template <class... Arguments>
    explicit RecordingResolutionHost(Arguments&&... arguments)
        : sourceRegistry(std::forward<Arguments>(arguments)...) {}

    SourceRegistration& sources() override { return sourceRegistry; }
    DecorationUnionRegistry& decorations() override { return decorationRegistry; }
    MenuContributionUnionRegistry& menus() override { return menuRegistry; }
    void invalidateDecoration(const std::string& decorationID) override {
        invalidated.push_back(decorationID);
    }

    Sources sourceRegistry;
    DecorationUnionRegistry decorationRegistry;
    MenuContributionUnionRegistry menuRegistry;
    std::vector<std::string> invalidated;
};

} // namespace vorlane::test_support
