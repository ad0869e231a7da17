# A character's code file of the synthetic game (name kind 3): read whole to the side's
# destination word (0x800A4800 for side 0, 0x8014C800 for side 1), at the same offsets for both
# sides, so the code is position-independent. Assembled by tools/game_match.py with the mipsel
# cross tools; the symbols come from its command line:
#   UPDATE          the offset of the character's per-frame update (the object update's call for
#                   the character's type, a0 = the side)
#   SETUP_FIRST, SETUP_LAST  the lower and the higher offset of its set-up entries for side 0 and
#                   side 1 (the module set-up's calls; the lower one runs on into the higher one,
#                   which returns)
#   ATTACK_SCRIPT   the character's attack script; VARIANT the variant it is started with
#   STEP            the walk per frame (8 fraction bits)
#   FACE_OTHER, SET_FACINGS  (optional) the game's two facing helpers, called each frame for
#                   both sides (tools/game_seq_tour.py)
#   CPU_CHARACTER   (optional) a character played by the computer (tools/game_cpu.py): its attacks
#                   take their variants in turn from VARIANT_0..VARIANT_5 (VARIANTS of them,
#                   the index in the object's work byte +0x4F); back in its idle script, or
#                   in any script but the attack, down and win ones while its controls are
#                   on, it starts idle again with variant 0 (at rest); a down side lies fallen
#                   (variant FALLEN); in the win script it opens the bonus panel's gate (the
#                   match byte set to 1); work byte +0x4E holds WORK_BYTE; KIND 1, 5 or 7 adds
#                   the entries that kind's computer routines call, and each frame asks the
#                   game's helpers for the other side: kind 1 the sign of the x distance, kinds
#                   5 and 7 the octant of the own object seen from the other (the kind's own
#                   copy); the answers are not kept
#   SEEN            (optional, kind 5) the word where side 1's update latches the kind's states
#                   it finds, CPU_RECORD the computer's control record
#   SEQ_SEEN        (optional, with CPU_RECORD) the word where side 1's update latches, each
#                   frame, the states of the match, its round end and the screens after it that
#                   last only frames (the bits at the latch below)
#   SEQ_HOLD        (optional, with SEQ_SEEN) the half where side 1's update holds, once each, at
#                   the points its test reads (the holds below the latch)
#   ATTACK_SEEN     (optional) the word where each attack start leaves its variant and the
#                   object's type (a side 1 character's)
#   MATCH_TOUR      (optional) the offset of the match tour's runner (tools/game_match_tour.py),
#                   which side 0's update calls each frame; FREEZE_SEEN (optional) the word
#                   where side 0's update first latches the freeze's frames (the bits there)
#
# The update: the side object is drawn (effect-state byte), the side is ready, and once the
# side's controls are on it walks while the mapped forward or back direction is held (the
# object's facing says which way forward is; the frame's play-area clamp follows) and starts the attack script on a newly pressed
# cross or square, unless the attack is still running.

        .set noreorder
        .set noat

        .equ OBJECTS, 0x80089030
        .equ OBJECT_SIZE, 0xFC
        .equ INPUTS, 0x80088DE0
        .equ INPUT_SIZE, 0x128
        .equ SET_READY, 0x80037378          # (side, value): the side entry's ready byte
        .equ START_SCRIPT, 0x8002EAD4       # (object, variant, script)
        .equ IDLE_SCRIPT, 0

        .equ DRAW_BYTE, 0xFA
        .equ FACING, 0x08
        .equ SCRIPT_NO, 0x44
        .equ HELD, 0x08
        .equ NEW_LOW, 0x12
        .equ CONTROLS_ON, 0x123
        .equ POS_X, 0x10
        .equ FORWARD, 0x2000
        .equ BACK, 0x8000
        .equ FACING_LEFT, 0x8000
        .equ ATTACK_BUTTONS, 0x00C0
        .equ VARIANT_NO, 0x46
        .equ WORK_0, 0x4E
        .equ WORK_1, 0x4F
        .equ SCRIPT_DOWN, 0x32
        .equ SCRIPT_WIN, 0x42
        .equ VARIANT_DOWN, 0x1CC
        .equ FALLEN, 0x28A
        .equ VARIANT_WIN, 0x244
        .equ SET_BONUS_GATE, 0x800373F8     # (value): the match byte the bonus panel waits for
        .equ SIGN_TEST, 0x8005528C          # (value): 1 unless negative
        .equ SEQUENCE, 0x8007BBC8           # the in-play sequence's selector, then its step
        .equ BONUS_GATE, 0x80091FDA
        .equ CLOSING_PHASE, 0x8007BCA5      # the closing screen's phase, then its red level
        .equ FREEZE_LEFT, 0x8007BB5C        # signed half: the freeze's frames left
        .equ FREEZE_RUNNING, 0x8007BFB0     # byte: 1 in the freeze's frames
        .equ SIDE1_LIFE, 0x8007CB88         # signed half
        .equ FULL_LIFE, 188
        .equ PAD_BUTTONS_1, 0x800962BF      # port 1's pad record: the second button byte
        .equ PAD_CROSS, 0x40                # there, 0 while cross is held
