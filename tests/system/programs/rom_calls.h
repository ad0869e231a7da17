// Calls of BIOS routines by their ROM address, for the routines no call-table row names, and
// the kernel words the file layer leaves its state in.
#pragma once

#include "guest.h"

#define ROM_STUB(name, address)                                                                   \
    __asm__(".set push\n.set noreorder\n.global " #name "\n.type " #name ",@function\n" #name  \
            ":\n  lui $t2, %hi(" #address ")\n  addiu $t2, $t2, %lo(" #address ")\n  jr $t2\n"    \
            "  nop\n.set pop\n");

#define LAST_ERROR (*(volatile u32*)0x4BF0)

// One file control block of the file layer, as a device function gets it.
typedef struct {
    u32 mode, unit;
    unsigned char* buffer;
    int count;
    u32 position, device_flags, error, device, private0, private1, descriptor;
} Fcb;

// A device descriptor: the 80 bytes the installation copies into the device table.
typedef struct {
    const char* name;
    u32 flags, block_size;
    const char* description;
    void* init;
    void* open;
    void* transfer;
    void* close;
    void* control;
    void* read_direct;
    void* write_direct;
    void* name_operation;
    void* unused48;
    void* search_first;
    void* search_next;
    void* unit_operation;
    void* unused64;
    void* two_name_operation;
    void* remove;
    void* unused76;
} Device;
