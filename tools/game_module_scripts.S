# Code of the script tour in side 0's character code file (tools/game_scripts.py): the per-type
# update of the helper object the tour creates (type 220, whose side-0 update address lies in
# side 0's code area), a0 = the object. On its first call in the run (the word at RESULTS still
# 0) it calls, once, the script routines that only code loaded at run time reaches, with the
# object: the end test, the flag tests (their results in the bytes RESULTS+4..+7 and the word
# RESULTS+8), the plain return, the four standalone attachments, the layer code, the frame
# selector, the restart from the numbers, the restart that runs the script, and the plain start
# of script HELPER_SCRIPT; then, for side 1, a hover started (its flags in RESULTS+144) and the
# slide state set to running and read back (word RESULTS+140) after its base speed SLIDE_BASE
# and deceleration SLIDE_DECELERATION are set, the release of the key RELEASED_KEY, the twelve
# effect spawn patterns, the step back from its current instruction (the length it gave in
# RESULTS+156), the object routines only such code reaches (results from RESULTS+160), and
# the layer and sound routines only such code reaches (results from RESULTS+204), and the scene
# routines only such code reaches (results from RESULTS+212). On every
# call it then runs side 1's slide and airborne steps (the highest slide speed in RESULTS+152,
# the airborne results as bits 1 << result in RESULTS+148), asks the side-condition evaluator every condition
# number for both sides and keeps the verdicts in the bytes RESULTS+12+64 x side+number.
# Last, it counts its calls in the word RESULTS+276, and at the end of call HOLD_CALLS it waits
# until the host clears the byte RESULTS+280 (1 in the file): the test reads the frozen match
# there, with every other object of the frame updated and the sides not yet.
# Assembled by game_scripts.py at the side's destination with the symbols:
#   BASE           side 0's code destination
#   HELPER         the helper type's side-0 update address
#   HELPER_LAYER   the layer code passed; HELPER_FRAME the frame selected
#   HELPER_SCRIPT  the script the plain start starts
#   RESULTS        where the results lie (in side 0's code area)
#   RELEASED_KEY   a resident key that nothing looks up during the match
#   SLIDE_BASE, SLIDE_DECELERATION  side 1's slide
#   BACKGROUND_R, _G, _B  the scene's background colour
#   HOLD_CALLS     the call at whose end the helper waits for the host

        .set noreorder
        .set noat


        .text
        .globl _start
_start:
        .org HELPER - BASE
        .equ CONDITIONS, 64
        .equ EVALUATE, 0x8002BD6C
        .equ SIDE1_RECORD, 0x8007CB88
        .equ SIDE1_OBJECT, 0x8008912C
        .equ SLIDE_STATE, 12 + 2 * CONDITIONS
        .equ HOVER_FLAGS, SLIDE_STATE + 4
        .equ AIRBORNE_RESULTS, SLIDE_STATE + 8
        .equ SLIDE_TOP, SLIDE_STATE + 12
        .equ STEP_BACK, SLIDE_STATE + 16
        .equ SCREEN_X, SLIDE_STATE + 20
        .equ RELEASED, SLIDE_STATE + 24
        .equ CALLS, SLIDE_STATE + 28
        .equ WEIGHTS, SLIDE_STATE + 64
        .equ ANCHOR_Y, SLIDE_STATE + 68
        .equ LAYERS, 0x80088C90
        .equ TABLE_POINTER, SLIDE_STATE + 72
        .equ CLUT_REF, SLIDE_STATE + 80
        .equ CLUT, SLIDE_STATE + 84
        .equ COPY, SLIDE_STATE + 116
        .equ ENTRY_COPY, SLIDE_STATE + 128
        .equ CALL_COUNT, SLIDE_STATE + 136
        .equ HOLD, SLIDE_STATE + 140
        .equ SIDE0_OBJECT, 0x80089030

helper:
        addiu   $sp, $sp, -48           # sp+16, sp+20: outgoing fifth and sixth arguments
        sw      $ra, 44($sp)
        sw      $s0, 40($sp)
        sw      $s1, 36($sp)
        sw      $s2, 32($sp)
        sw      $s3, 28($sp)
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

        # side 1's hover started with its facing (which ends any slide), then its slide set
        # running and read back; a resident key that nothing looks up during the match released
        li      $t0, SIDE1_OBJECT
        lhu     $a1, 8($t0)
        jal     0x8002C104
        li      $a0, 1
        sw      $v0, HOVER_FLAGS($s1)
        li      $t0, SIDE1_RECORD
        li      $t1, SLIDE_BASE
        sw      $t1, 0x104($t0)
        li      $t1, SLIDE_DECELERATION
        sw      $t1, 0x108($t0)
        li      $a0, SIDE1_RECORD
        jal     0x8002C560
        li      $a1, 1
        li      $a0, SIDE1_RECORD
        jal     0x8002C568
        nop
        sw      $v0, SLIDE_STATE($s1)
        jal     0x8002C774
        li      $a0, RELEASED_KEY

        # the twelve effect spawn patterns, side 0's object against side 1's at the helper's
        # position; the step back from the helper's current instruction
        la      $s2, patterns
