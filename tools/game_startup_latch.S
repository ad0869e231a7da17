# The start-up image's latch (make_game_disc.py --startup-latch): the sound library's tick
# handler word names this routine, which goes on to the library's handler. The start-up screen
# starts the sound library after its first image's upload and reads its second image some thirty
# frames later, which rewrites the image-upload record (gp+0x398: mode, colours, pixels, height,
# palette x and y, width, image x and y). The first tick that finds an upload in the record (its
# image x not 0) copies the nine words to LATCH and sets DONE; later ticks only go on.

        .set noreorder
        .set noat

        .equ RECORD, 0x8007BD44         # the image-upload record
        .equ LATCH, 0x801FFF80          # its copy, above the stack's top
        .equ DONE, LATCH + 36           # 1 once copied
        .equ TICK_HANDLER, 0x8005B35C   # the sound library's own

        .text
        .globl _start
_start:
        lui     $t0, %hi(LATCH)
        addiu   $t0, $t0, %lo(LATCH)
        lw      $t1, DONE - LATCH($t0)
        lui     $t2, %hi(RECORD)
        bnez    $t1, 2f
        addiu   $t2, $t2, %lo(RECORD)
        lw      $t1, 28($t2)            # image x
        addiu   $t4, $t2, 36
        beqz    $t1, 2f
        move    $t3, $t0
1:      lw      $t1, 0($t2)
        addiu   $t2, $t2, 4
        sw      $t1, 0($t3)
        bne     $t2, $t4, 1b
        addiu   $t3, $t3, 4
        li      $t1, 1
        sw      $t1, DONE - LATCH($t0)
2:      j       TICK_HANDLER
        nop
