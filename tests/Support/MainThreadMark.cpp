// Every test program runs its tests on the process's own main thread, which stands for the
// bar's main thread; marking it before any test runs keeps a test that first touches a
// main-thread owner from another thread from being taken for the main thread itself.
#include "Platform/Scheduling/MainThread.h"

namespace {

const bool mainThreadMarked = [] {
    vorlane::platform::markMainThread();
    return true;
}();

} // namespace