.ifdef CPU_CHARACTER
.if KIND == 5
        .equ OCTANT, 0x80055A40             # (object A, object B): octant of A seen from B
.else
        .equ OCTANT, 0x800564BC
.endif
.endif

# A hold of SEQ_HOLD (above): when its half is expected, it becomes held and the update waits
# while its low byte stays held's; with pad, a cross on port 1 (its pad record's second button
# byte, active low) ends the wait as the host's write would.
        .macro  hold expected, held, pad
        li      $t3, SEQ_HOLD
        lhu     $t1, 0($t3)
        li      $t2, \expected
        bne     $t1, $t2, 42f
        li      $t1, \held
        sh      $t1, 0($t3)
40:
.if \pad
        li      $t2, PAD_BUTTONS_1
        lbu     $t2, 0($t2)
        nop
        andi    $t2, $t2, PAD_CROSS
        bnez    $t2, 41f
        li      $t2, (\held & 0xFF) + 1
        sb      $t2, 0($t3)
41:
.endif
        lbu     $t1, 0($t3)
        li      $t2, \held & 0xFF
        beq     $t1, $t2, 40b
        nop
42:
        .endm

        .text
        .globl _start
_start:
.ifdef CPU_CHARACTER
.if KIND == 5
# The value pair of the aimed press: V = the object's x, then N = 0.
        .org 0x34
        lw      $v0, POS_X($a1)
        jr      $ra
        nop
        .org 0x44
        jr      $ra
        move    $v0, $zero
.endif
.if KIND == 7
# The steered object (the own one) and the active flag (the low byte of its variant, read
# through a1 as the first call left it).
        .org 0xE8
        lhu     $v0, VARIANT_NO($a1)
        jr      $ra
        nop
        .org 0xF8
        jr      $ra
        move    $v0, $a1
.endif
.endif
        .org UPDATE
update:
        addiu   $sp, $sp, -32
        sw      $ra, 28($sp)
        sw      $s0, 24($sp)
        sw      $s1, 20($sp)
        sw      $s2, 16($sp)
        move    $s0, $a0
        li      $s1, OBJECTS
        li      $s2, INPUTS
        beqz    $s0, 1f
        nop
        addiu   $s1, $s1, OBJECT_SIZE
        addiu   $s2, $s2, INPUT_SIZE
1:      li      $t0, 1
        sb      $t0, DRAW_BYTE($s1)
        move    $a0, $s0
        jal     SET_READY
        li      $a1, 1
.ifdef MATCH_TOUR
        bnez    $s0, 12f
        nop
.ifdef FREEZE_SEEN
        # The freeze's frames latched in the word at FREEZE_SEEN: 1 a frame of it (1 to 50
        # frames left, its running byte 1), 2 such a frame with side 1's life below full.
        lui     $t0, %hi(FREEZE_LEFT)
        lh      $t1, %lo(FREEZE_LEFT)($t0)
        lui     $t0, %hi(FREEZE_RUNNING)
        lbu     $t2, %lo(FREEZE_RUNNING)($t0)
        blez    $t1, 11f
        slti    $t3, $t1, 51
        beqz    $t3, 11f
        li      $t3, 1
        bne     $t2, $t3, 11f
        lui     $t0, %hi(SIDE1_LIFE)
        lh      $t4, %lo(SIDE1_LIFE)($t0)
        li      $t5, 1
        slti    $t4, $t4, FULL_LIFE
        sll     $t4, $t4, 1
        or      $t5, $t5, $t4
        lui     $t0, %hi(FREEZE_SEEN)
        lw      $t1, %lo(FREEZE_SEEN)($t0)
        nop
        or      $t1, $t1, $t5
        sw      $t1, %lo(FREEZE_SEEN)($t0)
11:
.endif
        bal     tour_runner
        nop
12:
.endif
.ifdef FACE_OTHER
        # Both side objects turned toward each other, and both side records' facings set,
        # through the game's helpers that no resident routine calls.
        jal     FACE_OTHER
        move    $a0, $zero
        jal     FACE_OTHER
        li      $a0, 1
        jal     SET_FACINGS
        nop
