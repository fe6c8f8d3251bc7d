/* Routines of the exception program that catch, raise and clean up, in the
   shape the compiler lays down. Class indexes are those of the program's
   class table (exceptions_program.c): 1 RuntimeException, 5 MyError. Each
   catcher gives the caught exception (its reference) to its caller in eax,
   or 0 when nothing was raised.

   A handler runs with ebx, esi and edi as the raise left them; the catchers
   are called from C, which keeps values in those registers, so each saves
   them below its exception slot and restores them on its single exit. */
#include "zq_asm.inc"


        .text

/* void* catch_here_nil(void): RuntimeNilObject caught by its caller. */
        .globl catch_here_nil
catch_here_nil:
        ZQ_ENTER 1
        ZQ_SAVE_C_REGS
        ZQ_CALL RuntimeNilObject
        xor  %eax, %eax
        jmp  1f
2:      lea  -16(%ebp), %esp
        mov  -4(%ebp), %eax
        movl $0, -4(%ebp)
1:      ZQ_RESTORE_C_REGS
        ZQ_RETURN
        TR_CATCH 1, 2b
        TR_END

/* void* catch_two_up(inner, a, b): inner(a, b), caught here. The call has a
   string temporary (a runtime string from RuntimeAddString) in its argument
   area, slot d = 8: released and zeroed by the walk, which the handler
   checks (catch_two_up_temp_left holds what the slot held afterwards). */
        .globl catch_two_up
catch_two_up:
        ZQ_ENTER 1
        ZQ_SAVE_C_REGS
        pushl $text_b
        pushl $text_a
        ZQ_CALL RuntimeAddString
        add  $8, %esp
        push %eax
        pushl 16(%ebp)
        pushl 12(%ebp)
        mov  8(%ebp), %ecx
        ZQ_CALL *%ecx, CS_STR, 8
        add  $12, %esp
        xor  %eax, %eax
        jmp  1f
2:      mov  -20(%ebp), %eax
        mov  %eax, catch_two_up_temp_left
        lea  -16(%ebp), %esp
        mov  -4(%ebp), %eax
        movl $0, -4(%ebp)
1:      ZQ_RESTORE_C_REGS
        ZQ_RETURN
        TR_CATCH 1, 2b
        TR_END

/* Inner routines: each one frame between the raise and catch_two_up. */
        .globl nil_inner
nil_inner:
        ZQ_ENTER 1
        ZQ_CALL RuntimeNilObject
        ZQ_RETURN
        TR_END

        .globl cast_inner
cast_inner:
        ZQ_ENTER 1
        pushl 12(%ebp)
        pushl 8(%ebp)
        ZQ_CALL RuntimeCheckCast
        add  $8, %esp
        ZQ_RETURN
        TR_END

        .globl raise_inner
raise_inner:
        ZQ_ENTER 1
        pushl 8(%ebp)
        ZQ_CALL RuntimeRaiseException
        add  $4, %esp
        ZQ_RETURN
        TR_END

/* recurse_inner(a, b): RuntimeStackCheck, then itself, 3000 bytes a frame. */
        .globl recurse_inner
recurse_inner:
        ZQ_FRAME 3000
        ZQ_CALL RuntimeStackCheck
        pushl 12(%ebp)
        pushl 8(%ebp)
        ZQ_CALL recurse_inner
        add  $8, %esp
        ZQ_RETURN
        TR_END

/* void* catch_init(table): RuntimeInit, whose Open event raises MyError. */
        .globl catch_init
catch_init:
        ZQ_ENTER 1
        ZQ_SAVE_C_REGS
        pushl 8(%ebp)
        ZQ_CALL RuntimeInit
        add  $4, %esp
        xor  %eax, %eax
        jmp  1f
2:      lea  -16(%ebp), %esp
        mov  -4(%ebp), %eax
        movl $0, -4(%ebp)
1:      ZQ_RESTORE_C_REGS
        ZQ_RETURN
        TR_CATCH 5, 2b
        TR_END

/* The application's Open handler: raises a new MyError, holding it in a
   local the trailer releases, so the exception arrives with one reference. */
        .globl raising_open
raising_open:
        ZQ_ENTER 2
        pushl $5
        ZQ_CALL RuntimeNewObject
        add  $4, %esp
        mov  %eax, -8(%ebp)
        push %eax
        ZQ_CALL RuntimeRaiseException
        add  $4, %esp
        ZQ_RETURN
        TR_OBJ -8
        TR_END

        ZQ_LITERAL text_a, "temp"
        ZQ_LITERAL text_b, "orary"

        .data
        .globl catch_two_up_temp_left
catch_two_up_temp_left: .long -1
        .section .note.GNU-stack, "", @progbits
