/* Hand-written "compiled code" for the boundary tests. These routines call
   the runtime the way compiled code does (through entry stubs, with only
   4-byte stack alignment) and are called by the runtime through the call
   helpers. */
#include "base/abi/asm.h"

        .text

/* Stubs for the stand-in runtime routines, exactly as the generator makes them. */
#define TEST_STUB(n, desc) \
        .p2align 4; FUNC(n) mov $SYM(desc), %eax; jmp SYM(zq_common_thunk); END_FUNC(n)
TEST_STUB(stub_sum3, test_desc_sum3)
TEST_STUB(stub_half, test_desc_half)
TEST_STUB(stub_is_odd, test_desc_is_odd)
TEST_STUB(stub_check_align, test_desc_check_align)

/* uint32_t compiled_call_misaligned(uint32_t skew)
   Misaligns esp by skew bytes, puts sentinels in ebx, esi, edi, calls
   stub_sum3(1, 2, 3) and stub_check_align(), and returns a bit mask:
   bit 0 sum correct, bit 1 ebx kept, bit 2 esi kept, bit 3 edi kept,
   bit 4 ebp kept, bit 5 esp back where it was, bit 6 the body's stack was 16-aligned. */
FUNC(compiled_call_misaligned)
        push %ebp
        mov  %esp, %ebp
        push %ebx
        push %esi
        push %edi
        and  $-16, %esp
        sub  8(%ebp), %esp          /* now esp = 16k - skew */
        mov  $0x11111111, %ebx
        mov  $0x22222222, %esi
        mov  $0x33333333, %edi
        mov  %ebp, saved_ebp
        mov  %esp, saved_esp
        pushl $3
        pushl $2
        pushl $1
        call SYM(stub_sum3)
        add  $12, %esp
        xor  %edx, %edx
        cmp  $6, %eax
        jne  1f
        or   $1, %edx
1:      cmp  $0x11111111, %ebx
        jne  2f
        or   $2, %edx
2:      cmp  $0x22222222, %esi
        jne  3f
        or   $4, %edx
3:      cmp  $0x33333333, %edi
        jne  4f
        or   $8, %edx
4:      cmp  saved_ebp, %ebp
        jne  5f
        or   $16, %edx
5:      cmp  saved_esp, %esp
        jne  6f
        or   $32, %edx
6:      push %edx
        call SYM(stub_check_align)
        pop  %edx
        test %al, %al
        jz   7f
        or   $64, %edx
7:      mov  %edx, %eax
        lea  -12(%ebp), %esp
        pop  %edi
        pop  %esi
        pop  %ebx
        pop  %ebp
        ret
END_FUNC(compiled_call_misaligned)

/* uint32_t compiled_double_loop(uint32_t n)
   Calls stub_half(2.0 * i) n times, pops each result, sums them into a
   memory word as integers, and returns (sum << 8) | x87 TOP after the loop
   (TOP must be 0: every result was popped, none left behind). */
FUNC(compiled_double_loop)
        push %ebp
        mov  %esp, %ebp
        sub  $24, %esp              /* -8: double arg, -12: i, -16: sum, -20: tmp */
        movl $0, -12(%ebp)
        movl $0, -16(%ebp)
1:      mov  -12(%ebp), %eax
        cmp  8(%ebp), %eax
        jae  2f
        add  %eax, %eax
        mov  %eax, -20(%ebp)
        fildl -20(%ebp)
        fstpl -8(%ebp)
        pushl -4(%ebp)
        pushl -8(%ebp)
        call SYM(stub_half)         /* result on st(0) */
        add  $8, %esp
        fistpl -20(%ebp)
        mov  -20(%ebp), %eax
        add  %eax, -16(%ebp)
        incl -12(%ebp)
        jmp  1b
2:      fnstsw %ax
        shr  $11, %eax
        and  $7, %eax
        mov  -16(%ebp), %edx
        shl  $8, %edx
        or   %edx, %eax
        leave
        ret
END_FUNC(compiled_double_loop)

/* uint32_t compiled_bool_result(uint32_t v): 1 if stub_is_odd(v) set al, else 0;
   reads only al, as compiled code does. */
FUNC(compiled_bool_result)
        push %ebp
        mov  %esp, %ebp
        pushl 8(%ebp)
        call SYM(stub_is_odd)
        add  $4, %esp
        test %al, %al
        setne %al
        movzbl %al, %eax
        leave
        ret
END_FUNC(compiled_bool_result)

/* Handlers that the runtime calls. */

/* uint32_t compiled_clobber(uint32_t a, uint32_t b): returns a + b with
   ebx, esi and edi destroyed, as compiled code that caught an exception may. */
FUNC(compiled_clobber)
        push %ebp
        mov  %esp, %ebp
        mov  8(%ebp), %eax
        add  12(%ebp), %eax
        mov  $0xDEAD0001, %ebx
        mov  $0xDEAD0002, %esi
        mov  $0xDEAD0003, %edi
        leave
        ret
END_FUNC(compiled_clobber)

/* uint32_t compiled_return_word(uint32_t v): returns v unchanged (for Boolean reads). */
FUNC(compiled_return_word)
        mov  4(%esp), %eax
        ret
END_FUNC(compiled_return_word)

/* double compiled_scale(double x, uint32_t k): x * k on st(0). */
FUNC(compiled_scale)
        push %ebp
        mov  %esp, %ebp
        fldl 8(%ebp)
        fimull 16(%ebp)
        leave
        ret
END_FUNC(compiled_scale)

/* uint32_t compiled_root_probe(uint32_t a, uint32_t b): returns ebp at entry
   in the high half test (0 expected) combined with the x87 control word:
   eax = (ebp_at_entry != 0) << 31 | control word | a + b in bits 16..23. */
FUNC(compiled_root_probe)
        mov  %ebp, %ecx
        push %ebp
        mov  %esp, %ebp
        sub  $4, %esp
        fnstcw -4(%ebp)
        movzwl -4(%ebp), %eax
        mov  8(%ebp), %edx
        add  12(%ebp), %edx
        shl  $16, %edx
        or   %edx, %eax
        test %ecx, %ecx
        jz   1f
        or   $0x80000000, %eax
1:      leave
        ret
END_FUNC(compiled_root_probe)

/* uint32_t call_core_keeps_registers(void): puts sentinels in ebx, esi and
   edi, calls compiled_clobber(2, 3) through zq_call_core and returns 1 when
   the result is 5 and the sentinels survived. */
FUNC(call_core_keeps_registers)
        push %ebp
        mov  %esp, %ebp
        push %ebx
        push %esi
        push %edi
        sub  $12, %esp
        movl $2, -24(%ebp)
        movl $3, -20(%ebp)
        mov  $0x5EED0001, %ebx
        mov  $0x5EED0002, %esi
        mov  $0x5EED0003, %edi
        lea  -24(%ebp), %eax
        pushl $0
        push %eax
        pushl $2
        pushl $SYM(compiled_clobber)
        call SYM(zq_call_core)
        add  $16, %esp
        xor  %ecx, %ecx
        cmp  $5, %eax
        jne  1f
        cmp  $0x5EED0001, %ebx
        jne  1f
        cmp  $0x5EED0002, %esi
        jne  1f
        cmp  $0x5EED0003, %edi
        jne  1f
        mov  $1, %ecx
1:      mov  %ecx, %eax
        lea  -12(%ebp), %esp
        pop  %edi
        pop  %esi
        pop  %ebx
        pop  %ebp
        ret
END_FUNC(call_core_keeps_registers)

        .data
saved_ebp: .long 0
saved_esp: .long 0

        NOTE_GNU_STACK
