# The demonstrations' replay latch (make_game_disc.py --replay-latch): the sound library's tick
# handler word names this routine, which goes on to the library's handler. The replay's stop word
# holds the live pad word while a replay runs (the end mark at the recording's end) and keeps
# the value that ended it until the next replay's first pad read. The demonstration set-up's
# counter goes 1 to 5 and round again (0 for a moment while the set-up after the fifth loads its
# recording), and the set-up clears the replay frame before it sets the counter, so the latch
# counts the demonstrations itself: one more whenever the counter shows a value not 0 other than
# the last one it saw.
#
# VIEW holds what the last tick saw: +0 the ticks so far, +4 the demonstrations counted (1 for the
# first), +8 the counter value they were last counted at, +12 the stop word, +16 the replay
# frame, +20 the game mode. The eight entries below it (VIEW - 128 + 16 * (d mod 8)) keep, for
# demonstration d: d, the first stop word not 0 seen at a replay frame not 0 (at frame 0 the word
# may still be the last demonstration's), that frame, and the highest replay frame seen. An entry
# found holding another demonstration is cleared first; that tick is the demonstration's first,
# which finds replay frame 0.

        .set noreorder
        .set noat

        .equ COUNTER, 0x8007B9D4        # byte: the demonstration set-up's counter
        .equ STOP, 0x8007BD84           # the replay's stop word
        .equ FRAME, 0x8007BDB8          # the replay frame
        .equ MODE, 0x8009629C           # byte: the game mode (5 in a replay)
        .equ VIEW, 0x801FFFC0           # above the stack's top; the entries from 0x801FFF40
        .equ TICK_HANDLER, 0x8005B35C   # the sound library's own

        # COUNTER, STOP and FRAME are read through one upper half.
        .if ((STOP + 0x8000) >> 16) - ((COUNTER + 0x8000) >> 16)
        .error "COUNTER and STOP need one upper half"
        .endif
        .if ((FRAME + 0x8000) >> 16) - ((COUNTER + 0x8000) >> 16)
        .error "COUNTER and FRAME need one upper half"
        .endif

        .text
        .globl _start
_start:
        lui     $t0, %hi(VIEW)
        addiu   $t0, $t0, %lo(VIEW)
        lw      $t1, 0($t0)
        lw      $t2, 4($t0)             # demonstrations counted
        lw      $t3, 8($t0)             # the counter value they were last counted at
        addiu   $t1, $t1, 1
        sw      $t1, 0($t0)
        lui     $t8, %hi(COUNTER)
        lbu     $t4, %lo(COUNTER)($t8)
        lw      $t5, %lo(STOP)($t8)
        lw      $t6, %lo(FRAME)($t8)
        lui     $t7, %hi(MODE)
        lbu     $t7, %lo(MODE)($t7)
        sw      $t5, 12($t0)
        sw      $t6, 16($t0)
        sw      $t7, 20($t0)
        beqz    $t4, 1f
        nop
        beq     $t4, $t3, 1f
        nop
        addiu   $t2, $t2, 1             # a new demonstration
        sw      $t2, 4($t0)
        sw      $t4, 8($t0)
1:      andi    $t1, $t2, 7
        sll     $t1, $t1, 4
        addu    $t1, $t1, $t0           # the entry, 128 on
        lw      $t3, -128($t1)
        lw      $t7, -124($t1)
        lw      $t8, -116($t1)
        beq     $t3, $t2, 2f
        nop
        sw      $t2, -128($t1)
        sw      $zero, -124($t1)
        sw      $zero, -120($t1)
        sw      $zero, -116($t1)
2:      beqz    $t6, 3f
        nop
        bnez    $t7, 4f
        sltu    $t8, $t8, $t6           # whether the frame is the highest yet
        beqz    $t5, 4f
        nop
        sw      $t5, -124($t1)
        sw      $t6, -120($t1)
4:      beqz    $t8, 3f
        nop
        sw      $t6, -116($t1)
3:      j       TICK_HANDLER
        nop