.endif
.ifdef CPU_CHARACTER
.if KIND == 1 || KIND == 5 || KIND == 7
        li      $t0, OBJECTS
        bnez    $s0, 10f
        nop
        addiu   $t0, $t0, OBJECT_SIZE
10:
.if KIND == 1
        lw      $t1, POS_X($t0)
        lw      $t2, POS_X($s1)
        nop
        jal     SIGN_TEST
        subu    $a0, $t1, $t2
.else
        move    $a1, $t0
        jal     OCTANT
        move    $a0, $s1
.endif
.endif
.ifdef SEEN
.if KIND == 5
        # Side 1's kind-5 states as each frame finds them, latched in the word at SEEN: 1 the
        # decision of 1120 (held by the kind, active, +0x2E set), 2 the spending of 1130 (held,
        # active), 4 the aimed press of 1220 (press 0x0010, held 0x2000), 8 variant 1190.
        beqz    $s0, 15f
        lhu     $t0, VARIANT_NO($s1)
        li      $t3, CPU_RECORD
        lhu     $t4, 0xA($t3)
        lhu     $t5, 0xC($t3)
        lbu     $t6, 1($t3)
        move    $t7, $zero
        xori    $t4, $t4, 248
        xori    $t5, $t5, 248
        or      $t4, $t4, $t5
        xori    $t6, $t6, 1
        or      $t4, $t4, $t6
        bnez    $t4, 13f
        li      $t1, 1130
        bne     $t0, $t1, 14f
        li      $t1, 1120
        ori     $t7, $t7, 2
14:     bne     $t0, $t1, 13f
        nop
        lbu     $t5, 0x2E($t3)
        li      $t1, 1
        bne     $t5, $t1, 13f
        nop
        ori     $t7, $t7, 1
13:     li      $t1, 1220
        bne     $t0, $t1, 16f
        lhu     $t4, 8($t3)
        lhu     $t5, 6($t3)
        xori    $t4, $t4, 0x10
        xori    $t5, $t5, 0x2000
        or      $t4, $t4, $t5
        bnez    $t4, 16f
        nop
        ori     $t7, $t7, 4
16:     li      $t1, 1190
        bne     $t0, $t1, 17f
        nop
        ori     $t7, $t7, 8
17:     li      $t3, SEEN
        lw      $t4, 0($t3)
        nop
        or      $t4, $t4, $t7
        sw      $t4, 0($t3)
15:
.endif
.endif
.ifdef SEQ_SEEN
        # Side 1's latch of what each frame finds, in the word at SEQ_SEEN:
        #   1  the round-end sequence (selector 50) at its name panel's wait (step 61)
        #   2  then at a later step of it
        #   4  at its bonus panel's step (11) with the panel's gate open
        #   8  the sequence at the countdown choice's fade (selector 60, step 13)
        #   16 at the closing screen's frames (60, 21) in its fade phase (phase 0) with a red level
        #   32 there in its closing phase (2)
        #   64 side 1's object in the win script with the win variant; 128 side 0's so
        #   0x100 the computer's record held by the kind (command and mark 248) and: kind 1
        #   active (byte 1), in variant 1030 with its byte +0x2E set; kind 7 in variant 0x10
        #   with the press 0x0010 and the held direction 0x2000
        #   0x200 kind 1: held, active, in variant 1150 with its word +0x34 set; kind 7: the
        #   record no longer held by the kind, at rest (variant 0), after bit 0x400
        #   0x400 the record's command 248 (held by the kind)
        #   0x1000 side 1's object fallen
        beqz    $s0, 39f
        li      $t3, SEQ_SEEN
        lw      $t7, 0($t3)
        li      $t3, SEQUENCE
        lbu     $t4, 0($t3)
        lbu     $t5, 1($t3)
        li      $t1, 50
        bne     $t4, $t1, 22f
        li      $t1, 61
        bne     $t5, $t1, 20f
        nop
        b       22f
        ori     $t7, $t7, 1
20:     andi    $t2, $t7, 1
        beqz    $t2, 21f
        nop
        ori     $t7, $t7, 2
21:     li      $t1, 11
        bne     $t5, $t1, 22f
        li      $t3, BONUS_GATE
        lbu     $t2, 0($t3)
        li      $t1, 1
        bne     $t2, $t1, 22f
        nop
        ori     $t7, $t7, 4
22:     li      $t1, 60
        bne     $t4, $t1, 25f
        li      $t1, 13
        bne     $t5, $t1, 23f
        nop
        ori     $t7, $t7, 8