4:      lw      $t0, 0($s2)
        nop
        beqz    $t0, 5f
        nop
        li      $a0, SIDE0_OBJECT
        li      $a1, SIDE1_OBJECT
        lw      $a2, 0x10($s0)
        jalr    $t0
        lw      $a3, 0x14($s0)
        b       4b
        addiu   $s2, $s2, 4
5:      lw      $a0, 0x34($s0)
        jal     0x8002D438
        nop
        lw      $t0, 0x34($s0)
        nop
        subu    $v0, $t0, $v0
        sw      $v0, STEP_BACK($s1)

        # the object routines only such code reaches: the arithmetic and pool accessors (each
        # row of `pure`: routine, a0, a1, v0 on entry; results from CALLS), the view's edge and
        # screen-x queries and focus point, the helper moved to the live list's tail, the release
        # check and its eighteen wrappers on the helper (not ended: nothing released), the empty
        # routine; and the effect-state check switched on for the helper
        la      $s2, pure
        addiu   $s3, $s1, CALLS
6:      lw      $t0, 0($s2)
        nop
        beqz    $t0, 7f
        nop
        lw      $a0, 4($s2)
        lw      $a1, 8($s2)
        jalr    $t0
        lw      $v0, 12($s2)
        sw      $v0, 0($s3)
        addiu   $s3, $s3, 4
        b       6b
        addiu   $s2, $s2, 16
7:      lw      $a0, 0x10($s0)
        jal     0x8002648C
        nop
        sw      $v0, SCREEN_X($s1)
        lw      $a0, 0x10($s0)
        jal     0x80025C48
        lw      $a1, 0x14($s0)
        lbu     $a0, 0x58($s0)
        jal     0x80026730
        nop
        lbu     $a0, 0x58($s0)
        jal     0x800267A0
        nop
        lbu     $a0, 0x58($s0)
        jal     0x8002674C
        nop
        jal     0x80056E50
        move    $a0, $s0
        sw      $v0, RELEASED($s1)
        li      $s2, 0x800584BC
