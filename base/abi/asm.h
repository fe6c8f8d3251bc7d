/* Symbol spelling for the runtime's assembly files: ELF (Linux i386) uses
   plain names, COFF (Windows i686) puts an underscore in front of cdecl names. */
#ifndef ZQ_ABI_ASM_H
#define ZQ_ABI_ASM_H
#if defined(__ELF__)
#define SYM(x) x
#define FUNC(x) .globl x; .type x, @function; x:
#define END_FUNC(x) .size x, .-x
#define NOTE_GNU_STACK .section .note.GNU-stack, "", @progbits
#else
#define SYM(x) _##x
#define FUNC(x) .globl _##x; .def _##x; .scl 2; .type 32; .endef; _##x:
#define END_FUNC(x)
#define NOTE_GNU_STACK
#endif
#endif
