# The synthetic game's run-time module for the side-selection runs: the same entries as
# game_module.S, with a main entry that sends the screen runner to the side-selection screen.
# Assembled by tools/game_select.py with the mipsel cross tools; the symbols below come from its
# command line:
#   SELECTOR        the screen runner's selector of the side-selection state
#   FIRST_MODE      the game mode of the first pass (each port chooses its own side)
#   LATER_MODE      the game mode of every later pass (port 1 chooses for both sides)
#   PAN_VALUE       the pan the first pass gives the voice it takes from the rotation
#   TABLE_INDEX     the index the first pass asks the 12-byte record table for
#   MUSIC_PASS      the pass (0 the first) that starts the CD-audio track MUSIC_TRACK, with the
#   MUSIC_TRACK     volumes MUSIC_LEFT and MUSIC_RIGHT (the side-selection screen fades it out
#   MUSIC_LEFT      when it ends)
#   MUSIC_RIGHT
#
# On its first pass the main entry also plays the sound service's fixed sounds and uses the
# per-voice and accessor routines that only code loaded at run time calls, each with the
# arguments the game gives them; the results go to RESULTS (above the stack's top) in call order.

        .set noreorder
        .set noat

        .equ BASE, 0x800A4400
        .equ PASSES, 0x801FFFF0         # pass count of the main entry, above the stack's top
        .equ RESULTS, 0x801FFFC0        # results of the first pass's calls, 12 words
        .equ MORE_RESULTS, 0x801FFFA0   # and of its sound-slot and voice calls, 8 words

        # record fields
        .equ MODE, 0x04
        .equ SKIP, 0x07
        .equ POSITION, 0x16
        .equ COMMAND, 0x8C

        # game routines
        .equ PLAY_1D, 0x80050D54
        .equ PLAY_2F, 0x80050D80
        .equ PLAY_10_OF_BANK, 0x80050DAC
        .equ PLAY_1D_AGAIN, 0x80050DD8
        .equ PLAY_0F_OF_BANK, 0x80050E04
        .equ PLAY_1F, 0x80050E30
        .equ PLAY_20_EVERY_60, 0x80050E68
        .equ PLAY_21, 0x80050EB8
        .equ NEXT_VOICE, 0x80050BC0
        .equ SET_PAN, 0x80050EE4
        .equ RESET_LIBRARY_VOICES, 0x80050BA0
        .equ EMPTY_SOUND_STEP, 0x8005098C
        .equ FACING_TEST_A, 0x80051C60
        .equ FACING_TEST_B, 0x80051C9C
        .equ SEQUENCE_ENTRY, 0x80051CD8
        .equ TABLE_ENTRY, 0x80051D0C
        .equ START_MUSIC, 0x80050F70
        .equ LOAD_BANK_HEADER, 0x8002246C
        .equ UPLOAD_SAMPLES, 0x80022570
        .equ SLOT_FILE_SIZE, 0x80022448
        .equ LOADED_BANK_COUNT, 0x8007BE00
        .equ RANDOM_OUTCOME, 0x80022888
        .equ SLOT_PLAYER_B, 0x80022A4C
        .equ SLOT_PLAYER_A, 0x80022B0C
        .equ SPLIT_SOUND, 0x800227E8
        .equ X_WEIGHTS, 0x80022818
        .equ KEY_LOADED_TONE, 0x80022634
        .equ KEY_AGAIN, 0x800226CC
        .equ KEY_TONE, 0x8002272C
        .equ NOTHING_A, 0x80022A3C
        .equ NOTHING_B, 0x80022A44
        .equ SIDE_OBJECT_1, 0x8008912C
        .equ SOUND_ID, 0x1D
        .equ CENTRE_X, 160
        .equ NOTE, 60
        .equ VOLUME, 0x40

        .equ COMMON_BANK, 2
        .equ SIDE_OBJECT_0, 0x80089030
        .equ SIDE_RECORD_0, 0x8007C8B8
        .equ DIVIDE_BY_60, 0x88888889   # the signed reciprocal the every-60 sound expects in HI

        .text
        .globl _start
_start:

# Entries that nothing on the path calls: each returns at once.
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
        .org 0x800B261C - BASE          # match preparation
        jr      $ra
        nop
        .org 0x800B2FDC - BASE          # match set-up
        jr      $ra
        nop
        .org 0x800B4154 - BASE
        jr      $ra
        nop
        .org 0x800B47D0 - BASE
        jr      $ra
        nop

# The screen module's main entry (the screen runner's call): counts its passes in PASSES, sets
# the game mode of the pass, leaves the side-selection selector in the command byte with the
# skip flag clear; on the first pass it first runs the sound tour below.
        .org 0x800B845C - BASE
        addiu   $sp, $sp, -32
        sw      $ra, 28($sp)
        sw      $s0, 24($sp)
        sw      $s1, 20($sp)
        move    $s0, $a0
        lui     $t0, %hi(PASSES)
        lw      $s1, %lo(PASSES)($t0)
        nop
        addiu   $t1, $s1, 1
        bnez    $s1, 1f
        sw      $t1, %lo(PASSES)($t0)
        jal     sound_tour
        nop
1:      li      $t4, MUSIC_PASS
        bne     $s1, $t4, 3f
        nop
        li      $a0, MUSIC_TRACK
        move    $a1, $zero
        li      $a2, MUSIC_LEFT
        jal     START_MUSIC
        li      $a3, MUSIC_RIGHT
3:      li      $t2, LATER_MODE
        bnez    $s1, 2f
        nop
        li      $t2, FIRST_MODE
2:      sb      $t2, MODE($s0)
        sb      $zero, SKIP($s0)
        li      $t3, SELECTOR
        sb      $t3, COMMAND($s0)
        lw      $s1, 20($sp)
        lw      $s0, 24($sp)
        lw      $ra, 28($sp)
        jr      $ra
        addiu   $sp, $sp, 32

