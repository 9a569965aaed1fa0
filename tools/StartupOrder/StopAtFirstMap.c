/* Preloaded into the bar by scripts/startup-order: the process ends the moment it first asks the
 * X server to map a window, so that what ran before is what the bar runs on its way to the
 * screen. */
#include <stdint.h>
#include <unistd.h>

typedef struct xcb_connection_t xcb_connection_t;
typedef struct {
    unsigned int sequence;
} xcb_void_cookie_t;

xcb_void_cookie_t xcb_map_window(xcb_connection_t* connection, uint32_t window) {
    (void)connection;
    (void)window;
    _exit(0);
}

xcb_void_cookie_t xcb_map_window_checked(xcb_connection_t* connection, uint32_t window) {
    (void)connection;
    (void)window;
    _exit(0);
}
