// Outside input the bar passes over (a file or a property larger than it reads, or not what it
// says it is) told in the log, once: a file read at every menu, or a property read at every
// change, says why it was refused the first time only.
#pragma once

#include <string_view>

namespace vorlane::platform {

// Writes the notice line "<what> passed over: <why>" the first time this process refuses `what`
// for `why`; the same refusal again writes nothing, while a new reason (another size) is told.
// Safe from any thread.
void noticeRefusal(std::string_view what, std::string_view why);

} // namespace vorlane::platform