23:     li      $t1, 21
        bne     $t5, $t1, 25f
        li      $t3, CLOSING_PHASE
        lbu     $t2, 0($t3)
        lbu     $t6, 1($t3)
        bnez    $t2, 24f
        nop
        beqz    $t6, 25f
        nop
        b       25f
        ori     $t7, $t7, 16
24:     li      $t1, 2
        bne     $t2, $t1, 25f
        nop
        ori     $t7, $t7, 32
25:     lhu     $t0, VARIANT_NO($s1)
        lhu     $t1, SCRIPT_NO($s1)
        li      $t2, VARIANT_WIN
        bne     $t0, $t2, 26f
        li      $t2, SCRIPT_WIN
        bne     $t1, $t2, 26f
        nop
        ori     $t7, $t7, 64
26:     li      $t2, FALLEN
        bne     $t0, $t2, 27f
        nop
        ori     $t7, $t7, 0x1000
27:     li      $t3, OBJECTS
        lhu     $t4, VARIANT_NO($t3)
        lhu     $t5, SCRIPT_NO($t3)
        li      $t2, VARIANT_WIN
        bne     $t4, $t2, 28f
        li      $t2, SCRIPT_WIN
        bne     $t5, $t2, 28f
        nop
        ori     $t7, $t7, 128
        # the computer's record: t4 the command, t5 the mark, t6 active (byte 1 == 1)
28:     li      $t3, CPU_RECORD
        lhu     $t4, 0xA($t3)
        lhu     $t5, 0xC($t3)
        lbu     $t6, 1($t3)
        li      $t1, 248
        bne     $t4, $t1, 29f
        nop
        ori     $t7, $t7, 0x400
29:
.if KIND == 1 || KIND == 7
        xori    $t4, $t4, 248
        xori    $t5, $t5, 248
        xori    $t6, $t6, 1
        or      $t5, $t5, $t4           # 0 when held by the kind
.endif
.if KIND == 1
        or      $t5, $t5, $t6           # and active
        bnez    $t5, 38f
        li      $t1, 1030
        bne     $t0, $t1, 30f
        nop
        lbu     $t2, 0x2E($t3)
        nop
        beqz    $t2, 30f
        nop
        ori     $t7, $t7, 0x100
30:     li      $t1, 1150
        bne     $t0, $t1, 38f
        nop
        lw      $t2, 0x34($t3)
        nop
        beqz    $t2, 38f
        nop
        ori     $t7, $t7, 0x200
.endif
.if KIND == 7
        # handed back: not held by the kind (t4 not 0), at rest, after a frame that was
        bnez    $t0, 31f
        nop
        beqz    $t4, 31f
        andi    $t2, $t7, 0x400
        beqz    $t2, 31f
        nop
        ori     $t7, $t7, 0x200
31:     li      $t1, 0x10
        bne     $t0, $t1, 38f
        nop
        bnez    $t5, 38f
        nop
        lhu     $t1, 8($t3)
        lhu     $t2, 6($t3)
        xori    $t1, $t1, 0x10
        xori    $t2, $t2, 0x2000
        or      $t1, $t1, $t2
        bnez    $t1, 38f
        nop
        ori     $t7, $t7, 0x100
.endif
38:     li      $t3, SEQ_SEEN
        sw      $t7, 0($t3)
.ifdef SEQ_HOLD
        # The test's holds, each once: at point k the half at SEQ_HOLD, found as the point
        # before left it, becomes KIND << 8 | 2k - 1 and the update waits until its low byte is
        # 2k (the host's write; at kind 7's first point also a cross on port 1's pad). Kinds 1
        # and 5: point 1 at the countdown screen (60, 11). Kind 7: point 1 in play (255) once
        # the steering and the hand-back are latched, point 2 at the round end's curtain (50,
        # 40 or 41).
        li      $t3, SEQUENCE
        lbu     $t4, 0($t3)
        lbu     $t5, 1($t3)
.if KIND == 7
        li      $t1, 255
        bne     $t4, $t1, 33f
        andi    $t2, $t7, 0x300
        li      $t1, 0x300
        bne     $t2, $t1, 39f
        nop
        hold    0, 0x701, 1
        b       39f
        nop
33:     li      $t1, 50
        bne     $t4, $t1, 39f
        addiu   $t5, $t5, -40
        sltiu   $t5, $t5, 2
        beqz    $t5, 39f
        nop
        hold    0x702, 0x703, 0
