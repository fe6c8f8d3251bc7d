/* A compiled program that builds and reads colours through the entry table:
   Double arguments cross in two stack slots each and Double results come
   back on the x87 stack. Any failed check shows its own message; success
   shows one message. */
#include "zq_payload.h"

int RuntimeHSV(double hue, double saturation, double value);
int RuntimeCMY(double cyan, double magenta, double yellow);
double readColorHue(int color);
double readColorCyan(int color);
int RuntimeRGB(int red, int green, int blue);

ZQ_LITERAL(ok, "Colours cross the boundary.");
ZQ_LITERAL(bad_hsv, "RuntimeHSV is wrong");
ZQ_LITERAL(bad_cmy, "RuntimeCMY is wrong");
ZQ_LITERAL(bad_hue, "readColorHue is wrong");
ZQ_LITERAL(bad_cyan, "readColorCyan is wrong");
ZQ_LITERAL(bad_rgb, "RuntimeRGB is wrong");

static int fail(void* message) {
    RuntimeMsgBox(message);
    return 1;
}

static zq_word no_classes[] = { ZQ_LIST(), ZQ_LIST() };

int zq_main(void) {
    Win32InstallPlugins(0); /* the entry sequence the compiler emits */
    RuntimeInit(no_classes);
    volatile double sixth = 1.0 / 6.0;
    if (RuntimeHSV(sixth, 1.0, 1.0) != 0xFFFF00 || RuntimeHSV(0.0, 0.0, 0.5) != 0x7F7F7F) return fail(ZQ_STR(bad_hsv));
    if (RuntimeCMY(0.5, 0.0, 1.0) != 0x7FFF00) return fail(ZQ_STR(bad_cmy));
    double hue = readColorHue(0x00FF00);
    /* The x87 stack must be balanced: a second call and arithmetic on both. */
    double hue2 = readColorHue(0xFF00FF);
    if (hue != 1.0 / 3.0 || hue2 != 5.0 / 6.0) return fail(ZQ_STR(bad_hue));
    if (readColorCyan(0x00FFFF) != 1.0) return fail(ZQ_STR(bad_cyan));
    if (RuntimeRGB(300, -5, 128) != 0xFF0080) return fail(ZQ_STR(bad_rgb));
    RuntimeMsgBox(ZQ_STR(ok));
    return 0;
}
