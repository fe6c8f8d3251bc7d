/* A Windows library that imports from another one (testdll.dll): Add by
   name and Secret by ordinal only. */
__declspec(dllimport) int __stdcall Add(int, int);
__declspec(dllimport) int __stdcall Secret(void);

int __stdcall DllMain(void* self, unsigned long reason, void* reserved) { return 1; }

__declspec(dllexport) int __stdcall AddSecret(int n) { return Add(n, Secret()); }
