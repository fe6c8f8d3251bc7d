/* Routines in the shape the compiler lays down (frame, exception slot,
   call-site descriptors, frame trailers), linked into the test in a section
   of their own that stands for code1. They reach the runtime the way
   compiled code does: eax = an entry descriptor, then a call of the common
   thunk, so [ebp+4] of the thunk frame is a return address into this code.

   Program class table of the tests: 0 RuntimeException, 1
   NilObjectException, 2 IllegalCastException. */
#include "zq_asm.inc"

        .section zqcode1, "ax", @progbits

/* uint32_t fx_outer(code inner, desc, a, b): calls inner(desc, a, b); a
   RuntimeException handler stores the exception in fx_caught and returns 1. */
        .globl fx_outer
fx_outer:
        ZQ_ENTER 1
        pushl 20(%ebp)
        pushl 16(%ebp)
        pushl 12(%ebp)
        mov  8(%ebp), %ecx
        ZQ_CALL *%ecx
        add  $12, %esp
        xor  %eax, %eax
        jmp  1f
2:      lea  -4(%ebp), %esp
        mov  -4(%ebp), %eax
        mov  %eax, fx_caught
        movl $0, -4(%ebp)
        mov  $1, %eax
1:      ZQ_RETURN
        TR_CATCH 0, 2b
        TR_END

/* The same with a handler for NilObjectException only. */
        .globl fx_outer_nil
fx_outer_nil:
        ZQ_ENTER 1
        pushl 20(%ebp)
        pushl 16(%ebp)
        pushl 12(%ebp)
        mov  8(%ebp), %ecx
        ZQ_CALL *%ecx
        add  $12, %esp
        xor  %eax, %eax
        jmp  1f
2:      lea  -4(%ebp), %esp
        mov  -4(%ebp), %eax
        mov  %eax, fx_caught
        movl $0, -4(%ebp)
        mov  $1, %eax
1:      ZQ_RETURN
        TR_CATCH 1, 2b
        TR_END

/* uint32_t fx_direct(desc, a, b): the runtime routine desc with (a, b); no handler. */
        .globl fx_direct
fx_direct:
        ZQ_ENTER 1
        pushl 16(%ebp)
        pushl 12(%ebp)
        mov  8(%ebp), %eax
        ZQ_CALL zq_common_thunk
        add  $8, %esp
        ZQ_RETURN
        TR_END

/* uint32_t fx_catch_here(desc, a, b): the runtime routine desc with (a, b),
   caught in this frame (RuntimeException): 1 and fx_caught, else 0. */
        .globl fx_catch_here
fx_catch_here:
        ZQ_ENTER 1
        pushl 16(%ebp)
        pushl 12(%ebp)
        mov  8(%ebp), %eax
        ZQ_CALL zq_common_thunk
        add  $8, %esp
        xor  %eax, %eax
        jmp  1f
2:      lea  -4(%ebp), %esp
        mov  -4(%ebp), %eax
        mov  %eax, fx_caught
        movl $0, -4(%ebp)
        mov  $1, %eax
1:      ZQ_RETURN
        TR_CATCH 0, 2b
        TR_END

/* uint32_t fx_temps(desc, string s, object o): owns s in its local -8 and o
   in -12 (the caller handed over one reference each) and two argument
   temporaries, string t (d = 4) and object u (d = 0), taken from fx_temp_s
   and fx_temp_o. The trailer releases -8 before its handler and -12 behind
   it. The handler records what the slots hold when it runs. */
        .globl fx_temps
fx_temps:
        ZQ_ENTER 3
        mov  12(%ebp), %eax
        mov  %eax, -8(%ebp)
        mov  16(%ebp), %eax
        mov  %eax, -12(%ebp)
        pushl fx_temp_s
        pushl fx_temp_o
        mov  8(%ebp), %eax
        ZQ_CALL zq_common_thunk, CS_OBJ, 0, CS_STR, 4
        add  $8, %esp
        xor  %eax, %eax
        jmp  1f
2:      mov  -16(%ebp), %eax
        mov  %eax, fx_seen_t
        mov  -20(%ebp), %eax
        mov  %eax, fx_seen_u
        lea  -12(%ebp), %esp
        mov  -8(%ebp), %eax
        mov  %eax, fx_seen_s
        mov  -12(%ebp), %eax
        mov  %eax, fx_seen_o
        mov  -4(%ebp), %eax
        mov  %eax, fx_caught
        movl $0, -4(%ebp)
        mov  $1, %eax
1:      ZQ_RETURN
        TR_STR -8
        TR_CATCH 0, 2b
        TR_OBJ -12
        TR_END

/* uint32_t fx_transparent(desc, object o, b): holds o in -8 and calls desc
   without a descriptor: its handler and its release of -8 never apply. */
        .globl fx_transparent
fx_transparent:
        ZQ_ENTER 2
        mov  12(%ebp), %eax
        mov  %eax, -8(%ebp)
        pushl 16(%ebp)
        pushl 12(%ebp)
        mov  8(%ebp), %eax
        call zq_common_thunk
        add  $8, %esp
        xor  %eax, %eax
        jmp  1f
2:      lea  -8(%ebp), %esp
        movl $0, -4(%ebp)
        mov  $7, %eax
1:      ZQ_RETURN
        TR_CATCH 0, 2b
        TR_OBJ -8
        TR_END

/* uint32_t fx_nocatch(desc, object o, b): holds o in -8; the call site says
   the frame catches nothing: the handler is skipped, -8 still released. */
        .globl fx_nocatch
fx_nocatch:
        ZQ_ENTER 2
        mov  12(%ebp), %eax
        mov  %eax, -8(%ebp)
        pushl 16(%ebp)
        pushl 12(%ebp)
        mov  8(%ebp), %eax
        ZQ_CALL zq_common_thunk, CS_NOCATCH
        add  $8, %esp
        xor  %eax, %eax
        jmp  1f
2:      lea  -8(%ebp), %esp
        movl $0, -4(%ebp)
        mov  $7, %eax
1:      ZQ_RETURN
        TR_CATCH 0, 2b
        TR_OBJ -8
        TR_END

/* void fx_raise_nil(object self, class): a destructor (or callback) that
   raises through RuntimeNilObject's descriptor. */
        .globl fx_raise_nil
fx_raise_nil:
        ZQ_ENTER 1
        mov  $fx_nil_desc, %eax
        ZQ_CALL zq_common_thunk
        ZQ_RETURN
        TR_END

/* uint32_t fx_recurse(desc): stack check, then itself again, 1 KiB a frame. */
        .globl fx_recurse
fx_recurse:
        ZQ_FRAME 1024
        mov  8(%ebp), %eax
        ZQ_CALL zq_common_thunk
        pushl 8(%ebp)
        ZQ_CALL fx_recurse
        add  $4, %esp
        ZQ_RETURN
        TR_END

        .data
        .globl fx_caught, fx_seen_s, fx_seen_o, fx_seen_t, fx_seen_u, fx_temp_s, fx_temp_o
fx_caught:  .long 0
fx_seen_s:  .long 0
fx_seen_o:  .long 0
fx_seen_t:  .long 0
fx_seen_u:  .long 0
fx_temp_s:  .long 0
fx_temp_o:  .long 0
        .section .note.GNU-stack, "", @progbits
