/* Properties of the text controls through their panes: a StaticText's
   caption and colour reach what it draws; a GroupBox's caption and text
   style reach its native control (window text, WM_SETFONT); a PopupMenu's
   text style is mirrored in its pane, and its InitialValue is consumed; an
   EditField takes Text and its text style when it is made, and Text
   follows the control afterwards. The window's Backdrop is drawn behind
   the controls, and DrawInto copies the window into a picture at an
   offset. */
#include "zq_payload.h"
#include "props_program.h"

/* Sets properties on live controls and checks the results in two stages. props_open changes the
   group, popup and edit controls and compares their native windows at once, then sets the label's
   caption and the Backdrop, which show only when painted. Those two are judged later in
   check_action, which copies the window into a picture and reads pixels. Each check adds either
   its plain word or its "Bad" word to log_text, and a full passing log reads
   "Group;Popup;Edit;Backdrop;Label". */
#define WINAPI __attribute__((stdcall))
void* WINAPI u_FindWindowA(const char* cls, const char* title);
void* WINAPI u_FindWindowExA(void* parent, void* after, const char* cls, const char* title);
int WINAPI u_SendMessageA(void* hwnd, unsigned msg, unsigned wp, int lp);
int WINAPI u_GetWindowTextA(void* hwnd, char* buf, int size);
int WINAPI g_GetObjectA(void* object, int size, void* out);

void* RuntimeControlFetch(void* window, void* name);
int RuntimeStringCompare(void* a, void* b);
void* stringGetter(void* o, int field);
void staticCaptionSetter(void* c, int field, void* v);
void staticTextColorSetter(void* c, int field, int v);
void staticTextSizeSetter(void* c, int field, int v);
void staticAttributeSetter(void* c, int field, int v);
void* groupCaptionGetter(void* c, int p);
void groupCaptionSetter(void* c, int p, void* v);
void groupTextSizeSetter(void* c, int p, int v);
void groupBoldSetter(void* c, int p, int v);
int groupBoldGetter(void* c, int p);
int popupTextSizeGetter(void* c, int p);
void popupTextSizeSetter(void* c, int p, int v);
int popupItalicGetter(void* c, int p);
void popupItalicSetter(void* c, int p, int v);
void* editTextGetter(void* c, int p);
void editTextSetter(void* c, int p, void* v);
int editTextSizeGetter(void* c, int p);
void editTextSizeSetter(void* c, int p, int v);
void* newPicture(int w, int h, int depth);
void* pictureGraphicsGetter(void* picture, int p);
void graphicsForeColorSetter(void* g, int p, int color);
void RuntimeGraphicsFillRect(void* g, int x, int y, int w, int h);
int graphicsPixelGetter(void* g, int x, int y);
void windowBackdropSetter(void* w, int p, void* picture);
void formDrawInto(void* w, void* g, int x, int y);
void* controlWindowGetter(void* c, int p);

ZQ_LITERAL(app_name, "Application");
ZQ_LITERAL(window_name, "Window");
ZQ_LITERAL(push_name, "PushButton");
ZQ_LITERAL(static_name, "StaticText");
ZQ_LITERAL(group_name, "GroupBox");
ZQ_LITERAL(popup_name, "PopupMenu");
ZQ_LITERAL(edit_name, "EditField");
ZQ_LITERAL(props_name, "PropsWindow");
ZQ_LITERAL(check_name, "CheckButton");
ZQ_LITERAL(open_name, "Open");
ZQ_LITERAL(action_name, "Action");
ZQ_LITERAL(label_ctl, "Label");
ZQ_LITERAL(group_ctl, "Group");
ZQ_LITERAL(choice_ctl, "Choice");
ZQ_LITERAL(field_ctl, "Field");
ZQ_LITERAL(wide_text, "WWWW");
ZQ_LITERAL(choices_text, "Choices");
ZQ_LITERAL(abc_text, "abc");
ZQ_LITERAL(xyz_text, "xyz");
ZQ_LITERAL(log_group, "Group");
ZQ_LITERAL(log_group_bad, "GroupBad");
ZQ_LITERAL(log_popup, ";Popup");
ZQ_LITERAL(log_popup_bad, ";PopupBad");
ZQ_LITERAL(log_edit, ";Edit");
ZQ_LITERAL(log_edit_bad, ";EditBad");
ZQ_LITERAL(log_backdrop, ";Backdrop");
ZQ_LITERAL(log_backdrop_bad, ";BackdropBad");
ZQ_LITERAL(log_label, ";Label");
ZQ_LITERAL(log_label_bad, ";LabelBad");

