/* A compiled program whose application class handles Open: the runtime
   must call the handler once, with the application object, and the handler
   calls back into the runtime. The entry routine returns, ending the
   program with status 0. */
#include "zq_payload.h"

ZQ_LITERAL(app_name, "Application");
ZQ_LITERAL(my_app_name, "GreeterApp");
ZQ_LITERAL(open_name, "Open");
ZQ_LITERAL(greeting, "Open reached the application object.");
ZQ_LITERAL(wrong, "Open reached something else.");

static void on_open(void* app) {
    if (RuntimeObjectIsa(app, 1) && RuntimeObjectIsa(app, 0))
        RuntimeMsgBox(ZQ_STR(greeting));
    else
        RuntimeMsgBox(ZQ_STR(wrong));
}

static zq_word app_entry[] = { ZQ_CLASS_BUILTIN(app_name) };
static zq_word my_app[] = { ZQ_CLASS(32, my_app_name, 0), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(open_name), ZQ_F(on_open), 0), ZQ_PAIRS(), ZQ_LIST() };
ZQ_OBJ_SETTINGS(settings, 0, 0, 0, "Greeter");
zq_word project_classes[] = { ZQ_LIST(ZQ_W(app_entry), ZQ_W(my_app)), ZQ_LIST(ZQ_W(&settings)) };

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(project_classes);
    return 0;
}
