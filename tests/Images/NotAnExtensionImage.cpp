// A shared library that is no extension, as a user may drop one into the extensions folder by
// mistake: it exports a plain function and none of what the bar asks an extension image for.
extern "C" int vorlane_plain_library_answer() {
    return 42;
}