static void* log_text;
void* props_instance;

/* Releases the old log only after the join has read it. */
static void log_add(void* lit) {
    void* n = RuntimeAddString(log_text, lit);
    RuntimeUnlockString(log_text);
    log_text = n;
}

static const char zq_window_class[] = "ZQWindow";
/* props_open finds the window by this title, so it must match the window's own. */
static const char title[] = "Props";
static const char button_class[] = "BUTTON";
static const char combo_class[] = "COMBOBOX";
static const char edit_class[] = "EDIT";
/* Same text as choices_text, but as a C string for the Win32 search. */
static const char choices[] = "Choices";

/* Height and weight of the font a native control uses. */
static int font_is(void* hwnd, int height, int weight) {
    /* 15 ints are 60 bytes, the size of a LOGFONTA. Element 0 is its height and element 4 its
       weight. */
    int lf[15];
    void* font = (void*)u_SendMessageA(hwnd, 0x31 /* WM_GETFONT */, 0, 0);
    /* A control with no font set answers 0 and counts as a mismatch. */
    if (!font || !g_GetObjectA(font, sizeof lf, lf)) return 0;
    /* A negative height asks for character height, so size 20 is stored as -20. Weight 700 is bold
       and 400 normal. */
    return lf[0] == -height && lf[4] == weight;
}

/* Takes over the first string and releases it, so pass only a string the caller owns, such as a
   getter's result. */
static int same(void* owned, void* lit) {
    int equal = RuntimeStringCompare(owned, lit) == 0;
    RuntimeUnlockString(owned);
    return equal;
}

static void props_open(void* w) {
    void* frame = u_FindWindowA(zq_window_class, title);
    void* label = RuntimeControlFetch(w, ZQ_STR(label_ctl));
    void* group = RuntimeControlFetch(w, ZQ_STR(group_ctl));
    void* choice = RuntimeControlFetch(w, ZQ_STR(choice_ctl));
    void* field = RuntimeControlFetch(w, ZQ_STR(field_ctl));
    char text[16];

    groupCaptionSetter(group, 0, ZQ_STR(choices_text));
    groupTextSizeSetter(group, 0, 20);
    groupBoldSetter(group, 0, 1);
    /* Push buttons are BUTTON windows too, so the search goes by caption. Finding the window
       already proves that the new caption reached it. */
    void* group_hwnd = u_FindWindowExA(frame, 0, button_class, choices);
    log_add(same(groupCaptionGetter(group, 0), ZQ_STR(choices_text)) && (groupBoldGetter(group, 0) & 0xFF) &&
            group_hwnd && font_is(group_hwnd, 20, 700) ? ZQ_STR(log_group) : ZQ_STR(log_group_bad));

    popupTextSizeSetter(choice, 0, 16);
    popupItalicSetter(choice, 0, 1);
    void* combo = u_FindWindowExA(frame, 0, combo_class, 0);
    /* Italic does not change the weight, so 400 is still expected. A null string from field 104
       together with one row in the list shows that InitialValue has moved into the control. */
    log_add(popupTextSizeGetter(choice, 0) == 16 && (popupItalicGetter(choice, 0) & 0xFF) && combo &&
            font_is(combo, 16, 400) && stringGetter(choice, 104) == 0 &&
            u_SendMessageA(combo, 0x146 /* CB_GETCOUNT */, 0, 0) == 1 ? ZQ_STR(log_popup) : ZQ_STR(log_popup_bad));

    void* edit = u_FindWindowExA(frame, 0, edit_class, 0);
    /* Tested before the setters below, so it sees the style and text the field was made with: size
       18, bold, "abc". */
    int made_right = edit && font_is(edit, 18, 700) && same(editTextGetter(field, 0), ZQ_STR(abc_text));
    editTextSetter(field, 0, ZQ_STR(xyz_text));
    editTextSizeSetter(field, 0, 30);
    int n = edit ? u_GetWindowTextA(edit, text, sizeof text) : 0;
    /* The getter reports 30 while the native font is still 18: a size set after creation is kept
       as a property but does not restyle the control. */
    log_add(made_right && n == 3 && text[0] == 'x' && text[2] == 'z' && editTextSizeGetter(field, 0) == 30 &&
            font_is(edit, 18, 700) ? ZQ_STR(log_edit) : ZQ_STR(log_edit_bad));

    /* Drawn at the next paint: a red caption, and a blue Backdrop. */
    staticCaptionSetter(label, 100, ZQ_STR(wide_text));
    /* Colours are 0xRRGGBB, so this is pure red, which reddish looks for later. */
    staticTextColorSetter(label, 108, 0xFF0000);
    staticTextSizeSetter(label, 96, 24);
    staticAttributeSetter(label, 92, 1);
    /* The Backdrop is 40 by 30 and entirely blue, which gives check_action a known edge to test on
       both sides. */
    void* backdrop = newPicture(40, 30, 32);
    void* bg = pictureGraphicsGetter(backdrop, 0);
    graphicsForeColorSetter(bg, 0, 0x0000FF);
    RuntimeGraphicsFillRect(bg, 0, 0, 40, 30);
    RuntimeUnlockObject(bg);
    windowBackdropSetter(w, 0, backdrop);
    /* The picture goes to the window first; only then is the local reference dropped. */
    RuntimeUnlockObject(backdrop);
}

