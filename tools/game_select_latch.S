# The side-selection screen's latch (make_game_disc.py --select-latch): the sound library's tick
# handler word names this routine, which goes on to the library's handler. The match start
# set-up writes the chosen scene to the record's byte +0x8A (0xFF from the start values) while
# it loads the match, with what the screen left still in place; the play set-up rewrites the
# input records some 90 frames later and the byte stays set into the match. The first tick that
# finds the byte at SCENE copies, one to a word:
#   +4  the fade level half        +8  the CD-audio mix word
#   +12 side 0's SideRecord +0x2BE +16 side 1's SideRecord +0x2BE
#   +20 the record's +0x18         +24 port 1's input record +0x120 half
#   +28 port 2's input record +0x120 half
# and sets DONE; later ticks only go on.

        .set noreorder
        .set noat

        .equ RECORD, 0x80096298         # GameStateRecord
        .equ FADE, 0x8007C024           # the screen's fade level
        .equ CD_MIX, 0x8007BCA0         # CD-audio left and right volume, faded-out flag
        .equ SIDE0, 0x8007C8B8          # the SideRecords
        .equ SIDE1, 0x8007CB88
        .equ INPUT0, 0x80088DE0         # the input records
        .equ INPUT1, 0x80088F08
        .equ LATCH, 0x801FFF80          # above the stack's top
        .equ DONE, 0                  # 1 once copied
        .equ TICK_HANDLER, 0x8005B35C   # the sound library's own

        .text
        .globl _start
_start:
        lui     $t0, %hi(LATCH)
        addiu   $t0, $t0, %lo(LATCH)
        lw      $t1, DONE($t0)
        lui     $t2, %hi(RECORD)
        bnez    $t1, 1f
        lbu     $t3, %lo(RECORD + 0x8A)($t2)
        addiu   $t1, $zero, SCENE
        bne     $t3, $t1, 1f
        nop
        lbu     $t3, %lo(RECORD + 0x18)($t2)
        lui     $t2, %hi(FADE)
        lhu     $t4, %lo(FADE)($t2)
        sw      $t3, 20($t0)
        sw      $t4, 4($t0)
        lui     $t2, %hi(CD_MIX)
        lw      $t4, %lo(CD_MIX)($t2)
        lui     $t2, %hi(SIDE0 + 0x2BE)
        sw      $t4, 8($t0)
        lbu     $t4, %lo(SIDE0 + 0x2BE)($t2)
        lui     $t2, %hi(SIDE1 + 0x2BE)
        sw      $t4, 12($t0)
        lbu     $t4, %lo(SIDE1 + 0x2BE)($t2)
        lui     $t2, %hi(INPUT0 + 0x120)
        sw      $t4, 16($t0)
        lhu     $t4, %lo(INPUT0 + 0x120)($t2)
        lui     $t2, %hi(INPUT1 + 0x120)
        sw      $t4, 24($t0)
        lhu     $t4, %lo(INPUT1 + 0x120)($t2)
        addiu   $t1, $zero, 1
        sw      $t4, 28($t0)
        sw      $t1, DONE($t0)
1:      j       TICK_HANDLER
        nop
