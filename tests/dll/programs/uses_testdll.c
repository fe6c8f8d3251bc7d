/* Declares routines of a Windows library shipped beside the program (by
   name, any letter case, and one the library forwards to kernel32) and
   shows what they return. */
#include "zq_payload.h"

int __attribute__((stdcall)) t_Add(int, int);
int t_Shout(char*, const char*);
const char* __attribute__((stdcall)) t_Name(int);
int __attribute__((stdcall)) t_Len(const char*);
int __attribute__((stdcall)) u_MessageBoxA(void*, const char*, const char*, unsigned);

static char text[96];

static char* put(char* p, const char* s) {
  while (*s) *p++ = *s++;
  return p;
}

int zq_main(void) {
  char shout[48];
  char* p = text;
  *p++ = (char)('0' + t_Add(2, 3));
  *p++ = ' ';
  p = put(p, t_Name(2));
  *p++ = ' ';
  t_Shout(shout, "hello, world");
  p = put(p, shout);
  *p++ = ' ';
  *p++ = (char)('0' + t_Len("some text"));
  *p = 0;
  u_MessageBoxA(0, text, "result", 0);
  return 0;
}
