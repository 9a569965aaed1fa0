// What every fixture application shares: its identity on the desktop (desktop id, WM_CLASS and
// application name all equal), menus always on the accessibility bus, a line on standard output
// for each window shown and each request seen (tests read them instead of waiting blindly), a
// polite quit from SIGTERM delivered on the event loop, and the recently-used bookmark file.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace fixture {

// Call before the application object is made: sets the WM_CLASS instance and class and the
// application name to `id`, and exposes the widgets on the accessibility bus whether or not a
// screen reader asked.
void prepare(const char* id);

// One line on standard output, flushed at once.
void say(const QString& line);

// Shows the window and says "window <X window id> <title>" once it is mapped.
void showAndAnnounce(QWidget* window);

// SIGTERM and SIGINT call `handler` on the event loop (never inside the signal handler).
void onPoliteQuit(std::function<void()> handler);

// Whether the program was started "modified" (the argument "modified" or "--modified", or
// VORLANE_FIXTURE_MODIFIED=1): such a program declines every polite quit and close.
bool startedModified(const QStringList& arguments);

// The arguments that name documents: everything but the options above.
QStringList documentArguments(const QStringList& arguments);

// A document argument as a local path (a file URI is turned into its path).
QString documentPath(const QString& argument);

// With VORLANE_FIXTURE_BADGE_COUNT set to a positive whole number, the program publishes it as
// its launcher-entry count ("Update" of "com.canonical.Unity.LauncherEntry" on the session bus,
// for "application://<id>.desktop", visible), at once and again each second for as long as it
// runs: a listener that subscribes after the first signal still hears it. Whether it publishes.
bool publishBadgeCount(const char* id);

// Records the document in $XDG_DATA_HOME/recently-used.xbel (else ~/.local/share) as used now
// by the application `id` (this program, given a document), keeping every other entry; whether
// it was written.
bool recordRecentDocument(const QString& path, const QString& mimeType, const char* id);

} // namespace fixture
