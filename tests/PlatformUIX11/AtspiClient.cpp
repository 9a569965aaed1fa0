// A small assistive client over libatspi: prints the accessible tree of the application of the
// given name, one "depth role|name" line per element, as a screen reader would see it, and exits
// 0; exits 1 when no such application is on the accessibility bus. With --frames after the name
// each line also gives the element's frame on the screen, "depth role|name|x,y,width,height"
// (none when the element has no component).
//
//   PlatformUIX11AtspiClient APPLICATION-NAME [--frames]
#include <atspi/atspi.h>

#include <cstdio>
#include <cstring>

namespace {

bool printFrames = false;

void walk(AtspiAccessible* node, int depth) {
    GError* error = nullptr;
    gchar* role = atspi_accessible_get_role_name(node, &error);
    g_clear_error(&error);
    gchar* name = atspi_accessible_get_name(node, &error);
    g_clear_error(&error);
    std::printf("%d %s|%s", depth, role ? role : "?", name ? name : "");
    g_free(role);
    g_free(name);
    if (printFrames) {
        if (AtspiComponent* component = atspi_accessible_get_component_iface(node)) {
            AtspiRect* frame =
                atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
            g_clear_error(&error);
            if (frame) {
                std::printf("|%d,%d,%d,%d", frame->x, frame->y, frame->width, frame->height);
                g_free(frame);
            }
            g_object_unref(component);
        }
    }
    std::printf("\n");
    const gint count = atspi_accessible_get_child_count(node, &error);
    g_clear_error(&error);
    for (gint i = 0; i < count && depth < 12; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, &error);
        g_clear_error(&error);
        if (child) {
            walk(child, depth + 1);
            g_object_unref(child);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (argc == 3 && std::strcmp(argv[2], "--frames") != 0) || argc > 3 ||
        atspi_init() < 0) {
        return 2;
    }
    printFrames = argc == 3;
    int found = 0;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    GError* error = nullptr;
    const gint apps = atspi_accessible_get_child_count(desktop, &error);
    g_clear_error(&error);
    for (gint i = 0; i < apps; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
        g_clear_error(&error);
        if (!app) {
            continue;
        }
        gchar* name = atspi_accessible_get_name(app, &error);
        g_clear_error(&error);
        if (name && std::strcmp(name, argv[1]) == 0) {
            found = 1;
            // Read every answer from the application itself: Qt keeps no AT-SPI cache.
            atspi_accessible_set_cache_mask(app, ATSPI_CACHE_NONE);
            atspi_accessible_clear_cache(app);
            walk(app, 0);
        }
        g_free(name);
        g_object_unref(app);
    }
    std::printf("apps %d\n", apps);
    std::fflush(stdout);
    return found ? 0 : 1;
}
