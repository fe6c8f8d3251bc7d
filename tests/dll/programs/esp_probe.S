/* int esp_change(void* routine, int words, const int* args)
   Pushes args[words-1] .. args[0], calls routine, and returns how far the
   stack pointer then stands from where it stood before the pushes: 0 when
   the routine removed its arguments (stdcall), -4 * words when it left them
   to the caller (cdecl). */
        .text
        .globl esp_change
esp_change:
        push %ebp
        mov  %esp, %ebp
        push %ebx
        push %esi
        mov  12(%ebp), %ecx
        mov  16(%ebp), %edx
        mov  %esp, %esi
1:      test %ecx, %ecx
        jz   2f
        dec  %ecx
        push (%edx,%ecx,4)
        jmp  1b
2:      call *8(%ebp)
        mov  %esp, %eax
        sub  %esi, %eax
        mov  %esi, %esp
        pop  %esi
        pop  %ebx
        leave
        ret
        .section .note.GNU-stack, "", @progbits
