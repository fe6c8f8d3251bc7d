/* The boundary between compiled code and the runtime, both ways.

   Compiled code -> runtime. Every row of the entry table points at a stub
   "mov $desc, %eax; jmp zq_common_thunk" (generated). The common thunk gives
   the routine a plain frame (push ebp; mov ebp,esp), so that [ebp+4] is the
   return address into compiled code and [ebp+8] the first argument, as the
   exception walk expects; it then aligns the stack to 16 for the C++ body,
   copies the descriptor's argument words and calls the body. eax, edx and
   st(0) come back untouched, so 32-bit, Boolean and Double results pass
   through; the C++ body keeps ebx, esi, edi and ebp as the ABI requires.

   Runtime -> compiled code. zq_call_core saves ebx, esi, edi and ebp itself
   (compiled code that caught an exception does not restore them), aligns the
   stack to 16, pushes the arguments and calls. zq_call_root does the same for
   the outermost call of a thread: ebp = 0 ends the frame chain there, and the
   x87 control word is 0x027F (53-bit precision, all exceptions masked) while
   compiled code runs. */
#include "base/abi/asm.h"

        .text

/* desc in eax: { void* body; uint32_t words; } */
        .p2align 4
FUNC(zq_common_thunk)
        push %ebp
        mov  %esp, %ebp
        mov  4(%eax), %edx
        mov  (%eax), %ecx
        lea  0(,%edx,4), %eax
        sub  %eax, %esp
        and  $-16, %esp
        test %edx, %edx
        jz   2f
1:      dec  %edx
        mov  8(%ebp,%edx,4), %eax
        mov  %eax, (%esp,%edx,4)
        jnz  1b
2:      call *%ecx
        leave
        ret
END_FUNC(zq_common_thunk)

/* uint32_t zq_call_core(const void* code, uint32_t n, const uint32_t* args, uint32_t* frame_rec)
   frame_rec (may be null) receives esp and ebp of this frame, for the exception walk. */
        .p2align 4
        .globl SYM(zq_call_core_f64)   /* same code, declared with a Double result */
SYM(zq_call_core_f64):
FUNC(zq_call_core)
        push %ebp
        mov  %esp, %ebp
        push %ebx
        push %esi
        push %edi
        mov  20(%ebp), %eax
        test %eax, %eax
        jz   1f
        mov  %esp, 0(%eax)
        mov  %ebp, 4(%eax)
1:      mov  12(%ebp), %ecx
        mov  16(%ebp), %edx
        lea  0(,%ecx,4), %eax
        sub  %eax, %esp
        and  $-16, %esp
        test %ecx, %ecx
        jz   3f
2:      dec  %ecx
        mov  (%edx,%ecx,4), %eax
        mov  %eax, (%esp,%ecx,4)
        jnz  2b
3:      cld
        call *8(%ebp)
        .globl SYM(zq_call_core_return)
SYM(zq_call_core_return):
        lea  -12(%ebp), %esp
        pop  %edi
        pop  %esi
        pop  %ebx
        pop  %ebp
        ret
END_FUNC(zq_call_core)

/* uint32_t zq_call_root(const void* code, uint32_t n, const uint32_t* args), n <= 8.
   The callee sees ebp = 0. Layout below the saved registers, 16-aligned:
   [esp+0..31] eight argument words, [esp+32] our ebp, [esp+36] the caller's
   x87 control word, [esp+40] the compiled code's control word. The callee
   returns with esp where it was, so [esp+32] finds our frame again. */
        .p2align 4
        .globl SYM(zq_call_root_f64)
SYM(zq_call_root_f64):
FUNC(zq_call_root)
        push %ebp
        mov  %esp, %ebp
        push %ebx
        push %esi
        push %edi
        sub  $48, %esp
        and  $-16, %esp
        mov  %ebp, 32(%esp)
        fnstcw 36(%esp)
        movl $0x027F, 40(%esp)
        mov  12(%ebp), %ecx
        mov  16(%ebp), %edx
        xor  %eax, %eax
        mov  $8, %ebx
1:      dec  %ebx
        movl $0, (%esp,%ebx,4)
        jnz  1b
        cmp  $8, %ecx
        jbe  2f
        mov  $8, %ecx
2:      test %ecx, %ecx
        jz   4f
3:      dec  %ecx
        mov  (%edx,%ecx,4), %eax
        mov  %eax, (%esp,%ecx,4)
        jnz  3b
4:      mov  8(%ebp), %eax
        fninit
        fldcw 40(%esp)
        cld
        xor  %ebp, %ebp
        call *%eax
        .globl SYM(zq_call_root_return)
SYM(zq_call_root_return):
        mov  32(%esp), %ebp
        fldcw 36(%esp)
        lea  -12(%ebp), %esp
        pop  %edi
        pop  %esi
        pop  %ebx
        pop  %ebp
        ret
END_FUNC(zq_call_root)

/* Leaving compiled code by its exception path. Both empty the x87 register
   stack (whatever the abandoned expression left there) and keep the control
   word.

   void zq_jump_handler(uint32_t frame, const void* handler): the compiled
   handler runs with ebp = frame; esp stays where it is (below every frame
   the walk passed over) and the handler restores it from ebp itself.

   void zq_resume_boundary(uint32_t esp, uint32_t ebp, uint32_t f64): returns
   from the zq_call_core frame whose esp and ebp its frame_rec recorded, as if
   the compiled callee had returned 0 (0.0 in st(0) when f64 is non-zero, so
   a Double caller pops a value it pushed); its C++ caller sees the raise. */
        .p2align 4
FUNC(zq_jump_handler)
        sub  $4, %esp
        fnstcw (%esp)
        fninit
        fldcw (%esp)
        add  $4, %esp
        mov  8(%esp), %eax
        mov  4(%esp), %ebp
        cld
        jmp  *%eax
END_FUNC(zq_jump_handler)

        .p2align 4
FUNC(zq_resume_boundary)
        sub  $4, %esp
        fnstcw (%esp)
        fninit
        fldcw (%esp)
        add  $4, %esp
        mov  12(%esp), %ecx
        mov  8(%esp), %ebp
        mov  4(%esp), %esp
        test %ecx, %ecx
        jz   1f
        fldz
1:      xor  %eax, %eax
        xor  %edx, %edx
        pop  %edi
        pop  %esi
        pop  %ebx
        pop  %ebp
        ret
END_FUNC(zq_resume_boundary)

        NOTE_GNU_STACK
