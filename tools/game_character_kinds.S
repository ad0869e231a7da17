# The helper calls of the synthetic game's shared computer character (tools/game_kinds.py): the
# run-time entry that the kind-2 routine calls on every frame of its computer side; and side 1's
# update with its latch and hold (k_update, below). Included by
# the character's generated source, which places it and gives k_rows, k_results, k_wants (the
# latch bits each kind's hold waits for, by type), the rows and the K_ symbols.
#
# Once per load of the file (while results word 0 is 0) it runs the rows of k_rows: a row is
# nine words, the routine (0 ends the rows), a0-a3 and the stack words sp+0x10..sp+0x1C of the
# call; each call's v0 goes to results word 1 + row, and word 0 becomes the number of rows run.
# Then it sets K_HOLD to 1 and waits until the host clears it (the test reads the results and the
# records they changed), and marks K_HELPERS in K_SEEN.
# Position-independent: the load base is found from the return address of a bal.

kinds_hook:
        addiu   $sp, $sp, -64
        sw      $ra, 60($sp)
        sw      $s0, 56($sp)
        sw      $s1, 52($sp)
        sw      $s2, 48($sp)
        bal     k_here
        nop
k_here: la      $t0, k_here
        subu    $t1, $ra, $t0
        la      $t0, k_results
        addu    $s1, $t1, $t0
        lw      $t2, 0($s1)
        nop
        bnez    $t2, k_out
        nop
        la      $t0, k_rows
        addu    $s0, $t1, $t0
        move    $s2, $zero
k_next: lw      $t9, 0($s0)
        nop
        beqz    $t9, k_end
        nop
        lw      $t0, 20($s0)
        lw      $t1, 24($s0)
        lw      $t2, 28($s0)
        lw      $t3, 32($s0)
        sw      $t0, 16($sp)
        sw      $t1, 20($sp)
        sw      $t2, 24($sp)
        sw      $t3, 28($sp)
        lw      $a0, 4($s0)
        lw      $a1, 8($s0)
        lw      $a2, 12($s0)
        lw      $a3, 16($s0)
        jalr    $t9
        nop
        addiu   $s2, $s2, 1
        sll     $t0, $s2, 2
        addu    $t0, $t0, $s1
        sw      $v0, 0($t0)
        b       k_next
        addiu   $s0, $s0, 36
k_end:  sw      $s2, 0($s1)
        li      $t0, 1
        sw      $t0, K_HOLD($s1)
1:      lw      $t0, K_HOLD($s1)
        nop
        bnez    $t0, 1b
        nop
        lw      $t0, K_SEEN($s1)
        nop
        ori     $t0, $t0, K_HELPERS
        sw      $t0, K_SEEN($s1)
k_out:  lw      $ra, 60($sp)
        lw      $s0, 56($sp)
        lw      $s1, 52($sp)
        lw      $s2, 48($sp)
        jr      $ra
        addiu   $sp, $sp, 64

# Side 1's update, through its type's entry: the shared update, then the latch of the states the
# test looks for and the hold once the kind's are latched. Each frame ORs into K_SEEN (a word of
# the file, so each load starts it at 0): K_ATTACK an attack variant (160, 390 or 2050 up),
# K_HELD_160 variant 160 held by the kind (the record's command and mark 248, its byte +2 at 2
# or its press 0x0040), K_HELD_390 and K_HELD_2110 in those variants held (248), K_HELD_2130
# held or in command 11, K_SEEN_2050 variant 2050, K_MOVED the sequence-started byte (+0x18)
# at 1, K_SCRIPTED the script pointer (+0x1C) past command list 1's step, K_REPLAY the replay of
# move 0x34 at its hold step (working command 0x24, step codes 1 and 1, press 0x0020, sequence
# entry 1 at step 4 in state 0x16), K_ROUND_END the round-end sequence (selector 50),
# K_FLOW_AFTER the screens after it (selector 60) once it ran. The first fighting frame that
# finds the bits of k_wants (by the object's type) latched, with side 0's life above
# K_LIFE_MARGIN (no knock-down in the next frames), sets K_HELD and K_HOLD to 2 and waits
# until the host clears K_HOLD.
        .equ K_OBJECT, 0x8008912C
        .equ K_CPU_RECORD, 0x80095DD0
        .equ K_LIST_1, 0x80095B90 + 56 * 4
        .equ K_PROGRESS, 0x8008FE00     # side 1's sequence entry 1: +2 step, +6 state
        .equ K_SELECTOR, 0x8007BBC8
        .equ K_FIGHTING, 0x80091FD9
        .equ K_LIFE_0, 0x8007C8B8

k_update:
        addiu   $sp, $sp, -24
        sw      $ra, 20($sp)
        sw      $a0, 16($sp)
        bal     update
        nop
        lw      $a0, 16($sp)
        nop
        beqz    $a0, k_done
        nop
        bal     k_base
        nop
