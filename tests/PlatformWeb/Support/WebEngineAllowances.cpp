// For test programs that start the web engine. The engine's own allocator frees some of its
// objects with a size the sanitizer did not see them made with (inside the engine's library, on
// every page torn down), and it keeps objects for the life of the process that it never frees at
// exit; those two checks are left to its makers, every other one stays.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore.so\n";
}
