# The synthetic game's run-time module: code the game reads whole to 0x800A4400 (the files of
# name kinds 10 and 12) and calls at fixed entries with a0 = the game-state record. Assembled by
# tools/make_game_disc.py with the mipsel cross tools; the symbols below come from its command
# line:
#   SELECTORS_0..SELECTORS_3  the screen selector the main entry leaves for its passes 0, 1, 2
#                             and 3 and later (an index of the game's next-state table)
#   SIDE0, SIDE1, SCENE       the match the match-preparation entry asks for
#   CPU_MATCHES               (optional) side 1's character is MATCH_0, MATCH_1, MATCH_2 in turn
#                             (MATCH_0..MATCH_7 when MATCH_LAST is 7; the preparations counted
#                             in MATCHES; the last repeats), and the
#                             round-time setting is ROUND_TIME_MODE (tools/game_cpu.py)
#   TOUR                      1: the main entry first runs the library tour (tools/game_sdk_tour.py)
#   LOOP_TRACK                (optional) the main entry starts this row of the stream track table
#                             with the game's music start and steps the disc stream player once a
#                             frame, LOOP_STOP steps, then stops it and never returns
#                             (tools/game_music.py)
#   FIRST_PASS_HOLD           (optional) the main entry's first pass sets PASS_HOLD itself, so the
#                             game waits there until the host clears it

        .set noreorder
        .set noat

        .equ BASE, 0x800A4400
        .equ PASSES, 0x801FFFF0         # pass count of the main entry, above the stack's top
        .equ MATCHES, 0x801FFFF4        # count of the match preparations
        .equ RESETS, 0x801FFFEC         # main-entry passes that found the record's reset byte set
        .equ PASS_HOLD, 0x801FFFE8      # while not 0 (the host sets and clears it), a pass waits once counted
        .equ LOOP_STEPS, 0x801FFFE4     # stream player steps of the looping music
        .equ LOOP_STOPPED, 0x801FFFDC   # 0x100 | the stop-and-drain result, once the music is stopped
        .equ ROUND_TIME, 0x84

        .ifndef PLAY_MODE
        .equ PLAY_MODE, 2               # the mode the game's start-up sets: live input, the round timer on
        .endif
        .ifndef SIDE1_BY_COMPUTER
        .equ SIDE1_BY_COMPUTER, 1       # the match preparation asks for side 1 to be the computer
        .endif

        # record fields
        .equ MODE, 0x04
        .equ SKIP, 0x07
        .equ SCENES, 0x08
        .equ STEP, 0x16
        .equ SCENE_NUMBER, 0x19
        .equ SIDE0_SELECTION, 0x1C
        .equ SIDE0_BYTE1, 0x1D
        .equ SIDE0_CPU, 0x1E
        .equ SIDE1_SELECTION, 0x50
        .equ SIDE1_BYTE1, 0x51
        .equ SIDE1_CPU, 0x52
        .equ COMMAND, 0x8C
        .equ RESET, 0x9B

        .text
        .globl _start
_start:

# Entries that nothing on the synthetic game's path calls: each returns at once.
        .org 0x800A5BE4 - BASE          # first screen module (kind 17)
        jr      $ra
        nop
        .org 0x800A8D54 - BASE          # kind-14 module
        jr      $ra
        nop
        .org 0x800A91B4 - BASE
        jr      $ra
        nop
        .org 0x800A9858 - BASE
        jr      $ra
        nop

