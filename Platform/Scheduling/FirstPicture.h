// Work a program's start puts off until its window's first complete picture is drawn: what that
// picture does not show (the tray icon, the session bus) then does not hold the main thread on
// the way to it. The gate is open unless a program holds it, so work asked for anywhere else (a
// test, a tool) runs as it is asked for. Main thread only.
#pragma once

#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Clock.h"

#include <functional>
#include <memory>

namespace vorlane::platform {

class Executor;

// Holds the gate from here on, until firstPictureDrawn() or, should no picture come (a bar with
// nothing to draw, a start that failed), until `limit` has passed on `executor`.
void holdUntilFirstPicture(Executor& executor, Duration limit);

// Runs `work` at once while the gate is open; else keeps it, to be posted when the gate opens,
// in the order it was asked for.
void afterFirstPicture(std::function<void()> work);

// Makes a subscription (a watch, a connection with a thread of its own) as afterFirstPicture runs
// work. Where the gate is open it is made at once and its own token returned (null when it could
// not be made); else the token returned ends it once made, and, ended before, keeps it from being
// made at all.
std::shared_ptr<Disposable>
subscribeAfterFirstPicture(std::function<std::shared_ptr<Disposable>()> subscribe);

// Whether the gate is held: the next picture drawn is the start's first.
bool firstPictureAwaited();

// The picture is drawn: the work kept is posted to the executor, after what is already posted
// there (the draw that puts the picture on the screen). Nothing once the gate is open.
void firstPictureDrawn();

// Opens the gate and drops what it kept, unrun: the program is ending, its executor with it.
void releaseFirstPictureHold();

} // namespace vorlane::platform
