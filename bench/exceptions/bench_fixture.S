/* Compiled-code shapes for the exception benchmark: bench_outer(inner, desc)
   calls inner(desc) and catches RuntimeException (program class 0);
   bench_inner(desc) calls the runtime routine desc through the thunk. */
#include "zq_asm.inc"

        .section zqcode1, "ax", @progbits

        .globl bench_outer
bench_outer:
        ZQ_ENTER 1
        pushl 12(%ebp)
        mov  8(%ebp), %ecx
        ZQ_CALL *%ecx
        add  $4, %esp
        xor  %eax, %eax
        jmp  1f
2:      lea  -4(%ebp), %esp
        mov  -4(%ebp), %eax
        movl $0, -4(%ebp)
1:      ZQ_RETURN
        TR_CATCH 0, 2b
        TR_END

        .globl bench_inner
bench_inner:
        ZQ_ENTER 2
        mov  8(%ebp), %eax
        ZQ_CALL zq_common_thunk
        ZQ_RETURN
        TR_OBJ -8
        TR_END
        .section .note.GNU-stack, "", @progbits