# The fixed sounds (bank 2, or the bank named in a0), the every-60 sound at a multiple of 60,
# a rotation voice with its pan, the library voice reset, the empty sound step, both facing
# tests on side 0's object and record, the selection-sequence entry at the record's position
# and the address of one 12-byte record. s0 = the game-state record; s1 = the results' address.
sound_tour:
        addiu   $sp, $sp, -48
        sw      $ra, 44($sp)
        sw      $s1, 40($sp)
        lui     $s1, %hi(RESULTS)
        addiu   $s1, $s1, %lo(RESULTS)
        jal     PLAY_1D
        nop
        sw      $v0, 0($s1)
        jal     PLAY_2F
        nop
        sw      $v0, 4($s1)
        jal     PLAY_10_OF_BANK
        li      $a0, COMMON_BANK
        sw      $v0, 8($s1)
        jal     PLAY_1D_AGAIN
        nop
        jal     PLAY_0F_OF_BANK
        li      $a0, COMMON_BANK
        jal     PLAY_1F
        nop
        li      $a0, 120
        li      $t0, DIVIDE_BY_60
        mult    $a0, $t0
        jal     PLAY_20_EVERY_60
        nop
        sw      $v0, 12($s1)
        jal     PLAY_21
        nop
        jal     NEXT_VOICE
        nop
        sw      $v0, 16($s1)
        move    $a0, $v0
        jal     SET_PAN
        li      $a1, PAN_VALUE
        jal     RESET_LIBRARY_VOICES
        nop
        jal     EMPTY_SOUND_STEP
        nop
        li      $a0, SIDE_OBJECT_0
        li      $a1, SIDE_RECORD_0
        jal     FACING_TEST_A
        nop
        sw      $v0, 20($s1)
        li      $a0, SIDE_OBJECT_0
        li      $a1, SIDE_RECORD_0
        jal     FACING_TEST_B
        nop
        sw      $v0, 24($s1)
        lbu     $a1, POSITION($s0)
        jal     SEQUENCE_ENTRY
        move    $a0, $zero
        sw      $v0, 28($s1)
        jal     TABLE_ENTRY
        li      $a0, TABLE_INDEX
        sw      $v0, 32($s1)
        # A bank of two files: its header loaded into the load area (the load expects the loaded
        # bank count in v0), then its samples uploaded through the stack buffer; then the size of
        # the file last held in CD file slot 0.
        lui     $t0, %hi(LOADED_BANK_COUNT)
        lw      $v0, %lo(LOADED_BANK_COUNT)($t0)
        la      $a0, header_name
        jal     LOAD_BANK_HEADER
        nop
        sw      $v0, 36($s1)
        la      $a0, sample_name
        jal     UPLOAD_SAMPLES
        move    $a1, $v0
        sw      $v0, 40($s1)
        jal     SLOT_FILE_SIZE
        move    $a0, $zero
        sw      $v0, 44($s1)
        # The sound slots and voice routines: a random outcome of mode 0, both slot players with
        # side 0's object naming the voice and side 1's object carrying the sounds, a sound id
        # split into program and tone, the weights of the screen's centre, a tone of the loaded
        # bank at its own note, a key-off and key-on again, a tone at an explicit note, and the
        # two routines that answer -1. Arguments beyond the fourth go at sp+16 and sp+20, the
        # split's and weights' two halves at sp+24 and sp+26.
        lui     $s1, %hi(MORE_RESULTS)
        addiu   $s1, $s1, %lo(MORE_RESULTS)
        jal     RANDOM_OUTCOME
        move    $a0, $zero
        sw      $v0, 0($s1)
        li      $a0, SIDE_OBJECT_0
        li      $a1, SIDE_OBJECT_1
        jal     SLOT_PLAYER_B
        nop
        li      $a0, SIDE_OBJECT_0
        li      $a1, SIDE_OBJECT_1
        jal     SLOT_PLAYER_A
        nop
        li      $a0, SOUND_ID
        addiu   $a1, $sp, 24
        jal     SPLIT_SOUND
        addiu   $a2, $sp, 26
        lw      $t0, 24($sp)
        sw      $v0, 4($s1)
        sw      $t0, 8($s1)
        li      $a0, CENTRE_X
        addiu   $a1, $sp, 24
        jal     X_WEIGHTS
        addiu   $a2, $sp, 26
        lw      $t0, 24($sp)
        sw      $v0, 12($s1)
        sw      $t0, 16($s1)
        li      $t0, VOLUME
        sw      $t0, 16($sp)
        move    $a0, $zero
        move    $a1, $zero
        move    $a2, $zero
        jal     KEY_LOADED_TONE
        li      $a3, VOLUME
        li      $a0, COMMON_BANK * 256
        li      $a1, NOTE * 256
        li      $a2, VOLUME
        jal     KEY_AGAIN
        li      $a3, VOLUME
        li      $t0, VOLUME
        sw      $t0, 16($sp)
        sw      $t0, 20($sp)
        li      $a0, COMMON_BANK
        move    $a1, $zero
        move    $a2, $zero
        jal     KEY_TONE
        li      $a3, NOTE
        jal     NOTHING_A
        nop
        sw      $v0, 20($s1)
        jal     NOTHING_B
        nop
        sw      $v0, 24($s1)
        lw      $s1, 40($sp)
        lw      $ra, 44($sp)
        jr      $ra
        addiu   $sp, $sp, 48

header_name:                            # tools/game_select.py writes both files
        .asciz  "\\XSLOT.VH;1"
sample_name:
        .asciz  "\\XSLOT.VB;1"

        .org 0x800B9370 - BASE
        jr      $ra
        nop
