// Where an extension may run: its trust class, the execution mode that class implies, and the
// signing team the class was granted for.
#pragma once

#include "Platform/Numbers/Hash.h"

#include <cstddef>
#include <functional>
#include <string>

namespace vorlane {

// A: built in, or validly signed by the host's own team. B: validly signed by another team or
// by none. C: invalid, unsigned or unreadable.
enum class TrustClass {
    classA,
    classB,
    classC,
};

enum class ExecutionMode {
    inProcess,
    xpcRunner,
};

struct Classification {
    TrustClass trust = TrustClass::classC;
    ExecutionMode mode = ExecutionMode::xpcRunner;
    // Empty when no team applies.
    std::string teamID;

    bool operator==(const Classification&) const = default;
};

} // namespace vorlane

template <> struct std::hash<vorlane::Classification> {
    std::size_t operator()(const vorlane::Classification& value) const noexcept {
        return vorlane::platform::hashValues(value.trust, value.mode, value.teamID);
    }
};
