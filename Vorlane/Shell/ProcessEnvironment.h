// The environment as the shell reads it: one variable at a time, so tests can give their own.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vorlane::shell {

// Reads one variable of the environment; absent when it is not set. An empty value is present.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// The running process's own environment.
Environment processEnvironment();

} // namespace vorlane::shell