k_base: la      $t0, k_base
        subu    $t9, $ra, $t0
        la      $t0, k_results
        addu    $t8, $t9, $t0           # t8: the results
        lw      $t7, K_SEEN($t8)
        li      $t0, K_OBJECT
        lhu     $t1, 0x46($t0)          # t1: the variant
        li      $t2, K_CPU_RECORD
        lhu     $t3, 0xA($t2)           # t3: the command
        lhu     $t4, 0xC($t2)
        li      $t5, 248
        move    $t6, $zero              # t6: held by the kind
        bne     $t3, $t5, 1f
        nop
        bne     $t4, $t5, 1f
        nop
        li      $t6, 1
1:      li      $t5, 160
        beq     $t1, $t5, 2f
        li      $t5, 390
        beq     $t1, $t5, 2f
        sltiu   $t5, $t1, 2050
        bnez    $t5, 3f
        nop
2:      ori     $t7, $t7, K_ATTACK
3:      li      $t5, 160
        bne     $t1, $t5, 5f
        lbu     $t4, 2($t2)
        lhu     $a1, 8($t2)
        li      $t5, 2
        beq     $t4, $t5, 4f
        li      $t5, 0x40
        beq     $a1, $t5, 4f
        nop
        beqz    $t6, 5f
        nop
4:      ori     $t7, $t7, K_HELD_160
5:      li      $t5, 390
        bne     $t1, $t5, 6f
        nop
        beqz    $t6, 6f
        nop
        ori     $t7, $t7, K_HELD_390
6:      li      $t5, 2110
        bne     $t1, $t5, 7f
        nop
        beqz    $t6, 7f
        nop
        ori     $t7, $t7, K_HELD_2110
7:      li      $t5, 2130
        bne     $t1, $t5, 9f
        li      $t5, 11
        beq     $t3, $t5, 8f
        nop
        beqz    $t6, 9f
        nop
8:      ori     $t7, $t7, K_HELD_2130
9:      li      $t5, 2050
        bne     $t1, $t5, 10f
        nop
        ori     $t7, $t7, K_SEEN_2050
10:     lbu     $t4, 0x18($t2)
        li      $t5, 1
        bne     $t4, $t5, 11f
        nop
        ori     $t7, $t7, K_MOVED
11:     li      $t0, K_LIST_1
        lw      $t4, 0($t0)
        lw      $t5, 0x1C($t2)
        beqz    $t4, 12f
        addiu   $t4, $t4, 2
        bne     $t4, $t5, 12f
        nop
        ori     $t7, $t7, K_SCRIPTED
12:     li      $t5, 0x24
        bne     $t3, $t5, 13f
        lhu     $t4, 0x1A($t2)          # step codes: low byte +0x1A, high +0x1B
        li      $t5, 0x0101
        bne     $t4, $t5, 13f
        lhu     $t4, 8($t2)
        li      $t5, 0x20
        bne     $t4, $t5, 13f
        lui     $t0, %hi(K_PROGRESS)
        lhu     $t4, %lo(K_PROGRESS + 2)($t0)
        li      $t5, 4
        bne     $t4, $t5, 13f
        lhu     $t4, %lo(K_PROGRESS + 6)($t0)
        li      $t5, 0x16
        bne     $t4, $t5, 13f
        nop
        ori     $t7, $t7, K_REPLAY
13:     li      $t0, K_SELECTOR
        lbu     $t4, 0($t0)
        li      $t5, 50
        bne     $t4, $t5, 14f
        li      $t5, 60
        ori     $t7, $t7, K_ROUND_END
14:     bne     $t4, $t5, 15f
        andi    $t5, $t7, K_ROUND_END
        beqz    $t5, 15f
        nop
        ori     $t7, $t7, K_FLOW_AFTER
15:     sw      $t7, K_SEEN($t8)
        # The hold, once a load.
        andi    $t5, $t7, K_HELD
        bnez    $t5, k_done
        lui     $t0, %hi(K_OBJECT)
        lhu     $t4, %lo(K_OBJECT + 0x5C)($t0)  # the type: the kind
        nop
        sltiu   $t5, $t4, K_KINDS
        beqz    $t5, k_done
        sll     $t4, $t4, 2
        la      $t0, k_wants
        addu    $t0, $t0, $t9
        addu    $t0, $t0, $t4
        lw      $t4, 0($t0)
        nop
        and     $t5, $t7, $t4
        bne     $t5, $t4, k_done
        lui     $t0, %hi(K_FIGHTING)
        lbu     $t4, %lo(K_FIGHTING)($t0)
        li      $t5, 1
        bne     $t4, $t5, k_done
        lui     $t0, %hi(K_LIFE_0)
        lh      $t4, %lo(K_LIFE_0)($t0)
        nop
        slti    $t5, $t4, K_LIFE_MARGIN + 1
        bnez    $t5, k_done
        nop
        ori     $t7, $t7, K_HELD
        sw      $t7, K_SEEN($t8)
        li      $t5, 2
        sw      $t5, K_HOLD($t8)
16:     lw      $t5, K_HOLD($t8)
        nop
        bnez    $t5, 16b
        nop
k_done: lw      $ra, 20($sp)
        nop
        jr      $ra
        addiu   $sp, $sp, 24
