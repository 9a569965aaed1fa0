// A dynamic library that is no extension image: it exports a function, but not the entry every
// image must export. Links nothing.
extern "C" __attribute__((visibility("default"))) int vorlane_fixture_not_an_entry() {
    return 7;
}
