# The match tour's runner (make_game_disc.py --tour match, tools/game_match_tour.py): part of side
# 0's character code, assembled at its place in that file (TOUR_BASE) and entered from the
# character's update with bal. Once the round is decided (match byte 0x80091FD3 = 1) it runs
# the table of calls at TOUR_TABLE once: a row is sixteen words, the routine (0 ends the table),
# a0-a3, the ten stack words from sp+0x10 on, and a link k (when not 0, a0 is the v0 of row
# k - 1). Each row's v0 and v1 go to TOUR_RESULTS; TOUR_AT holds the row about to be called,
# TOUR_DONE the number of rows once all have run. The small entries after the runner let
# rows read a word, write a word, half or byte, and set or clear bits of a half of the match's
# records. On the frames after the tour, the first that finds the freeze ended (its frames left
# at or below 0) with side 0's outcome set sets TOUR_HELD to 1 and waits while the hold word
# TOUR_HOLD (the end row's second word) is not 0.

        .set noreorder
        .set noat

        .equ ROUND_DECIDED, 0x80091FD3
        .equ FREEZE_LEFT, 0x8007BB5C        # signed half: the freeze's frames left
        .equ FREEZE_OUTCOME, 0x8007BEDE     # byte: side 0's outcome, set in the freeze's last frame

# The hold's pairs of addresses each share one upper half.
.if (FREEZE_LEFT + 0x8000) >> 16 != (FREEZE_OUTCOME + 0x8000) >> 16
        .error "the freeze's words need two upper halves"
.endif
.if (TOUR_HELD + 0x8000) >> 16 != (TOUR_HOLD + 0x8000) >> 16
        .error "the hold's words need two upper halves"
.endif

        .text
        .globl _start
_start:
        lui     $t0, %hi(TOUR_DONE)
        lw      $t1, %lo(TOUR_DONE)($t0)
        lui     $t0, %hi(ROUND_DECIDED)
        bnez    $t1, 6f
        lbu     $t0, %lo(ROUND_DECIDED)($t0)
        li      $t1, 1
        bne     $t0, $t1, 3f
        nop
        addiu   $sp, $sp, -80
        sw      $s0, 60($sp)
        sw      $s1, 64($sp)
        sw      $s2, 68($sp)
        sw      $ra, 72($sp)
        li      $s0, TOUR_TABLE
        li      $s1, TOUR_RESULTS
        move    $s2, $zero
1:      lw      $t9, 0($s0)
        lui     $t0, %hi(TOUR_AT)
        beqz    $t9, 2f
        sw      $s2, %lo(TOUR_AT)($t0)
        addiu   $t0, $s0, 20
        addiu   $t1, $sp, 16
        addiu   $t2, $s0, 60
5:      lw      $t3, 0($t0)
        addiu   $t0, $t0, 4
        sw      $t3, 0($t1)
        bne     $t0, $t2, 5b
        addiu   $t1, $t1, 4
        lw      $a0, 4($s0)
        lw      $a1, 8($s0)
        lw      $a2, 12($s0)
        lw      $a3, 16($s0)
        lw      $t2, 60($s0)
        nop
        beqz    $t2, 4f
        sll     $t2, $t2, 3
        li      $t3, TOUR_RESULTS - 8
        addu    $t3, $t3, $t2
        lw      $a0, 0($t3)
4:      jalr    $t9
        nop
        sw      $v0, 0($s1)
        sw      $v1, 4($s1)
        addiu   $s0, $s0, 64
        addiu   $s1, $s1, 8
        b       1b
        addiu   $s2, $s2, 1
2:      lui     $t0, %hi(TOUR_DONE)
        sw      $s2, %lo(TOUR_DONE)($t0)
        lw      $s0, 60($sp)
        lw      $s1, 64($sp)
        lw      $s2, 68($sp)
        lw      $ra, 72($sp)
        addiu   $sp, $sp, 80
3:      jr      $ra
        nop

# a0 = address: v0 = the word there.
        .org PEEK - TOUR_BASE
        lw      $v0, 0($a0)
        jr      $ra
        nop
# a0 = address, a1 = value: the word, half or byte there := a1.
        .org POKE_WORD - TOUR_BASE
        jr      $ra
        sw      $a1, 0($a0)
        .org POKE_HALF - TOUR_BASE
        jr      $ra
        sh      $a1, 0($a0)
        .org POKE_BYTE - TOUR_BASE
        jr      $ra
        sb      $a1, 0($a0)
# a0 = address, a1 = bits: the half there with the bits set, or cleared.
        .org SET_BITS - TOUR_BASE
        lhu     $t0, 0($a0)
        nop
        or      $t0, $t0, $a1
        jr      $ra
        sh      $t0, 0($a0)
        .org CLEAR_BITS - TOUR_BASE
        lhu     $t0, 0($a0)
        nor     $t1, $a1, $zero
        and     $t0, $t0, $t1
        jr      $ra
        sh      $t0, 0($a0)

# The hold at the freeze's end, once the tour has run.
        .org CLEAR_BITS + 0x14 - TOUR_BASE
6:      lui     $t0, %hi(FREEZE_LEFT)
        lh      $t1, %lo(FREEZE_LEFT)($t0)
        lbu     $t2, %lo(FREEZE_OUTCOME)($t0)
        bgtz    $t1, 3b
        lui     $t3, %hi(TOUR_HELD)
        beqz    $t2, 3b
        li      $t1, 1
        sw      $t1, %lo(TOUR_HELD)($t3)
7:      lw      $t1, %lo(TOUR_HOLD)($t3)
        nop
        bnez    $t1, 7b
        nop
        jr      $ra
        nop
