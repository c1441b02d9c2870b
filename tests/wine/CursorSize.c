/* Prints the size of the pointer's picture on an X display, "WIDTHxHEIGHT", as the X server shows
 * it. The played run under Wine uses it during a drag, where the pointer carries the piece: Wine
 * turns the pointer bitmap that Windows would show into this picture. */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (cursor == NULL) {
        fprintf(stderr, "the display tells no pointer picture\n");
        return 1;
    }
    printf("%dx%d\n", cursor->width, cursor->height);
    XFree(cursor);
    XCloseDisplay(display);
    return 0;
}
