// What the item menu's row visibility must keep: a row switched off leaves exactly its own
// occurrences and the order of the rest, a divided row takes exactly one divider with it and
// gives it back, and every row the menu shows is governed by some setting. Pure functions over
// the menu's titles, so the judgement is the same on every stage.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace vorlane::probes {

// The titles in square brackets, each in double quotes, separated by a comma and a blank.
std::string quotedTitleList(const std::vector<std::string>& titles);
std::string quotedTitleList(const std::set<std::string>& titles);

// The titles with every occurrence of `title` taken out, in their order.
std::vector<std::string> titlesWithout(const std::vector<std::string>& titles,
                                       const std::string& title);

// `before` shows the title, `off` does not, and `off` is `before` with every occurrence of it
// taken out.
bool removesExactlyTheRow(const std::vector<std::string>& before,
                          const std::vector<std::string>& off, const std::string& title);

// Hiding the row dropped exactly one divider, and restoring it brought the count back.
bool dividerFollowsTheRow(std::size_t on, std::size_t off, std::size_t restored);

// The titles, in order, that are neither a derived toggle's title nor governed elsewhere.
std::vector<std::string> ungovernedRows(const std::vector<std::string>& titles,
                                        const std::set<std::string>& derived,
                                        const std::set<std::string>& exempt);

} // namespace vorlane::probes
