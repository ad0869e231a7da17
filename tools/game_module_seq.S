# Three small entries of the synthetic run-time module for the input and layer tour
# (tools/game_seq_tour.py), assembled at the address the tour gives them:
#   PEEK + 0x00   v0 := the word at a0 (lets a tour row record a word at that moment)
#   PEEK + 0x10   the gauge step and draw: v0 and v1 hold gauge value 0 and trail value 0
#   PEEK + 0x30   the countdown draw of the number a0: v0 = v1 = a0, HI = high word of a0 * 0x66666667

        .set noreorder
        .set noat

        .equ GAUGE_VALUE_0, 0x8007BE60
        .equ TRAIL_VALUE_0, 0x8007BE68
        .equ GAUGE_DRAW, 0x80027FA8
        .equ COUNTDOWN_DRAW, 0x80028600

        .text
        .globl _start
_start:
        lw      $v0, 0($a0)
        jr      $ra
        nop
        nop

        .org 0x10
        lui     $t0, %hi(GAUGE_VALUE_0)
        lw      $v0, %lo(GAUGE_VALUE_0)($t0)
        lui     $t1, %hi(TRAIL_VALUE_0)
        lw      $v1, %lo(TRAIL_VALUE_0)($t1)
        j       GAUGE_DRAW
        nop

        .org 0x30
        lui     $t0, 0x6666
        ori     $t0, $t0, 0x6667
        mult    $a0, $t0
        move    $v0, $a0
        j       COUNTDOWN_DRAW
        move    $v1, $a0