# The library tour (TOUR = 1): calls the library routines that only run-time code calls, one
# row of TOUR_TABLE after another, once per power-on. A row is eight words: the routine (0 ends
# the table), a0-a3, the two stack arguments at sp+0x10 and sp+0x14, and a link k: when k is not
# 0, a0 is the v0 that row k - 1 gave. Each row's v0 and v1 go to TOUR_RESULTS; TOUR_AT holds
# the row about to be called, TOUR_DONE the number of rows once all have run. While the end
# row's second word is not 0 the tour then waits (the host reads the results and clears it).
        .equ TOUR_ENTRY, 0x800AA000
        .equ TOUR_TABLE, 0x800AA100
        .equ TOUR_RESULTS, 0x800AC000
        .equ TOUR_AT, 0x801FFFF8
        .equ TOUR_DONE, 0x801FFFFC
        .if TOUR
        .org TOUR_ENTRY - BASE
        lui     $t0, %hi(TOUR_DONE)
        lw      $t1, %lo(TOUR_DONE)($t0)
        nop
        bnez    $t1, 3f
        nop
        addiu   $sp, $sp, -40
        sw      $s0, 24($sp)
        sw      $s1, 28($sp)
        sw      $s2, 32($sp)
        sw      $ra, 36($sp)
        li      $s0, TOUR_TABLE
        li      $s1, TOUR_RESULTS
        move    $s2, $zero
1:      lw      $t9, 0($s0)
        lui     $t0, %hi(TOUR_AT)
        beqz    $t9, 2f
        sw      $s2, %lo(TOUR_AT)($t0)
        lw      $t0, 20($s0)
        lw      $t1, 24($s0)
        sw      $t0, 16($sp)
        sw      $t1, 20($sp)
        lw      $a0, 4($s0)
        lw      $a1, 8($s0)
        lw      $a2, 12($s0)
        lw      $a3, 16($s0)
        lw      $t2, 28($s0)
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
        addiu   $s0, $s0, 32
        addiu   $s1, $s1, 8
        b       1b
        addiu   $s2, $s2, 1
2:      lui     $t0, %hi(TOUR_DONE)
        sw      $s2, %lo(TOUR_DONE)($t0)
        # A hold planted in the end row's second word keeps the results until the host clears it.
5:      lw      $t1, 4($s0)
        nop
        bnez    $t1, 5b
        nop
        lw      $s0, 24($sp)
        lw      $s1, 28($sp)
        lw      $s2, 32($sp)
        lw      $ra, 36($sp)
        addiu   $sp, $sp, 40
3:      jr      $ra
        nop
        .endif

# Match preparation, first entry (command 3): chooses the two sides and the scene (scene table
# entry 1, with step index 1), asks for side 1 to be the computer and sets the normal play mode
# (side 0 reads the controller in port 1, the pause check looks at that port, the round timer
# runs). The command byte is left as it was (not 1: go on).
        .org 0x800B261C - BASE
        li      $t0, PLAY_MODE
        sb      $t0, MODE($a0)
        li      $t0, SIDE0
        sb      $t0, SIDE0_SELECTION($a0)
        li      $t0, SIDE1
.ifdef CPU_MATCHES
.ifndef MATCH_LAST
        .equ MATCH_LAST, 2
.endif
        lui     $t1, %hi(MATCHES)
        lw      $t2, %lo(MATCHES)($t1)
        nop
        addiu   $t3, $t2, 1
        sw      $t3, %lo(MATCHES)($t1)
        sltiu   $t3, $t2, MATCH_LAST
        bnez    $t3, 2f
        nop
        li      $t2, MATCH_LAST
2:      move    $t4, $ra
        bal     3f
        nop
        .byte   MATCH_0, MATCH_1, MATCH_2
.if MATCH_LAST > 2
        .byte   MATCH_3, MATCH_4, MATCH_5, MATCH_6, MATCH_7
.endif
        .balign 4
3:      addu    $t2, $t2, $ra
        move    $ra, $t4
        lbu     $t0, 0($t2)
        li      $t1, ROUND_TIME_MODE
        sb      $t1, ROUND_TIME($a0)
.endif
        sb      $t0, SIDE1_SELECTION($a0)
        sb      $zero, SIDE0_BYTE1($a0)
        sb      $zero, SIDE1_BYTE1($a0)
        sb      $zero, SIDE0_CPU($a0)
        li      $t0, SIDE1_BY_COMPUTER
        sb      $t0, SIDE1_CPU($a0)
        li      $t0, 1
        sb      $t0, STEP($a0)
        li      $t0, SCENE
        sb      $t0, SCENE_NUMBER($a0)  # kept when no side is the computer and the mode is not 2
        jr      $ra
        sb      $t0, SCENES + 1($a0)

