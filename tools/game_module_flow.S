# The run-time module of the flow screens (tools/game_flow.py): the same entries as
# tools/game_module.S, but its main entry runs, on the screen runner's first pass, the mode
# routines that only run-time code calls and the game's memory-card save or load through the card
# library, then prepares the next match and hands it to the between-match reload. Every module
# file (name kinds 10, 12, 14 and 17) holds this image, so a routine that reads one of them over
# the running code puts back the same bytes. Symbols from the command line:
#   CARD_LOAD   0: the save run (create, write, read back, list, delete, the second card's
#               frames cleared); 1: the load run (the saved file read back)
#   SIDE0, SIDE1  the next match's selections; SIDE1 is also the list entry and the scene
#
# What it leaves, words from RESULTS (0x801FFF40), for the test to read:
#   +0x00  stage: the number of the step under way, 0x600D when the pass is through
#   +0x04  pass count
#   +0x08  the command byte each entry saw, one byte an entry (ENTRY_* below)
#   +0x10  results, one word a call (R_* below)
# and the card data: READ_BUFFER (384 bytes read back), LISTING (15 entries of 40 bytes).

        .set noreorder
        .set noat

        .equ BASE, 0x800A4400
        .equ RESULTS, 0x801FFF40
        .equ STAGE, RESULTS
        .equ PASSES, RESULTS + 4
        .equ SEEN, RESULTS + 8
        .equ RESULT, RESULTS + 0x10
        .equ BUFFERS, 0x801F0000
        .equ READ_BUFFER, BUFFERS
        .equ LISTING, BUFFERS + 0x200
        .equ LISTING_COUNT, BUFFERS + 0x480
        .equ COLLECT, BUFFERS + 0x490      # the collected operation code and result

        .equ DONE, 0x600D
        .equ PLAY_MODE, 2

        # entries (index into SEEN)
        .equ ENTRY_FIRST, 0                 # 0x800A5BE4
        .equ ENTRY_TITLE, 1                 # 0x800A8D54
        .equ ENTRY_PAIR_FIRST, 2            # 0x800A91B4
        .equ ENTRY_PAIR_SECOND, 3           # 0x800A9858
        .equ ENTRY_AFTER_MATCH, 4           # 0x800B3924
        .equ ENTRY_SCREEN_6, 5              # 0x800B4154
        .equ ENTRY_SCREEN_7, 6              # 0x800B47D0

        # result slots (word index from RESULT)
        .equ R_SELECTOR, 0                  # 11 words: selectors 0..8, 12, 0xFF
        .equ R_STATE_16, 11
        .equ R_SCREEN_6, 12
        .equ R_SCREEN_7, 13
        .equ R_RUNNER_22, 14
        .equ R_PAIR_LONG, 15
        .equ R_PAIR_SIDE1, 16               # side 1's selection after the long path
        .equ R_PAIR_SCENE, 17
        .equ R_PAIR_SHORT, 18
        .equ R_AFTER_MODE1, 19
        .equ R_AFTER_P10, 20
        .equ R_AFTER_SIDE1, 21              # side 1's selection after it
        .equ R_CREATE, 22
        .equ R_OPEN, 23
        .equ R_OPEN_WRITE, 24               # start, collect, code, result (4 words)
        .equ R_OPEN_MORE, 28                # 4 words
        .equ R_OPEN_READ, 32                # 4 words
        .equ R_CLOSE, 36
        .equ R_CLOSE_AGAIN, 37
        .equ R_CREATE_AGAIN, 38
        .equ R_CREATE_SCRATCH, 39
        .equ R_DELETE, 40
        .equ R_LISTING, 41
        .equ R_CLEAR, 42
        .equ R_HOOK_OLD, 44                 # the hook the set-up left
        .equ R_HOOK_CODE, 45                # the code and result the hook was called with
        .equ R_HOOK_RESULT, 46
        .equ R_HOOK_BACK, 47                # the hook replaced when the old one is put back
        .equ R_SPARE1, 48
        .equ R_SPARE2, 49
        .equ R_SELECTOR_BYTE, 50            # the in-play selector byte by its getter, then read
        .equ R_SELECTOR_DIRECT, 51
        .equ R_RESULT_WORD, 52              # the in-play result word by its getter, then read
        .equ R_RESULT_DIRECT, 53
        .equ R_SHUTDOWN, 54
        .equ R_STOP, 55

        # record fields
        .equ MODE, 0x04
        .equ SKIP, 0x07
        .equ ORDER_LIST, 0x08
        .equ POSITION, 0x16
        .equ SIDE0_SELECTION, 0x1C
        .equ SIDE0_BYTE1, 0x1D
        .equ SIDE0_CPU, 0x1E
        .equ SIDE1_SELECTION, 0x50
        .equ SIDE1_BYTE1, 0x51
        .equ SIDE1_CPU, 0x52
        .equ SCENE, 0x19
        .equ COMMAND, 0x8C
        .equ STOP_PAIR, 0x8F

        .equ SIDE1_INPUT_CPU, 0x80088F08 + 0x120
        .equ SIDE1_RECORD_CPU, 0x8007CB88 + 0x2C0

        # game routines
        .equ NEXT_STATE, 0x800172D0
        .equ SCREEN_6, 0x80017150
        .equ SCREEN_7, 0x800171FC
        .equ STATE_16, 0x800172C8
        .equ RUNNER_22, 0x80017618
        .equ RUNNER_PAIR, 0x800176EC
        .equ AFTER_MATCH, 0x80016B70
        .equ CARD_COLLECT, 0x8006DA00
        .equ CARD_CREATE, 0x8006DB10
        .equ CARD_OPEN, 0x8006CE40
        .equ CARD_OPEN_READ, 0x8006CFB8
        .equ CARD_OPEN_WRITE, 0x8006D1A4
        .equ CARD_CLOSE, 0x8006CF70
        .equ CARD_DELETE, 0x8006DC7C
        .equ CARD_LIST, 0x8006D7E0
        .equ CARD_CLEAR, 0x8006DE20
        .equ CARD_SET_HOOK, 0x8006D9EC
        .equ CARD_SHUTDOWN, 0x8006C954
        .equ CARD_STOP, 0x8006C8E4
        .equ GET_SELECTOR, 0x8004A618
        .equ GET_RESULT, 0x8004A658
        .equ GET_SPARE2, 0x8004A664
        .equ SET_SPARE2, 0x8004A670
        .equ GET_SPARE1, 0x8004A67C
        .equ SET_SPARE1, 0x8004A688
        .equ SELECTOR_BYTE, 0x8007BBC8
        .equ RESULT_WORD, 0x8007BBCC
        .equ SPARE1_VALUE, 0x5A5A1234
        .equ SPARE2_VALUE, 0x0BADF00D

        .equ CHANNEL, 0x00                  # the first card
        .equ SECOND_CARD, 0x10
        .equ SAVE_BYTES, 256
        .equ MORE_BYTES, 128

        # The runner's next-state table index that names the between-match reload's state.
        .equ RELOAD_SELECTOR, 0
        .equ AGAIN_SELECTOR, 1

        .macro STAGE_IS n
        li      $t0, \n
        lui     $t1, %hi(STAGE)
        sw      $t0, %lo(STAGE)($t1)
        .endm

        .macro KEEP slot
        lui     $t1, %hi(RESULT + 4 * (\slot))
        sw      $v0, %lo(RESULT + 4 * (\slot))($t1)
        .endm

        # Records the command byte an entry sees, and returns.
        .macro ENTRY index
        lbu     $t0, COMMAND($a0)
        lui     $t1, %hi(SEEN + \index)
        jr      $ra
        sb      $t0, %lo(SEEN + \index)($t1)
        .endm

        # Collects the running card operation's outcome, waiting for it: the collect result and
        # the operation code and result it wrote go to the three slots from slot.
        .macro COLLECT_INTO slot
        la      $a1, COLLECT
        la      $a2, COLLECT + 4
        jal     CARD_COLLECT
        move    $a0, $zero
        KEEP    \slot
        la      $t0, COLLECT
        lw      $t2, 0($t0)
        lw      $t3, 4($t0)
        lui     $t1, %hi(RESULT + 4 * (\slot) + 4)
        sw      $t2, %lo(RESULT + 4 * (\slot) + 4)($t1)
        lui     $t1, %hi(RESULT + 4 * (\slot) + 8)
        sw      $t3, %lo(RESULT + 4 * (\slot) + 8)($t1)
        .endm

        .text
        .globl _start
