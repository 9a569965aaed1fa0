// The scripts the host runs in a page to call its functions and read their outcomes: the values
// handed over as JSON literals, never as script text, and an awaited call's outcome left in a
// slot of the page that page code walking the window does not meet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vorlane::platform::WebPageCalls {

// The arguments' JSON array, re-written so that only values reach the script; none for text that
// is no JSON array.
std::optional<std::string> argumentsLiteral(const std::string& argumentsJson);

// Runs in the page: the function's value, or what it threw, as an object the host reads.
std::string callScript(const std::string& name, const std::string& arguments);

// Starts an awaited call whose outcome lands in slot `id`; asks for that outcome (null while the
// promise is pending, the slot emptied once read); forgets the slot.
std::string startAsyncScript(const std::string& name, const std::string& arguments,
                             std::uint64_t id);
std::string pollAsyncScript(std::uint64_t id);
std::string forgetAsyncScript(std::uint64_t id);

} // namespace vorlane::platform::WebPageCalls