# Match set-up entry (command 4, from the demonstration set-up and the match preparation):
# nothing to add; returns.
        .org 0x800B2FDC - BASE
        jr      $ra
        nop

        .org 0x800B4154 - BASE
        jr      $ra
        nop
        .org 0x800B47D0 - BASE
        jr      $ra
        nop

# The screen module's main entry (the screen runner's call): counts its passes in PASSES (and
# in RESETS those that find the record's reset byte set), waits while PASS_HOLD is not 0, and
# leaves the selector of the pass (SELECTORS_3 for the fourth and every later one) in the
# command byte, with the skip flag clear.
        .org 0x800B845C - BASE
        .if TOUR
        addiu   $sp, $sp, -24
        sw      $a0, 16($sp)
        sw      $ra, 20($sp)
        jal     TOUR_ENTRY
        nop
        lw      $a0, 16($sp)
        lw      $ra, 20($sp)
        addiu   $sp, $sp, 24
        .endif
        .ifdef LOOP_TRACK
        j       music_loop
        nop
        .endif
        .ifdef FIRST_PASS_HOLD
        lui     $t0, %hi(PASSES)
        lw      $t1, %lo(PASSES)($t0)
        li      $t2, 1
        bnez    $t1, 3f
        nop
        sw      $t2, %lo(PASS_HOLD)($t0)
3:
        .endif
        lui     $t0, %hi(PASSES)
        lw      $t1, %lo(PASSES)($t0)
        nop
        addiu   $t2, $t1, 1
        sw      $t2, %lo(PASSES)($t0)
        lbu     $t3, RESET($a0)
        nop
        beqz    $t3, 2f
        nop
        lw      $t3, %lo(RESETS)($t0)
        nop
        addiu   $t3, $t3, 1
        sw      $t3, %lo(RESETS)($t0)
2:      lw      $t3, %lo(PASS_HOLD)($t0)
        nop
        bnez    $t3, 2b
        nop
        sltiu   $t3, $t1, 3
        bnez    $t3, 1f
        nop
        li      $t1, 3
1:      la      $t4, selectors
        addu    $t4, $t4, $t1
        lbu     $t5, 0($t4)
        sb      $zero, SKIP($a0)
        jr      $ra
        sb      $t5, COMMAND($a0)
selectors:
        .byte   SELECTORS_0, SELECTORS_1, SELECTORS_2, SELECTORS_3

# The looping music: the stream player reset to idle, the music start of track LOOP_TRACK (which
# queues it with the loop flag and makes one step), then a step after every vertical blank, each
# counted in LOOP_STEPS. After LOOP_STOP steps the game's stop-and-drain stops the player (its
# mute and the drive's pause, a step a frame; 28 once idle) and the drive reads no more: its
# result goes to LOOP_STOPPED with bit 8 set, and the entry waits for frames from then on.
        .ifdef LOOP_TRACK
        .equ STREAM_RESET, 0x80012C24
        .equ STREAM_STEP, 0x80012DB8
        .equ STREAM_DRAIN, 0x800132EC
        .equ MUSIC_START, 0x80013490
        .equ FRAME_SYNC, 0x800623DC
        .balign 4
music_loop:
        jal     STREAM_RESET
        nop
        jal     MUSIC_START
        li      $a0, LOOP_TRACK
1:      jal     FRAME_SYNC
        move    $a0, $zero
        jal     STREAM_STEP
        nop
        lui     $t0, %hi(LOOP_STEPS)
        lw      $t1, %lo(LOOP_STEPS)($t0)
        nop
        addiu   $t1, $t1, 1
        sw      $t1, %lo(LOOP_STEPS)($t0)
        sltiu   $t2, $t1, LOOP_STOP
        bnez    $t2, 1b
        nop
        jal     STREAM_DRAIN
        nop
        ori     $v0, $v0, 0x100
        lui     $t0, %hi(LOOP_STOPPED)
        sw      $v0, %lo(LOOP_STOPPED)($t0)
2:      jal     FRAME_SYNC
        move    $a0, $zero
        b       2b
        nop
        .endif

        .org 0x800B9370 - BASE
        jr      $ra
        nop