_start:

        .org 0x800A5BE4 - BASE              # first screen module (kind 17)
        ENTRY   ENTRY_FIRST
        .org 0x800A8D54 - BASE              # kind-14 module
        ENTRY   ENTRY_TITLE
        .org 0x800A91B4 - BASE
        ENTRY   ENTRY_PAIR_FIRST
        .org 0x800A9858 - BASE
        ENTRY   ENTRY_PAIR_SECOND
        .org 0x800B2FDC - BASE              # match set-up entry
        jr      $ra
        nop
        .org 0x800B3924 - BASE              # the after-match screen
        ENTRY   ENTRY_AFTER_MATCH
        .org 0x800B4154 - BASE
        ENTRY   ENTRY_SCREEN_6
        .org 0x800B47D0 - BASE
        ENTRY   ENTRY_SCREEN_7

# The main entry (the screen runner's call). Pass 0 runs the routines and the card calls, then
# prepares the next match and names the reload's state; later passes name the state that comes
# back to the runner.
        .org 0x800B845C - BASE
main:
        addiu   $sp, $sp, -40
        sw      $ra, 32($sp)
        sw      $s1, 28($sp)
        sw      $s0, 24($sp)
        move    $s0, $a0
        lui     $t0, %hi(PASSES)
        lw      $t1, %lo(PASSES)($t0)
        nop
        addiu   $t2, $t1, 1
        bnez    $t1, later
        sw      $t2, %lo(PASSES)($t0)

        jal     mode_routines
        nop
        .if CARD_LOAD
        jal     card_load
        nop
        li      $t0, AGAIN_SELECTOR
        .else
        jal     card_save
        nop
        jal     next_match
        nop
        li      $t0, RELOAD_SELECTOR
        .endif
        b       leave
        nop
