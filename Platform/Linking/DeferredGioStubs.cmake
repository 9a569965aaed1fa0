# Writes OUTPUT, a C++ unit of one top-level assembly block: an entry point for each function
# named in LIST (one name a line), hidden from other libraries, that jumps through its slot; a
# slot holds at first a small step that calls vorlane_deferred_gio_bind with the function's index
# (Platform/Linking/DeferredGio.cpp) and then jumps to the address it returns. That step keeps
# every register a call passes arguments in (the integer ones, the count of vector arguments in
# al, and xmm0-xmm7), so a function of any signature, variadic or not, gets its arguments as
# its caller passed them. x86-64 only, as the program is.
file(STRINGS "${LIST}" names REGEX "^[A-Za-z_][A-Za-z0-9_]*$")
set(stubs "")
set(steps "")
set(slots "")
set(pointers "")
set(texts "")
set(index 0)
foreach(name IN LISTS names)
  math(EXPR offset "${index} * 8")
  string(APPEND stubs
    "    .globl ${name}\n    .hidden ${name}\n    .type ${name}, @function\n${name}:\n"
    "    jmp *vorlane_deferred_gio_slots+${offset}(%rip)\n    .size ${name}, .-${name}\n")
  string(APPEND steps ".Lbind_${index}:\n    movl $${index}, %r11d\n    jmp .Lbind_common\n")
  string(APPEND slots "    .quad .Lbind_${index}\n")
  string(APPEND pointers "    .quad .Lname_${index}\n")
  string(APPEND texts ".Lname_${index}:\n    .asciz \"${name}\"\n")
  math(EXPR index "${index} + 1")
endforeach()
set(common [=[
.Lbind_common:
    pushq %rbp
    movq %rsp, %rbp
    pushq %rdi
    pushq %rsi
    pushq %rdx
    pushq %rcx
    pushq %r8
    pushq %r9
    pushq %rax
    pushq %r11
    subq $128, %rsp
    movdqu %xmm0, 0(%rsp)
    movdqu %xmm1, 16(%rsp)
    movdqu %xmm2, 32(%rsp)
    movdqu %xmm3, 48(%rsp)
    movdqu %xmm4, 64(%rsp)
    movdqu %xmm5, 80(%rsp)
    movdqu %xmm6, 96(%rsp)
    movdqu %xmm7, 112(%rsp)
    movl %r11d, %edi
    call vorlane_deferred_gio_bind@PLT
    movq %rax, %r10
    movdqu 0(%rsp), %xmm0
    movdqu 16(%rsp), %xmm1
    movdqu 32(%rsp), %xmm2
    movdqu 48(%rsp), %xmm3
    movdqu 64(%rsp), %xmm4
    movdqu 80(%rsp), %xmm5
    movdqu 96(%rsp), %xmm6
    movdqu 112(%rsp), %xmm7
    addq $128, %rsp
    popq %r11
    popq %rax
    popq %r9
    popq %r8
    popq %rcx
    popq %rdx
    popq %rsi
    popq %rdi
    popq %rbp
    jmp *%r10
]=])
file(WRITE "${OUTPUT}"
  "// Written by Platform/Linking/DeferredGioStubs.cmake from DeferredGioFunctions.txt.\n"
  "asm(R\"(\n"
  "    .text\n    .p2align 4\n${stubs}${steps}${common}"
  "    .section .data.rel.local,\"aw\"\n    .p2align 3\n"
  "    .globl vorlane_deferred_gio_slots\n    .hidden vorlane_deferred_gio_slots\n"
  "vorlane_deferred_gio_slots:\n${slots}"
  "    .section .data.rel.ro.local,\"aw\"\n    .p2align 3\n"
  "    .globl vorlane_deferred_gio_names\n    .hidden vorlane_deferred_gio_names\n"
  "vorlane_deferred_gio_names:\n${pointers}"
  "    .section .rodata.str1.1,\"aMS\",@progbits,1\n${texts}"
  "    .text\n"
  ")\");\n")
