/* Routines of the values program that call an entry which raises and catch
   the exception, in the shape the compiler lays down. Class indexes are
   those of the program's class table (values_program.c): 3
   OutOfBoundsException, 4 typeMismatchException. Each gives the caught
   exception (its reference) to its caller in eax, or 0 when nothing was
   raised; the result of the call itself is dropped. */
#include "zq_asm.inc"


/* name(a, b): entry(a, b) with a handler for class cls. */
.macro CATCHER name, entry, cls
        .globl \name
\name:
        ZQ_ENTER 1
        ZQ_SAVE_C_REGS
        pushl 12(%ebp)
        pushl 8(%ebp)
        ZQ_CALL \entry
        add  $8, %esp
        xor  %eax, %eax
        jmp  1f
2:      lea  -16(%ebp), %esp
        mov  -4(%ebp), %eax
        movl $0, -4(%ebp)
1:      ZQ_RESTORE_C_REGS
        ZQ_RETURN
        TR_CATCH \cls, 2b
        TR_END
.endm

        .text
        CATCHER catch_int_read, RuntimeDirectReadIntArray, 3
        CATCHER catch_collection_item, collectionIdxItem, 3
        CATCHER catch_memory_long, memoryGetLong, 3
        CATCHER catch_variant_to_int, variantToInt, 4

        .section .note.GNU-stack, "", @progbits
