// A source of the bar's chrome, contributed by an extension. Strategies are objects compared by
// identity: the registry holds the active one by std::shared_ptr.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"

namespace vorlane {

class ChromeStrategy {
public:
    virtual ~ChromeStrategy() = default;

    // The chrome the strategy wants the bar to wear.
    virtual ChromeConfig chrome() = 0;
};

} // namespace vorlane
