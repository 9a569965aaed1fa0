// The main-thread rule: everything of the bar runs on one thread, and entry points assert it
// through one check whose reaction to a violation a test can replace.
#pragma once

#include <functional>

namespace vorlane::platform {

// Records the calling thread as the main thread. The first thread to call it wins; a later call
// from the same thread does nothing, and a later call from any other thread is reported as a
// violation. When no thread has been marked, the first thread that calls isMainThread() or
// assertMainThread() is marked implicitly, so test programs that never mark still get one
// consistent main thread (the one running the tests). Programs call it first thing in main().
void markMainThread();

// Whether the calling thread is the main thread (marking it implicitly when none is yet).
bool isMainThread();

// Called with the text naming the place that was entered off the main thread.
using MainThreadViolationHandler = std::function<void(const char* where)>;

// Replaces the handler and returns the previous one. An empty handler restores the default,
// which prints "[vorlane] main-thread violation at <where>" to stderr and aborts. A replaced
// handler that returns lets execution continue past the assertion. The handler runs on the
// offending thread. Safe to call from any thread.
MainThreadViolationHandler setMainThreadViolationHandler(MainThreadViolationHandler handler);

// Reports a violation naming `where` unless called on the main thread.
void assertMainThread(const char* where);

} // namespace vorlane::platform
