// The bar program under test may start the web engine (a canvas background). The engine's own
// allocator frees some of its objects with a size the sanitizer did not see them made with, and
// it keeps objects for the life of the process; those two checks are left to its makers.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore.so\n";
}
