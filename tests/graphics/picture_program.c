/* A compiled program that draws on pictures through the entry table: a
   picture's Graphics, a filled rectangle, a picture drawn into another with
   every optional argument left out (-10000), pixels read back, and the
   references it took given back. Any failed check shows its own message. */
#include "zq_payload.h"

void RuntimeUnlockObject(void* o);
void* newPicture(int width, int height, int depth);
void* pictureGraphicsGetter(void* picture, int parameter);
void graphicsForeColorSetter(void* g, int parameter, int color);
void RuntimeGraphicsFillRect(void* g, int x, int y, int width, int height);
void RuntimeGraphicsDrawPicture(void* g, void* picture, int x, int y, int width, int height, int source_x,
                                int source_y, int source_width, int source_height);
int graphicsPixelGetter(void* g, int x, int y);
int pictureWidthGetter(void* picture, int parameter);

ZQ_LITERAL(ok, "Pictures draw through the boundary.");
ZQ_LITERAL(bad_picture, "newPicture is wrong");
ZQ_LITERAL(bad_fill, "FillRect is wrong");
ZQ_LITERAL(bad_draw, "DrawPicture with its arguments left out is wrong");

zq_word project_classes[] = { ZQ_LIST(), ZQ_LIST() };

static int fail(void* message) {
    RuntimeMsgBox(message);
    return 1;
}

int zq_main(void) {
    Win32InstallPlugins(0); /* the entry sequence the compiler emits */
    RuntimeInit(project_classes);
    void* small = newPicture(3, 2, 32);
    void* big = newPicture(8, 8, 32);
    if (!small || !big || pictureWidthGetter(small, 0) != 3) return fail(ZQ_STR(bad_picture));
    void* gs = pictureGraphicsGetter(small, 0);
    void* gb = pictureGraphicsGetter(big, 0);
    graphicsForeColorSetter(gs, 0, 0x00FF00);
    RuntimeGraphicsFillRect(gs, 0, 0, 3, 2);
    if (graphicsPixelGetter(gs, 2, 1) != 0x00FF00) return fail(ZQ_STR(bad_fill));
    RuntimeGraphicsDrawPicture(gb, small, 4, 5, -10000, -10000, -10000, -10000, -10000, -10000);
    if (graphicsPixelGetter(gb, 4, 5) != 0x00FF00 || graphicsPixelGetter(gb, 6, 6) != 0x00FF00 ||
        graphicsPixelGetter(gb, 7, 6) != 0xFFFFFF || graphicsPixelGetter(gb, 4, 7) != 0xFFFFFF)
        return fail(ZQ_STR(bad_draw));
    RuntimeUnlockObject(gs);
    RuntimeUnlockObject(gb);
    RuntimeUnlockObject(small);
    RuntimeUnlockObject(big);
    RuntimeMsgBox(ZQ_STR(ok));
    return 0;
}
