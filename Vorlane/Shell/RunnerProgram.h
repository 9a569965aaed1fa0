// Where the runner program is: beside the bar's own executable, as the two are installed.
#pragma once

#include <filesystem>
#include <optional>

namespace vorlane::RunnerProgram {

// The runner program's executable; absent when the system does not say where the bar runs from,
// and then such extensions are only listed.
std::optional<std::filesystem::path> path();

// When set, replaces the path; the tests that run the whole bar in their own process point it at
// the built runner.
void setTestOverridePath(std::optional<std::filesystem::path> path);

} // namespace vorlane::RunnerProgram
