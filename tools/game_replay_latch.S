# The demonstrations' replay latch (make_game_disc.py --replay-latch): the sound library's tick
# handler word names this routine, which goes on to the library's handler. The replay's stop word
# holds the live pad word while a replay runs (the end mark at the recording's end) and keeps
# the value that ended it until the next replay's first pad read; the demonstration set-up counts
# the demonstration and clears the replay frame together. Each tick keeps, for demonstration d in
# the entry at LATCH + 16 * (d mod 4): d, the first stop word not 0 seen at a replay frame not 0
# (at frame 0 the word may still be the last demonstration's), that frame, and the highest replay
# frame seen. An entry found holding another demonstration is cleared first.

        .set noreorder
        .set noat

        .equ COUNTER, 0x8007B9D4        # byte: demonstrations started
        .equ STOP, 0x8007BD84           # the replay's stop word
        .equ FRAME, 0x8007BDB8          # the replay frame
        .equ LATCH, 0x801FFF80          # four entries, above the stack's top
        .equ TICK_HANDLER, 0x8005B35C   # the sound library's own

        .text
        .globl _start
_start:
        lui     $t0, %hi(COUNTER)
        lbu     $t1, %lo(COUNTER)($t0)
        lui     $t2, %hi(STOP)
        lw      $t3, %lo(STOP)($t2)
        lui     $t2, %hi(FRAME)
        lw      $t4, %lo(FRAME)($t2)
        andi    $t0, $t1, 3
        sll     $t0, $t0, 4
        lui     $t2, %hi(LATCH)
        addiu   $t2, $t2, %lo(LATCH)
        addu    $t0, $t0, $t2
        lw      $t2, 0($t0)
        nop
        beq     $t2, $t1, 1f
        nop
        sw      $t1, 0($t0)
        sw      $zero, 4($t0)
        sw      $zero, 8($t0)
        sw      $zero, 12($t0)
1:      beqz    $t4, 3f
        nop
        lw      $t2, 4($t0)
        nop
        bnez    $t2, 2f
        nop
        beqz    $t3, 2f
        nop
        sw      $t3, 4($t0)
        sw      $t4, 8($t0)
2:      lw      $t2, 12($t0)
        nop
        sltu    $t2, $t2, $t4
        beqz    $t2, 3f
        nop
        sw      $t4, 12($t0)
3:      j       TICK_HANDLER
        nop