later:
        li      $t0, AGAIN_SELECTOR
leave:
        sb      $zero, SKIP($s0)
        sb      $t0, COMMAND($s0)
        STAGE_IS DONE
        lw      $ra, 32($sp)
        lw      $s1, 28($sp)
        lw      $s0, 24($sp)
        jr      $ra
        addiu   $sp, $sp, 40

# The next-state selector for every selector of its table and two outside it, the small state
# handlers and the module screen runners, each with the record in s0.
mode_routines:
        addiu   $sp, $sp, -24
        sw      $ra, 16($sp)
        STAGE_IS 1
        la      $s1, selectors
        lui     $t9, %hi(RESULT)
        addiu   $t9, $t9, %lo(RESULT)
        sw      $t9, 20($sp)
1:      lbu     $t0, 0($s1)
        nop
        sb      $t0, COMMAND($s0)
        jal     NEXT_STATE
        move    $a0, $s0
        lw      $t9, 20($sp)
        nop
        sw      $v0, 0($t9)
        addiu   $t9, $t9, 4
        sw      $t9, 20($sp)
        lbu     $t0, 1($s1)
        bnez    $t0, 1b
        addiu   $s1, $s1, 1

        STAGE_IS 2
        jal     STATE_16
        nop
        KEEP    R_STATE_16
        jal     SCREEN_6
        move    $a0, $s0
        KEEP    R_SCREEN_6
        jal     SCREEN_7
        move    $a0, $s0
        KEEP    R_SCREEN_7
        STAGE_IS 3
        jal     RUNNER_22
        move    $a0, $s0
        KEEP    R_RUNNER_22

        # The pair runner, its long path: side 0 not computer-driven and on selection 2, so
        # side 1 takes selection 12 and the scene follows; then its stop flag set.
        STAGE_IS 4
        sb      $zero, SIDE0_CPU($s0)
        sb      $zero, STOP_PAIR($s0)
        li      $t0, 2
        sb      $t0, SIDE0_SELECTION($s0)
        jal     RUNNER_PAIR
        move    $a0, $s0
        KEEP    R_PAIR_LONG
        lbu     $v0, SIDE1_SELECTION($s0)
        KEEP    R_PAIR_SIDE1
        lbu     $v0, SCENE($s0)
        KEEP    R_PAIR_SCENE
        li      $t0, 1
        sb      $t0, STOP_PAIR($s0)
        jal     RUNNER_PAIR
        move    $a0, $s0
        KEEP    R_PAIR_SHORT
        sb      $zero, STOP_PAIR($s0)

        # The after-match runner: its mode-1 path with the skip flag 1, then position 10 in
        # the play mode (its screen runs; the match result 0 gives side 1 the list entry).
        STAGE_IS 5
        li      $t0, 1
        sb      $t0, MODE($s0)
        sb      $t0, SKIP($s0)
        jal     AFTER_MATCH
        move    $a0, $s0
        KEEP    R_AFTER_MODE1
        sb      $zero, SKIP($s0)
        li      $t0, PLAY_MODE
        sb      $t0, MODE($s0)
        li      $t0, SIDE1
        sb      $t0, ORDER_LIST + 10($s0)
        li      $t0, 10
        sb      $t0, POSITION($s0)
        jal     AFTER_MATCH
        move    $a0, $s0
        KEEP    R_AFTER_P10
        lbu     $v0, SIDE1_SELECTION($s0)
        KEEP    R_AFTER_SIDE1

        # The in-play sequence variables' accessors that only run-time code calls: the spare
        # words written and read back, the selector byte and the result word read.
        STAGE_IS 6
        li      $a0, SPARE1_VALUE
        jal     SET_SPARE1
        nop
        jal     GET_SPARE1
        nop
        KEEP    R_SPARE1
        li      $a0, SPARE2_VALUE
        jal     SET_SPARE2
        nop
        jal     GET_SPARE2
        nop
        KEEP    R_SPARE2
        jal     GET_SELECTOR
        nop
        KEEP    R_SELECTOR_BYTE
        lui     $t0, %hi(SELECTOR_BYTE)
        lbu     $v0, %lo(SELECTOR_BYTE)($t0)
        KEEP    R_SELECTOR_DIRECT
        jal     GET_RESULT
        nop
        KEEP    R_RESULT_WORD
        lui     $t0, %hi(RESULT_WORD)
        lw      $v0, %lo(RESULT_WORD)($t0)
        KEEP    R_RESULT_DIRECT

        lw      $ra, 16($sp)
        nop
        jr      $ra
        addiu   $sp, $sp, 24

