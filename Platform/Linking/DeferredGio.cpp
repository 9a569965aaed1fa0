// Binds the GIO and GObject functions the bar calls on their first call, loading those libraries
// then. Linked, GIO and the six libraries it needs would be loaded and relocated before the
// program's first line runs, about a millisecond of every start before the bar's first picture;
// deferred, they load on the thread that first calls one, the desktop entries' reader, while the
// main thread connects to the display. The entry points themselves (one per function in
// DeferredGioFunctions.txt) are written out by the build: each jumps through its slot, which at
// first holds the way here and afterwards the function's own address.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

extern "C" {
// Written by the build, one entry per function, in the list's order.
__attribute__((visibility("hidden"))) extern void* vorlane_deferred_gio_slots[];
__attribute__((visibility("hidden"))) extern const char* const vorlane_deferred_gio_names[];
__attribute__((visibility("hidden"))) void* vorlane_deferred_gio_bind(unsigned index);
}

namespace {

[[noreturn]] void cannotGoOn(const char* what, const char* why) {
    // Linked, the same absence would have stopped the program before its first line; a function
    // that cannot be bound has no caller that could go on without it.
    std::fprintf(stderr, "Vorlane: %s: %s\n", what, why != nullptr ? why : "not found");
    std::abort();
}

void* library() {
    // Made once, whichever thread comes first; the others wait for it. Kept open for the rest of
    // the process, and its symbols offered to every library opened later, as a linked one's are.
    static void* const handle = [] {
        void* const opened = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
        if (opened == nullptr) {
            cannotGoOn("libgio-2.0.so.0", ::dlerror());
        }
        return opened;
    }();
    return handle;
}

} // namespace

// Called by an entry point whose slot still holds the way here: the function's address, which
// is also kept in its slot for the next call. Two threads binding one function at once both
// store the same address.
extern "C" void* vorlane_deferred_gio_bind(unsigned index) {
    const char* const name = vorlane_deferred_gio_names[index];
    void* const function = ::dlsym(library(), name);
    if (function == nullptr) {
        cannotGoOn(name, ::dlerror());
    }
    __atomic_store_n(&vorlane_deferred_gio_slots[index], function, __ATOMIC_RELEASE);
    return function;
}
