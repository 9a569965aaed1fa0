// One value of a configuration document as the review of a received file shows it, and compares
// it with the value here: texts as they are, truth values as "true" and "false", numbers in
// decimal, arrays as their elements' texts joined with ", ", a single-member object by its
// content (the value under "_0", or the member's value, or its key when that value shows
// nothing), any other object as "key: text" pairs in key order.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vorlane {

// Numbers: integers, and floating-point values without a fractional part that an integer can
// hold, as whole numbers ("1" for both 1 and 1.0); any other floating-point value in the
// shortest text that reads back as the same double ("1.0000001", "0.5", "1e-05"), so that two
// different numbers never read alike and no change of a value hides in the review.
std::string reviewValueText(const nlohmann::json& value);

} // namespace vorlane