selectors:
        .byte   0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 0xFF, 0
        .align  2

# The save: the file created, opened, written through the open file in two transfers and read
# back whole, closed (and closed again: nothing open); a second create of the same name, a
# scratch file created and deleted, the directory listed; then the second card's frames 0-14
# cleared (the whole-card format is not called: the BIOS's format raises none of the card
# events that the library then waits for, so the wait would never end). The card checks that ask the BIOS's
# card requests (A0 0xAB, 0xAC: the status and information operations and the asynchronous
# file operations, which start with a status check) are not made: the BIOS has no such calls.
card_save:
        addiu   $sp, $sp, -32
        sw      $ra, 24($sp)
        STAGE_IS 10
        li      $a0, CHANNEL
        la      $a1, save_name
        jal     CARD_CREATE
        li      $a2, 1
        KEEP    R_CREATE

        STAGE_IS 11
        li      $a0, CHANNEL
        la      $a1, save_name
        jal     CARD_OPEN
        li      $a2, 3
        KEEP    R_OPEN
        la      $a0, save_data
        move    $a1, $zero
        jal     CARD_OPEN_WRITE
        li      $a2, SAVE_BYTES
        KEEP    R_OPEN_WRITE
        COLLECT_INTO R_OPEN_WRITE + 1
        # The second write with a completion hook of this module's, the old hook put back after.
        STAGE_IS 12
        la      $a0, completion_hook
        jal     CARD_SET_HOOK
        nop
        KEEP    R_HOOK_OLD
        la      $a0, more_data
        li      $a1, SAVE_BYTES
        jal     CARD_OPEN_WRITE
        li      $a2, MORE_BYTES
        KEEP    R_OPEN_MORE
        COLLECT_INTO R_OPEN_MORE + 1
        lui     $t1, %hi(RESULT + 4 * R_HOOK_OLD)
        lw      $a0, %lo(RESULT + 4 * R_HOOK_OLD)($t1)
        jal     CARD_SET_HOOK
        nop
        KEEP    R_HOOK_BACK
        STAGE_IS 13
        jal     read_back
        nop
        KEEP    R_CLOSE
        jal     CARD_CLOSE
        nop
        KEEP    R_CLOSE_AGAIN

        STAGE_IS 14
        li      $a0, CHANNEL
        la      $a1, save_name
        jal     CARD_CREATE
        li      $a2, 1
        KEEP    R_CREATE_AGAIN
        li      $a0, CHANNEL
        la      $a1, scratch_name
        jal     CARD_CREATE
        li      $a2, 1
        KEEP    R_CREATE_SCRATCH
        li      $a0, CHANNEL
        la      $a1, scratch_name
        jal     CARD_DELETE
        nop
        KEEP    R_DELETE

        STAGE_IS 15
        li      $t0, 15
        sw      $zero, 16($sp)
        sw      $t0, 20($sp)
        li      $a0, CHANNEL
        la      $a1, every_name
        la      $a2, LISTING
        la      $a3, LISTING_COUNT
        jal     CARD_LIST
        nop
        KEEP    R_LISTING

        STAGE_IS 16
        jal     CARD_CLEAR
        li      $a0, SECOND_CARD
        KEEP    R_CLEAR
        lw      $ra, 24($sp)
        nop
        jr      $ra
        addiu   $sp, $sp, 32

