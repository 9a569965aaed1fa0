// Images the loaders must refuse, built twice from this file: one without the entry symbol, and
// one whose entry returns null. Each tells which it is through a symbol of its own, so a test can
// see which image a load really mapped. They use nothing of the host.
#include <cstddef>

#if defined(VORLANE_IMAGE_WITHOUT_ENTRY)
extern "C" __attribute__((visibility("default"))) int vorlane_test_image_kind() {
    return 1;
}
#elif defined(VORLANE_IMAGE_WITH_NULL_ENTRY)
extern "C" __attribute__((visibility("default"))) int vorlane_test_image_kind() {
    return 2;
}

extern "C" __attribute__((visibility("default"))) void* vorlane_runner_extension_entry() {
    return nullptr;
}
#else
#error "say which refused image to build"
#endif