8:      jalr    $s2
        move    $a0, $s0
        lw      $t0, RELEASED($s1)
        addiu   $s2, $s2, 0x20
        or      $t0, $t0, $v0
        sw      $t0, RELEASED($s1)
        li      $t0, 0x800584BC + 18 * 0x20
        bne     $s2, $t0, 8b
        nop
        jal     0x800584B4
        nop
        li      $t0, 1
        sb      $t0, 0xF9($s0)

        # the layer and sound routines only such code reaches: a side colour row copied onto
        # itself (whole and from its start), the helper's sound slots cleared, the two empty
        # sound routines, the stereo weights of screen x 100 (halves at RESULTS+204), the anchor
        # y of layer 0 (RESULTS+208), the layer pass, the background colour set to the scene's,
        # a tone keyed off and on again in two ways
        move    $a0, $zero
        jal     0x800223B8
        move    $a1, $zero
        move    $a0, $zero
        move    $a1, $zero
        jal     0x800223BC
        move    $a2, $zero
        jal     0x80022BBC
        move    $a0, $s0
        jal     0x80022A3C
        nop
        jal     0x80022A44
        nop
        li      $a0, 100
        addiu   $a1, $s1, WEIGHTS
        jal     0x80022818
        addiu   $a2, $s1, WEIGHTS + 2
        li      $t0, LAYERS
        lw      $a0, 0($t0)
        jal     0x8002341C
        nop
        sw      $v0, ANCHOR_Y($s1)
        jal     0x800237EC
        nop
        li      $a0, BACKGROUND_R
        li      $a1, BACKGROUND_G
        jal     0x80022DB8
        li      $a2, BACKGROUND_B
        li      $t0, 0x3FFF
        sw      $t0, 16($sp)
        sw      $t0, 20($sp)
        move    $a0, $zero
        move    $a1, $zero
        move    $a2, $zero
        jal     0x8002272C
        li      $a3, 60
        move    $a0, $zero
        li      $a1, 60 << 8
        li      $a2, 0x3FFF
        jal     0x800226CC
        li      $a3, 64

        # the scene routines only such code reaches: the load pointers read (the table pointer
        # advanced by 0 and read, in RESULTS+212 and +216), the saved pointer, the auxiliary
        # word read and written back; group 2's CLUT cursor reset; bit 15 cleared in the
        # 16-entry CLUT at RESULTS+224 (planted as 0xFFFF each); side 0's CLUT brightened and
        # faded by a step of 0
        jal     0x8001F750
        move    $a0, $zero
        sw      $v0, TABLE_POINTER($s1)
        jal     0x8001F774
        nop
        sw      $v0, TABLE_POINTER + 4($s1)
        jal     0x8001F884
        nop
        jal     0x8001F89C
        nop
        jal     0x8001F890
        move    $a0, $v0
        jal     0x80021834
        nop
        jal     0x80021AB8
        addiu   $a0, $s1, CLUT
        li      $t0, SIDE0_OBJECT
        lhu     $t1, 0x0C($t0)
        nop
        sh      $t1, CLUT_REF($s1)
        sh      $zero, CLUT_REF + 2($s1)
        addiu   $a0, $s1, CLUT_REF
        jal     0x80021B94
        move    $a1, $zero
        addiu   $a0, $s1, CLUT_REF
        move    $a1, $zero
        jal     0x80021D68
        addiu   $a2, $s1, CLUT
        # 8 bytes copied from an odd address (the patterns' table + 1) to RESULTS+257, the
        # first entry of the display buffer's row copied, a quad packet taken from the pool
        addiu   $a0, $s1, COPY + 1
        la      $a1, patterns + 1
        jal     0x80020508
        nop
        move    $a0, $zero
        jal     0x800204D0
        addiu   $a1, $s1, ENTRY_COPY
        jal     0x8001F484
        nop

conditions:
        # side 1's slide and airborne steps; the results of the latter as bits (1 << result)
        jal     0x8002BE78
        li      $a0, 1
        li      $t0, SIDE1_RECORD
        lw      $t1, 0x100($t0)
        lw      $t2, SLIDE_TOP($s1)
        nop
        slt     $t3, $t2, $t1
        beqz    $t3, 3f
        nop
        sw      $t1, SLIDE_TOP($s1)
3:      jal     0x8002C1B4
        li      $a0, 1
        li      $t0, 1
        sllv    $t0, $t0, $v0
        lw      $t1, AIRBORNE_RESULTS($s1)
        nop
        or      $t1, $t1, $t0
        sw      $t1, AIRBORNE_RESULTS($s1)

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

        lw      $t0, CALL_COUNT($s1)
        nop
        addiu   $t0, $t0, 1
        sw      $t0, CALL_COUNT($s1)
        li      $t1, HOLD_CALLS
        bne     $t0, $t1, 9f
        nop
8:      lbu     $t0, HOLD($s1)
        nop
        bnez    $t0, 8b
        nop
9:
        lw      $s3, 28($sp)
        lw      $s2, 32($sp)
        lw      $s1, 36($sp)
        lw      $s0, 40($sp)
        lw      $ra, 44($sp)
        jr      $ra
        addiu   $sp, $sp, 48
patterns:
        .word   0x8002F0E8, 0x8002F1B8, 0x8002F288, 0x8002F350, 0x8002F4B0, 0x8002F610
        .word   0x8002F7B4, 0x8002F914, 0x8002FA74, 0x8002FC18, 0x8002FD78, 0x8002FED8, 0
pure:
        .word   0x800259A8, -16, 0, 0
        .word   0x80025A18, -0x180, 0x200, 0
        .word   0x80025A58, 1, 0, 0
        .word   0x80025A60, 0x8000, 0, 0
        .word   0x80025A70, 1, 0, 0
        .word   0x80025A74, 0, 0, 0x1234
        .word   0x800266F0, 0, 0, 0
        .word   0x800266FC, 0, 0, 0
        .word   0x80025C1C, 1, 0, 0
        .word   0
end_byte:
        .byte   0xFF
        .org RESULTS - BASE
        .word   0, 0, 0
        .space  2 * CONDITIONS
        .word   0, 0, 0, 0, 0, 0, 0
        .word   0, 0, 0, 0, 0, 0, 0, 0, 0
        .word   0, 0
        .word   0, 0, 0
        .fill   16, 2, 0xFFFF
        .word   0, 0, 0, 0, 0
        .word   0, 1