# The completion hook (called at interrupt level with a0 = the operation code, a1 = its result):
# keeps both.
completion_hook:
        lui     $t1, %hi(RESULT + 4 * R_HOOK_CODE)
        sw      $a0, %lo(RESULT + 4 * R_HOOK_CODE)($t1)
        lui     $t1, %hi(RESULT + 4 * R_HOOK_RESULT)
        jr      $ra
        sw      $a1, %lo(RESULT + 4 * R_HOOK_RESULT)($t1)

# The read back through the open file: the saved bytes whole into READ_BUFFER, then the file
# closed; v0 = the close's result.
read_back:
        addiu   $sp, $sp, -24
        sw      $ra, 16($sp)
        la      $a0, READ_BUFFER
        move    $a1, $zero
        jal     CARD_OPEN_READ
        li      $a2, SAVE_BYTES + MORE_BYTES
        KEEP    R_OPEN_READ
        COLLECT_INTO R_OPEN_READ + 1
        jal     CARD_CLOSE
        nop
        lw      $ra, 16($sp)
        nop
        jr      $ra
        addiu   $sp, $sp, 24

# The load: a scratch file created and deleted first (the card's first access in a run is the
# create's existence test, as in the save run), then the saved file opened for reading and read
# back whole; then the library shut down and stopped.
card_load:
        addiu   $sp, $sp, -32
        sw      $ra, 24($sp)
        STAGE_IS 20
        li      $a0, CHANNEL
        la      $a1, scratch_name
        jal     CARD_CREATE
        li      $a2, 1
        KEEP    R_CREATE_SCRATCH
        li      $a0, CHANNEL
        la      $a1, scratch_name
        jal     CARD_DELETE
        nop
        KEEP    R_DELETE
        STAGE_IS 21
        li      $a0, CHANNEL
        la      $a1, save_name
        jal     CARD_OPEN
        li      $a2, 1
        KEEP    R_OPEN
        jal     read_back
        nop
        KEEP    R_CLOSE
        # The library shut down (no operation in progress, its handler removed, its events
        # closed), then its BIOS-side stop.
        STAGE_IS 22
        jal     CARD_SHUTDOWN
        nop
        KEEP    R_SHUTDOWN
        jal     CARD_STOP
        nop
        KEEP    R_STOP
        lw      $ra, 24($sp)
        nop
        jr      $ra
        addiu   $sp, $sp, 32

# The next match, as a finished match leaves it for the reload: the play mode, side 0 on SIDE0,
# side 1 computer-driven (its three flags), the order list full of SIDE1 at position 1.
next_match:
        STAGE_IS 30
        li      $t0, PLAY_MODE
        sb      $t0, MODE($s0)
        li      $t0, SIDE0
        sb      $t0, SIDE0_SELECTION($s0)
        li      $t0, SIDE1
        sb      $t0, SIDE1_SELECTION($s0)
        sb      $zero, SIDE0_BYTE1($s0)
        sb      $zero, SIDE1_BYTE1($s0)
        sb      $zero, SIDE0_CPU($s0)
        li      $t1, 1
        sb      $t1, SIDE1_CPU($s0)
        la      $t2, SIDE1_INPUT_CPU
        sh      $t1, 0($t2)
        la      $t2, SIDE1_RECORD_CPU
        sb      $t1, 0($t2)
        addiu   $t2, $s0, ORDER_LIST
        addiu   $t3, $s0, ORDER_LIST + 13
1:      sb      $t0, 0($t2)
        addiu   $t2, $t2, 1
        bne     $t2, $t3, 1b
        nop
        li      $t0, 1
        jr      $ra
        sb      $t0, POSITION($s0)

save_name:
        .asciz  "BAFLOWSAVE"
scratch_name:
        .asciz  "BAFLOWTEMP"
every_name:
        .asciz  "*"
        .align  2
save_data:
        .set    i, 0
        .rept   SAVE_BYTES
        .byte   (i * 7 + 3) & 0xFF
        .set    i, i + 1
        .endr
more_data:
        .set    i, 0
        .rept   MORE_BYTES
        .byte   (i * 5 + 0x81) & 0xFF
        .set    i, i + 1
        .endr

        .org 0x800B9370 - BASE
        jr      $ra
        nop
