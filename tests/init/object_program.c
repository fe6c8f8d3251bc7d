/* A compiled program that uses objects through the entry table: a class
   with an initialiser pair that implements a program interface, created,
   tested, cast and called through its method table and its interface
   table, then released, which runs its destructor. The project object of
   kind 5 makes a second instance into a global word, and the project
   object list numbers a movie as object 2. The Open handler reports the
   first step that went wrong, or that all went right. */
#include "zq_payload.h"

void* FindVTableCode(void* object, int method_number);
void* FindInterfaceVTableCode(void* object, int method_number, int interface_index);
void* RuntimeFindHookCode(void* object, int key);

ZQ_LITERAL(app_name, "Application");
ZQ_LITERAL(my_app_name, "ObjectsApp");
ZQ_LITERAL(open_name, "Open");
ZQ_LITERAL(greeter_name, "Greeter");
ZQ_LITERAL(greet_name, "greet");
ZQ_LITERAL(person_name, "Person");
ZQ_LITERAL(greet_impl_name, "Greet");
ZQ_LITERAL(ping_name, "Ping");
ZQ_LITERAL(ok, "Objects work through the entry table.");
ZQ_LITERAL(bad_new, "RuntimeNewObject or the constructor failed.");
ZQ_LITERAL(bad_isa, "RuntimeObjectIsa failed.");
ZQ_LITERAL(bad_vtable, "FindVTableCode failed.");
ZQ_LITERAL(bad_iface, "FindInterfaceVTableCode failed.");
ZQ_LITERAL(bad_hook, "RuntimeFindHookCode failed.");
ZQ_LITERAL(bad_dtor, "The destructor did not run once.");
ZQ_LITERAL(bad_global, "The project object instance is missing.");
ZQ_LITERAL(bad_project, "RuntimeProjectObject failed.");

typedef int (*method_fn)(void*);

static int destroyed;
void* global_person;

static void person_ctor(void* self, void* cls) { ((int*)self)[6] = 7; }
static void person_dtor(void* self, void* cls) { destroyed++; }
static int person_greet(void* self) { return ((int*)self)[6] + 1; }
static int person_ping(void* self) { return 99; }

static void on_open(void* app) {
    void* p = RuntimeNewObject(2);
    void* why = 0;
    if (!p || ((int*)p)[6] != 7) why = ZQ_STR(bad_new);
    else if (!RuntimeObjectIsa(p, 2) || RuntimeObjectIsa(p, 1) || RuntimeObjectIsa(p, 0)) why = ZQ_STR(bad_isa);
    else if (((method_fn)FindVTableCode(p, 0))(p) != 8) why = ZQ_STR(bad_vtable);
    else if (((method_fn)FindInterfaceVTableCode(p, 1, 1))(p) != 8 || FindInterfaceVTableCode(p, 1, 0) != 0)
        why = ZQ_STR(bad_iface);
    else if (((method_fn)RuntimeFindHookCode(p, 5))(p) != 99 || RuntimeFindHookCode(p, 6) != 0)
        why = ZQ_STR(bad_hook);
    RuntimeCheckCast(p, 1);
    RuntimeLockObject(p);
    RuntimeUnlockObject(p);
    if (!why && destroyed != 0) why = ZQ_STR(bad_dtor);
    RuntimeUnlockObject(p);
    if (!why && destroyed != 1) why = ZQ_STR(bad_dtor);
    if (!why && (!global_person || !RuntimeObjectIsa(global_person, 2))) why = ZQ_STR(bad_global);
    if (!why) {
        void* movie = RuntimeProjectObject(2);
        if (!movie || RuntimeProjectObject(0) || RuntimeProjectObject(1)) why = ZQ_STR(bad_project);
        RuntimeUnlockObject(movie);
    }
    RuntimeMsgBox(why ? why : ZQ_STR(ok));
}

static zq_word app_entry[] = { ZQ_CLASS_BUILTIN(app_name) };
static zq_word greeter[] = { ZQ_CLASS(24, greeter_name, -1), ZQ_NO_INITIALISERS, ZQ_IS_INTERFACE,
    ZQ_LIST(), ZQ_LIST(ZQ_S(greet_name)), ZQ_TRIPLES(), ZQ_PAIRS(), ZQ_LIST() };
static zq_word person[] = { ZQ_CLASS(28, person_name, -1), ZQ_INITIALISERS(person_ctor, person_dtor),
    ZQ_NOT_INTERFACE, ZQ_LIST(1), ZQ_PAIRS(ZQ_S(greet_impl_name), ZQ_F(person_greet)),
    ZQ_TRIPLES(ZQ_S(ping_name), ZQ_F(person_ping), 5), ZQ_PAIRS(), ZQ_LIST(ZQ_F(person_greet)) };
static zq_word my_app[] = { ZQ_CLASS(28, my_app_name, 0), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(open_name), ZQ_F(on_open), 0), ZQ_PAIRS(), ZQ_LIST() };
static zq_word make_person[] = { ZQ_OBJ_INSTANCE(2, &global_person) };
static zq_word movie[] = { ZQ_OBJ_MOVIE(0) };
zq_word project_classes[] = {
    ZQ_LIST(ZQ_W(app_entry), ZQ_W(greeter), ZQ_W(person), ZQ_W(my_app)),
    ZQ_LIST(ZQ_W(make_person), ZQ_W(movie)) };

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(project_classes);
    return 0;
}