.else
        li      $t1, 60
        bne     $t4, $t1, 39f
        li      $t1, 11
        bne     $t5, $t1, 39f
        nop
        hold    0, KIND << 8 | 1, 0
.endif
.endif
39:
.endif
        li      $t0, WORK_BYTE
        sb      $t0, WORK_0($s1)
        lhu     $t0, VARIANT_NO($s1)
        li      $t2, VARIANT_WIN
        bne     $t0, $t2, 4f
        nop
        jal     SET_BONUS_GATE
        li      $a0, 1
        lhu     $t0, VARIANT_NO($s1)
4:      lhu     $t1, SCRIPT_NO($s1)
        li      $t2, VARIANT_DOWN
        bne     $t0, $t2, 5f
        move    $a0, $s1
        li      $a1, FALLEN
        jal     START_SCRIPT
        li      $a2, SCRIPT_DOWN
        b       done
        nop
5:      beqz    $t0, 6f
        nop
        beqz    $t1, 9f
        lbu     $t2, CONTROLS_ON($s2)
        nop
        beqz    $t2, 6f
        li      $t2, ATTACK_SCRIPT
        beq     $t1, $t2, 6f
        li      $t2, SCRIPT_DOWN
        beq     $t1, $t2, 6f
        li      $t2, SCRIPT_WIN
        beq     $t1, $t2, 6f
        nop
9:      li      $a1, 0
        jal     START_SCRIPT
        li      $a2, IDLE_SCRIPT
        b       done
        nop
6:
.endif
        lbu     $t0, CONTROLS_ON($s2)
        nop
        beqz    $t0, done
        nop
        lhu     $t0, SCRIPT_NO($s1)
        li      $t1, ATTACK_SCRIPT
        beq     $t0, $t1, done
        nop
        lhu     $t0, NEW_LOW($s2)
        nop
        andi    $t0, $t0, ATTACK_BUTTONS
        beqz    $t0, walk
        nop
        move    $a0, $s1
.ifdef CPU_CHARACTER
        lbu     $t0, WORK_1($s1)
        nop
        addiu   $t1, $t0, 1
        sltiu   $t2, $t1, VARIANTS
        bnez    $t2, 7f
        nop
        move    $t1, $zero
7:      sb      $t1, WORK_1($s1)
        bal     8f
        sll     $t0, $t0, 1
        .half   VARIANT_0, VARIANT_1, VARIANT_2, VARIANT_3, VARIANT_4, VARIANT_5
8:      addu    $t0, $t0, $ra
        lhu     $a1, 0($t0)
.else
        li      $a1, VARIANT
.endif
        jal     START_SCRIPT
        li      $a2, ATTACK_SCRIPT
.ifdef ATTACK_SEEN
        # The latest attack's variant (upper half) and the object's type, kept for the test.
        lhu     $t0, VARIANT_NO($s1)
        lhu     $t1, 0x5C($s1)
        sll     $t0, $t0, 16
        or      $t0, $t0, $t1
        li      $t1, ATTACK_SEEN
        sw      $t0, 0($t1)
.endif
        b       done
        nop
walk:   lhu     $t0, HELD($s2)
        move    $t3, $zero
        andi    $t1, $t0, FORWARD
        beqz    $t1, 2f
        andi    $t2, $t0, BACK
        li      $t3, STEP
2:      beqz    $t2, 3f
        nop
        li      $t3, -STEP
3:      beqz    $t3, done
        nop
        lhu     $t4, FACING($s1)
        li      $t5, FACING_LEFT
        bne     $t4, $t5, 4f
        nop
        subu    $t3, $zero, $t3
4:      lw      $t7, POS_X($s1)
        nop
        addu    $t7, $t7, $t3
        sw      $t7, POS_X($s1)
done:   lw      $ra, 28($sp)
        lw      $s0, 24($sp)
        lw      $s1, 20($sp)
        lw      $s2, 16($sp)
        jr      $ra
        addiu   $sp, $sp, 32

.ifdef CPU_CHARACTER
.if KIND == 1
# The object the variant-1150 routine watches: the other side's (a2); side 0's entry lies one
# instruction below side 1's.
        .org 0xBD58
        nop
        jr      $ra
        move    $v0, $a2
.endif
.endif
# The set-up entries: nothing to set up.
        .org SETUP_FIRST
        .rept (SETUP_LAST - SETUP_FIRST) / 4
        nop
        .endr
        jr      $ra
        nop
.ifdef MATCH_TOUR
# The match tour's runner (tools/game_character_tour.S) is planted here.
        .org MATCH_TOUR
tour_runner:
        jr      $ra
        nop
.endif
