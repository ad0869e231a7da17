// The CD driver's answers on a disc of a data track and an audio track: the track-time walk
// over both tracks, then the audio track played with position reports up to its data end. The
// commands go straight to the controller with the driver's current-operation word set as its
// own calls would set it; the driver's interrupt handlers take the answers. Results go to the
// result block.
#include "guest.h"

int test_event(u32 handle);
BIOS_STUB(test_event, 0xB0, 0x0B)

#define CD_INDEX (*(volatile unsigned char*)0x1F801800)
#define CD_COMMAND (*(volatile unsigned char*)0x1F801801)
#define CD_PARAMETER (*(volatile unsigned char*)0x1F801802)
#define CD_CURRENT (*(volatile u32*)0x5F10)
#define CD_EVENTS ((volatile u32*)0x4BD4)
#define CD_BYTE(a) (*(volatile unsigned char*)(a))
#define CD_REPORT ((volatile unsigned char*)0x4BE8)
#define CD_ERROR 0
#define CD_DATA_END 1
#define CD_REPORT_EVENT 2
#define CD_COMPLETE 3

// Sends command with its parameter bytes (count of them), the current operation set to code.
static void cd_command(u32 code, u32 command, const unsigned char* parameters, int count)
{
    CD_CURRENT = code;
    CD_INDEX = 0;
    for (int i = 0; i < count; ++i)
        CD_PARAMETER = parameters[i];
    CD_COMMAND = (unsigned char)command;
}

static int wait_cd(int i)
{
    for (int n = 0; n < 2000000; ++n)
        if (test_event(CD_EVENTS[i]) == 1)
            return 1;
    return 0;
}

static inline void enter_critical(void)
{
    __asm__ volatile("li $a0, 1\n syscall\n" ::: "a0", "v0", "memory");
}

void _start(void)
{
    exit_critical();

    // The walk: GetTN, then GetTD of track 1 and of track 2; each track's start minute and
    // second at 3t and 3t + 1.
    cd_command(0x13, 0x13, 0, 0);
    RESULT[1] = wait_cd(CD_COMPLETE) | (CD_CURRENT == 0xFFFF) << 1;
    RESULT[2] = CD_BYTE(0x5EE1) | CD_BYTE(0x5EE2) << 8 | CD_BYTE(0x5EE3) << 16;
    RESULT[3] = CD_BYTE(3) | CD_BYTE(4) << 8 | CD_BYTE(6) << 16 | CD_BYTE(7) << 24;

    // Reports on (mode 0x04), then Play of track 2: the acknowledge is accepted, each report
    // lands in the report bytes with its event, and the data end ends the play.
    static const unsigned char report_mode = 0x04, track_two = 0x02, plain_mode = 0x00;
    cd_command(0x0E, 0x0E, &report_mode, 1);
    RESULT[4] = wait_cd(CD_COMPLETE) | (CD_CURRENT == 0xFFFF) << 1;
    cd_command(0x03, 0x03, &track_two, 1);
    RESULT[5] = wait_cd(CD_COMPLETE) | (CD_CURRENT == 3) << 1;
    RESULT[6] = wait_cd(CD_REPORT_EVENT);
    RESULT[7] = CD_REPORT[0] | CD_REPORT[1] << 8 | CD_REPORT[2] << 16;
    u32 reports = 1, ended = 0;
    for (int n = 0; n < 20000000 && !ended; ++n) {
        if (test_event(CD_EVENTS[CD_REPORT_EVENT]) == 1)
            ++reports;
        ended = test_event(CD_EVENTS[CD_DATA_END]) == 1;
    }
    RESULT[8] = ended | (CD_CURRENT == 0xFFFF) << 1;
    RESULT[9] = reports;
    cd_command(0x0E, 0x0E, &plain_mode, 1);
    RESULT[10] = wait_cd(CD_COMPLETE);

    // The walk again, its acknowledge taken with the parameter FIFO full (sixteen bytes pushed
    // while interrupts were off): the walk cannot ask for the first track, and the driver
    // recovers with Init, whose completion is the error event.
    enter_critical();
    cd_command(0x13, 0x13, 0, 0);
    for (int i = 0; i < 16; ++i)
        CD_PARAMETER = 0;
    exit_critical();
    RESULT[11] = wait_cd(CD_ERROR) | (CD_CURRENT == 0xFFFF) << 1;
    RESULT[12] = CD_BYTE(0x5EE3) | CD_BYTE(0x5EEC) << 8 | CD_BYTE(0x5EED) << 16 | CD_BYTE(0x5EE8) << 24;
    RESULT[0] = RESULT_DONE;
    halt_here();
}
