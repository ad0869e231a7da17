# The helper calls of the synthetic game's shared computer character (tools/game_kinds.py): the
# run-time entry that the kind-2 routine calls on every frame of its computer side. Included by
# the character's generated source, which places it and gives k_rows, k_results and the rows.
#
# Once per load of the file (while results word 0 is 0) it runs the rows of k_rows: a row is
# nine words, the routine (0 ends the rows), a0-a3 and the stack words sp+0x10..sp+0x1C of the
# call; each call's v0 goes to results word 1 + row, and word 0 becomes the number of rows run.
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
k_out:  lw      $ra, 60($sp)
        lw      $s0, 56($sp)
        lw      $s1, 52($sp)
        lw      $s2, 48($sp)
        jr      $ra
        addiu   $sp, $sp, 64
