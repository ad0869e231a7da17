# The practice match's latch (make_game_disc.py --practice-latch): the sound library's tick
# handler word names this routine, which goes on to the library's handler. The in-play loop
# counts the replay frame once a frame (past 2700 it goes between 2699 and 2700, and it stands
# while the option menu or the pause screen runs); the loop's entry clears it. Each tick keeps:
#   PLAYED      the ticks that found the replay frame changed since the tick before
#   LAST        the replay frame that tick found
#   PASS        the run-time module's pass count the latch last saw
#   PASS_FRAME  the replay frame the first tick of that pass found
#   RESTARTED   the last pass in which a tick found the replay frame below PASS_FRAME: its match's
#               loop has begun
#   EMPTIED     1 from the first tick that found side 1's gauge word at 0 in the fighting phase
#   EMPTIED_LIFE side 1's life at that tick

        .set noreorder
        .set noat

        .equ FRAME, 0x8007BDB8          # the replay frame
        .equ PASSES, 0x801FFFF0         # the run-time module's pass count (tools/game_module.S)
        .equ GAUGE, 0x8007BD8C          # side 1's gauge half of game mode 3
        .equ FIGHTING, 0x80091FD9       # match byte: 1 in the fighting phase
        .equ LIFE1, 0x8007CB88          # side 1's SideRecord: +0 life
        .equ LATCH, 0x801FFF80          # above the stack's top
        .equ PLAYED, 0
        .equ LAST, 4
        .equ PASS, 8
        .equ PASS_FRAME, 12
        .equ RESTARTED, 16
        .equ EMPTIED, 20
        .equ EMPTIED_LIFE, 24
        .equ TICK_HANDLER, 0x8005B35C   # the sound library's own

        .text
        .globl _start
_start:
        lui     $t0, %hi(LATCH)
        addiu   $t0, $t0, %lo(LATCH)
        lui     $t1, %hi(FRAME)
        lw      $t1, %lo(FRAME)($t1)
        lw      $t2, LAST($t0)
        nop
        beq     $t1, $t2, 1f
        sw      $t1, LAST($t0)
        lw      $t2, PLAYED($t0)
        nop
        addiu   $t2, $t2, 1
        sw      $t2, PLAYED($t0)
1:      lui     $t3, %hi(PASSES)
        lw      $t3, %lo(PASSES)($t3)
        lw      $t2, PASS($t0)
        nop
        beq     $t3, $t2, 2f
        nop
        sw      $t3, PASS($t0)
        b       3f
        sw      $t1, PASS_FRAME($t0)
2:      lw      $t2, PASS_FRAME($t0)
        nop
        sltu    $t2, $t1, $t2
        beqz    $t2, 3f
        nop
        sw      $t3, RESTARTED($t0)
3:      lw      $t2, EMPTIED($t0)
        lui     $t3, %hi(GAUGE)
        bnez    $t2, 4f
        lhu     $t4, %lo(GAUGE)($t3)
        lui     $t3, %hi(FIGHTING)
        lbu     $t3, %lo(FIGHTING)($t3)
        bnez    $t4, 4f
        addiu   $t2, $zero, 1
        bne     $t3, $t2, 4f
        lui     $t3, %hi(LIFE1)
        lhu     $t3, %lo(LIFE1)($t3)
        sw      $t2, EMPTIED($t0)
        sw      $t3, EMPTIED_LIFE($t0)
4:      j       TICK_HANDLER
        nop