/* The limits leave room for smoothed edges: red above 192, green and blue below 64. 0xFF0000
   passes, while a pale 0xFF8080 does not. */
static int reddish(int c) { return ((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) < 0x40 && (c & 0xFF) < 0x40; }

/* The window copied into a picture at (10, 5). */
static void check_action(void* c) {
    void* w = controlWindowGetter(c, 0);
    void* picture = newPicture(320, 220, 32);
    void* g = pictureGraphicsGetter(picture, 0);
    formDrawInto(w, g, 10, 5);
    /* Subtracting the offset (10, 5), picture point (30, 20) is window point (20, 15), inside the
       Backdrop. (5, 2) lies outside the copy and must still be white, and window point (45, 15) is
       just right of the 40 wide Backdrop. */
    log_add(graphicsPixelGetter(g, 30, 20) == 0x0000FF && graphicsPixelGetter(g, 5, 2) == 0xFFFFFF &&
            graphicsPixelGetter(g, 10 + 45, 5 + 15) != 0x0000FF ? ZQ_STR(log_backdrop) : ZQ_STR(log_backdrop_bad));
    int red = 0;
    /* Scans window rows 10 to 49 and columns 60 to 259, shifted by the offset. Of these 8000
       pixels more than 40 must be reddish, so a few stray ones do not count as a drawn caption. */
    for (int y = 5 + 10; y < 5 + 50; ++y)
        for (int x = 10 + 60; x < 10 + 260; ++x) red += reddish(graphicsPixelGetter(g, x, y));
    log_add(red > 40 ? ZQ_STR(log_label) : ZQ_STR(log_label_bad));
    /* Graphics, picture and window each came with a reference, so each is released once. */
    RuntimeUnlockObject(g);
    RuntimeUnlockObject(picture);
    RuntimeUnlockObject(w);
}

static zq_word app_entry[] = { ZQ_CLASS_BUILTIN(app_name) };
static zq_word window_entry[] = { ZQ_CLASS_BUILTIN(window_name) };
static zq_word push_entry[] = { ZQ_CLASS_BUILTIN(push_name) };
static zq_word static_entry[] = { ZQ_CLASS_BUILTIN(static_name) };
static zq_word group_entry[] = { ZQ_CLASS_BUILTIN(group_name) };
static zq_word popup_entry[] = { ZQ_CLASS_BUILTIN(popup_name) };
static zq_word edit_entry[] = { ZQ_CLASS_BUILTIN(edit_name) };
/* Parent 1 is Window. Open is its one event, and it carries the first stage of checks. */
static zq_word props_class[] = { ZQ_CLASS(108, props_name, 1), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(open_name), ZQ_F(props_open), 0), ZQ_PAIRS(), ZQ_LIST() };
static zq_word check_class[] = { ZQ_CLASS(116, check_name, 2), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(action_name), ZQ_F(check_action), 0), ZQ_PAIRS(), ZQ_LIST() };
zq_word project_classes[] = {
    ZQ_LIST(ZQ_W(app_entry), ZQ_W(window_entry), ZQ_W(push_entry), ZQ_W(static_entry), ZQ_W(group_entry),
            ZQ_W(popup_entry), ZQ_W(edit_entry), ZQ_W(props_class), ZQ_W(check_class)),
    ZQ_LIST() };

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(project_classes);
    /* Open runs during this call, so the group, popup and edit results are logged before the event
       loop starts. */
    if (!props_instance) props_instance = RuntimeCreateWindow(props_window, &props_instance);
    RuntimeRun();
    RuntimeMsgBox(log_text);
    RuntimeUnlockString(log_text);
    return 0;
}
