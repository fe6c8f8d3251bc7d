/* The four hot entries, straight from compiled code without the common
   thunk: locking and unlocking strings and objects happens around almost
   every expression, so each is a test for null and one atomic increment or
   decrement. Only an unlock that brings a count to 0 enters the runtime, by
   a tail jump into the common thunk with the caller's own argument and
   return address, to free the record or destroy the object.

   Records and objects both keep their reference count in the first word. */
#include "base/abi/asm.h"

        .text

        .p2align 4
FUNC(zq_fast_lock_counted)
        mov  4(%esp), %eax
        test %eax, %eax
        jz   1f
        lock incl (%eax)
1:      ret
END_FUNC(zq_fast_lock_counted)

/* An unlock: the count's last holder hands the record or object to `desc`. */
.macro FAST_UNLOCK name, desc
        .p2align 4
FUNC(\name)
        mov  4(%esp), %eax
        test %eax, %eax
        jz   1f
        lock decl (%eax)
        jz   2f
1:      ret
2:      mov  $SYM(\desc), %eax
        jmp  SYM(zq_common_thunk)
END_FUNC(\name)
.endm

        FAST_UNLOCK zq_fast_RuntimeUnlockString, zq_string_free_desc
        FAST_UNLOCK zq_fast_RuntimeUnlockObject, zq_object_destroy_desc

/* Each hot row has its own name, for the table and for debuggers. */
        .globl SYM(zq_fast_RuntimeLockString), SYM(zq_fast_RuntimeLockObject)
        .globl SYM(zq_fast_VELTLockString), SYM(zq_fast_VELTUnlockString)
        .set SYM(zq_fast_RuntimeLockString), SYM(zq_fast_lock_counted)
        .set SYM(zq_fast_RuntimeLockObject), SYM(zq_fast_lock_counted)
        .set SYM(zq_fast_VELTLockString), SYM(zq_fast_lock_counted)
        .set SYM(zq_fast_VELTUnlockString), SYM(zq_fast_RuntimeUnlockString)

        NOTE_GNU_STACK
