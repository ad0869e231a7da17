# Code of the script tour in side 0's character code file (tools/game_scripts.py): the per-type
# update of the helper object the tour creates (type 220, whose side-0 update address lies in
# side 0's code area), a0 = the object. On its first call in the run (the word at RESULTS still
# 0) it calls, once, the script routines that only code loaded at run time reaches, with the
# object: the end test, the flag tests (their results in the bytes RESULTS+4..+7 and the word
# RESULTS+8), the plain return, the four standalone attachments, the layer code, the frame
# selector, the restart from the numbers, the restart that runs the script, and the plain start
# of script HELPER_SCRIPT. On every call it then asks the side-condition evaluator every
# condition number for both sides and keeps the verdicts in the bytes RESULTS+12+64 x side+number.
# Assembled by game_scripts.py at the side's destination with the symbols:
#   BASE           side 0's code destination
#   HELPER         the helper type's side-0 update address
#   HELPER_LAYER   the layer code passed; HELPER_FRAME the frame selected
#   HELPER_SCRIPT  the script the plain start starts
#   RESULTS        where the three result words lie (in side 0's code area)

        .set noreorder
        .set noat


        .text
        .globl _start
_start:
        .org HELPER - BASE
        .equ CONDITIONS, 64
        .equ EVALUATE, 0x8002BD6C

helper:
        addiu   $sp, $sp, -40
        sw      $ra, 36($sp)
        sw      $s0, 32($sp)
        sw      $s1, 28($sp)
        sw      $s2, 24($sp)
        sw      $s3, 20($sp)
        move    $s0, $a0
        la      $s1, RESULTS
        lw      $t0, 0($s1)
        nop
        bnez    $t0, conditions
        li      $t0, 1
        sw      $t0, 0($s1)

        la      $a0, end_byte
        jal     0x8002CBB4
        nop
        sb      $v0, 4($s1)
        jal     0x8002E2A8
        li      $a0, 0x2000
        sb      $v0, 5($s1)
        move    $v0, $zero
        jal     0x8002E2B0
        li      $a0, 0x1000
        sb      $v0, 6($s1)
        jal     0x8002E2B4
        li      $a0, 0x0FFF
        sb      $v0, 7($s1)
        jal     0x8002E2D8
        li      $a0, 0xFFFF
        sw      $v0, 8($s1)
        jal     0x8002E460
        nop

        jal     0x8002CBC8
        move    $a0, $s0
        jal     0x8002CCC0
        move    $a0, $s0
        jal     0x8002CDAC
        move    $a0, $s0
        jal     0x8002CE90
        move    $a0, $s0
        li      $a0, HELPER_LAYER
        jal     0x8002D8A0
        move    $a1, $s0
        move    $a0, $s0
        jal     0x8002EC0C
        li      $a1, HELPER_FRAME

        jal     0x8002D7DC
        move    $a0, $s0
        jal     0x8002E798
        move    $a0, $s0
        move    $a0, $s0
        jal     0x8002EC40
        li      $a1, HELPER_SCRIPT

conditions:
        move    $s2, $zero
1:      move    $s3, $zero
2:      move    $a0, $s2
        jal     EVALUATE
        move    $a1, $s3
        sll     $t0, $s2, 6
        addu    $t0, $t0, $s3
        addu    $t0, $t0, $s1
        sb      $v0, 12($t0)
        addiu   $s3, $s3, 1
        slti    $t0, $s3, CONDITIONS
        bnez    $t0, 2b
        nop
        addiu   $s2, $s2, 1
        slti    $t0, $s2, 2
        bnez    $t0, 1b
        nop

        lw      $s3, 20($sp)
        lw      $s2, 24($sp)
        lw      $s1, 28($sp)
        lw      $s0, 32($sp)
        lw      $ra, 36($sp)
        jr      $ra
        addiu   $sp, $sp, 40
end_byte:
        .byte   0xFF
        .org RESULTS - BASE
        .word   0, 0, 0
        .space  2 * CONDITIONS
