// Lines a user's log must show whatever the debug switch says: the few failures that leave
// something behind (a state file that could not be written).
#pragma once

#include <string_view>

namespace vorlane::platform {

// Writes "[vorlane] " followed by the message to the debug log's sink (the system log unless a
// test replaced it), whether or not debug logging is enabled. Safe from any thread.
void noticeLog(std::string_view message);

} // namespace vorlane::platform
