# The entry probe with a text that reaches over the boot shell's code (0x80030000-0x80033B5B)
# with words the shell's RAM copy does not hold.
    .set noreorder
    .text
    .global _start
_start:
    lui   $t0, 0x8018
    sw    $a0, 4($t0)
    sw    $a1, 8($t0)
    sw    $sp, 12($t0)
    sw    $fp, 16($t0)
    lui   $t1, 0x600D
    ori   $t1, $t1, 0xF00D
    sw    $t1, 0($t0)
1:  j     1b
    nop
    .fill (0x23C00 - (. - _start)) / 4, 4, 0x0BADC0DE
