/* A compiled program whose window's Paint handler draws through the Graphics
   object: filled and framed rectangles, a wide pen, lines, ovals, round
   rectangles, a polygon and single pixels. The automation script saves the
   client area and the test compares it with sketch_expected.png pixel for
   pixel. The handler also checks what the Graphics object reports back
   (size, colours, pen sizes, pixels it wrote) and says so in a message. */
#include "zq_payload.h"
#include "sketch_program.h"

/* The property accessors take an extra parameter argument after the object, and this program
   passes 0 for it. The pixel calls take x and y in its place. */
void graphicsForeColorSetter(void* g, int parameter, int color);
void graphicsPenWidthSetter(void* g, int parameter, int width);
void graphicsPenHeightSetter(void* g, int parameter, int height);
int graphicsWidthGetter(void* g, int parameter);
int graphicsHeightGetter(void* g, int parameter);
int graphicsPixelGetter(void* g, int x, int y);
void graphicsPixelSetter(void* g, int x, int y, int color);
void RuntimeGraphicsFillRect(void* g, int x, int y, int width, int height);
void RuntimeGraphicsDrawRect(void* g, int x, int y, int width, int height);
void RuntimeGraphicsDrawLine(void* g, int x1, int y1, int x2, int y2);
void RuntimeGraphicsFillOval(void* g, int x, int y, int width, int height);
void RuntimeGraphicsDrawOval(void* g, int x, int y, int width, int height);
void RuntimeGraphicsFillRoundRect(void* g, int x, int y, int width, int height, int ow, int oh);
void graphicsFillPolygon(void* g, void* points);
void* RuntimeCreateArray(void);
void RuntimeArrayCreateAddIndex(void* array, int lower, int upper);
void RuntimeDirectWriteIntArray(void* array, int index, int value);
void RuntimeDisposeIntArray(void* array);

ZQ_LITERAL(app_name, "Application");
ZQ_LITERAL(window_name, "Window");
ZQ_LITERAL(sketch_name, "SketchWindow");
ZQ_LITERAL(my_app_name, "SketchApp");
ZQ_LITERAL(paint_name, "Paint");
ZQ_LITERAL(painted, "Painted");
ZQ_LITERAL(bad_size, "the Graphics size is not the client size");
ZQ_LITERAL(bad_set_pixel, "a pixel set does not read back");
ZQ_LITERAL(bad_back_pixel, "the back colour does not read back");
ZQ_LITERAL(bad_fill_pixel, "a filled rectangle's pixel does not read back");

void* sketch_instance;
static int reported;

/* Shows the first message only. A failed check therefore also suppresses the closing "Painted",
   and later repaints stay silent. */
static void say(void* text) {
    if (!reported) RuntimeMsgBox(text);
    reported = 1;
}

static void paint(void* window, void* g) {
    if (!g) return;
    /* The drawing and the expected picture assume a client area of 160 by 110. */
    if (graphicsWidthGetter(g, 0) != 160 || graphicsHeightGetter(g, 0) != 110) say(ZQ_STR(bad_size));
    graphicsForeColorSetter(g, 0, 0x3060C0);
    RuntimeGraphicsFillRect(g, 4, 4, 40, 24);
    graphicsForeColorSetter(g, 0, 0x000000);
    RuntimeGraphicsDrawRect(g, 50, 4, 40, 24);
    /* Pen size is state of the Graphics object and stays until changed. It is 3 by 3 for the next
       rectangle only, and must go back to 1 before the lines and the oval outline. */
    graphicsPenWidthSetter(g, 0, 3);
    graphicsPenHeightSetter(g, 0, 3);
    graphicsForeColorSetter(g, 0, 0xC03030);
    RuntimeGraphicsDrawRect(g, 96, 4, 40, 24);
    graphicsPenWidthSetter(g, 0, 1);
    graphicsPenHeightSetter(g, 0, 1);
    graphicsForeColorSetter(g, 0, 0x008000);
    RuntimeGraphicsDrawLine(g, 4, 36, 60, 60);
    RuntimeGraphicsDrawLine(g, 4, 64, 60, 64);
    RuntimeGraphicsDrawLine(g, 64, 36, 64, 70);
    graphicsForeColorSetter(g, 0, 0xE0A000);
    RuntimeGraphicsFillOval(g, 72, 36, 30, 20);
    graphicsForeColorSetter(g, 0, 0x000080);
    RuntimeGraphicsDrawOval(g, 108, 36, 30, 20);
    graphicsForeColorSetter(g, 0, 0x808080);
    RuntimeGraphicsFillRoundRect(g, 4, 76, 50, 24, 10, 10);
    /* A triangle: the array's slot 0 is unused, points are read from 1. */
    void* points = RuntimeCreateArray();
    /* Coordinates in x, y pairs: (70,100), (100,70) and (130,100). */
    int xy[6] = { 70, 100, 100, 70, 130, 100 };
    /* The bounds 0 to 6 give seven slots, and the six numbers fill 1 to 6: i = 0 writes 70 to slot
       1, and i = 5 writes 100 to slot 6. */
    RuntimeArrayCreateAddIndex(points, 0, 6);
    for (int i = 0; i < 6; i++) RuntimeDirectWriteIntArray(points, i + 1, xy[i]);
    graphicsForeColorSetter(g, 0, 0x800080);
    graphicsFillPolygon(g, points);
    /* The array was created here, so it is disposed of here, once the polygon has been drawn. */
    RuntimeDisposeIntArray(points);
    /* Sets x = 140, 142, 144, 146 and 148 and leaves the columns between them untouched, which
       lets the check at 141 read the background. */
    for (int i = 0; i < 10; i += 2) graphicsPixelSetter(g, 140 + i, 90, 0xFF0000);
    if (graphicsPixelGetter(g, 140, 90) != 0xFF0000) say(ZQ_STR(bad_set_pixel));
    if (graphicsPixelGetter(g, 141, 90) != 0xFFFFFF) say(ZQ_STR(bad_back_pixel));
    /* (5,5) lies inside the first filled rectangle, which starts at (4,4), and nothing drawn later
       covers it. */
    if (graphicsPixelGetter(g, 5, 5) != 0x3060C0) say(ZQ_STR(bad_fill_pixel));
    say(ZQ_STR(painted));
}

static zq_word app_entry[] = { ZQ_CLASS_BUILTIN(app_name) };
static zq_word window_entry[] = { ZQ_CLASS_BUILTIN(window_name) };
/* The triple ties the event name "Paint" to the paint function above. The last argument of
   ZQ_CLASS is the parent's index in project_classes: 1, the window class. */
static zq_word sketch_class[] = { ZQ_CLASS(108, sketch_name, 1), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(paint_name), ZQ_F(paint), 0), ZQ_PAIRS(), ZQ_LIST() };
static zq_word my_app[] = { ZQ_CLASS(28, my_app_name, 0), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(), ZQ_PAIRS(), ZQ_LIST() };
/* 0 App, 1 Window, 2 the sketch window, 3 the application */
zq_word project_classes[] = {
    ZQ_LIST(ZQ_W(app_entry), ZQ_W(window_entry), ZQ_W(sketch_class), ZQ_W(my_app)), ZQ_LIST() };

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(project_classes);
    /* The runtime must have the classes before a window can be made. The variable's address is
       passed as well as the result being stored, and the test for null avoids creating a second
       window. */
    if (!sketch_instance) sketch_instance = RuntimeCreateWindow(sketch_window, &sketch_instance);
    RuntimeRun();
    /* Gives up the program's reference only after the event loop has ended, since the window is
       needed until then. */
    RuntimeUnlockObject(sketch_instance);
    return 0;
}
