// The game's CD-ROM library: its words, kind bytes, response areas and routine entries, and the
// small access forms its routines repeat (absolute loads and stores, controller register access
// through the library's register-address words, table lookups by command number).
#pragma once

#include "core/routine_kit.h"
#include "core/routine_kit_unaligned.h"

// A load or store that may fail (misaligned): the routine leaves.
#define CD_TRY(access)                                                                             \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace sdk_cd {

// ---- library words ----
constexpr uint32_t POSITION_FLAGS = 0x80074550;  // one word per command number
constexpr uint32_t COMPLETION_CALLBACK = 0x800745D8;
constexpr uint32_t READY_CALLBACK = 0x800745DC;
// Two thresholds apply: read_track_table prints its track listings only from level 2 up, compared
// as a signed number, while its failure text needs any nonzero level.
constexpr uint32_t TRACE_LEVEL = 0x800745E4;
constexpr uint32_t LAST_STATUS = 0x800745E8;
constexpr uint32_t LAST_STATUS_2 = 0x800745EC;
constexpr uint32_t LID_OPEN_COUNT = 0x800745F0;
constexpr uint32_t LAST_POSITION = 0x800745F4;
constexpr uint32_t LAST_MODE = 0x800745F8;
// This odd address, like the single-byte LAST_MODE before it, suits the byte forms load_byte and
// store_byte; a word access here is misaligned and makes a routine using CD_TRY leave.
constexpr uint32_t LAST_COMMAND = 0x800745F9;
constexpr uint32_t COMMAND_NAMES = 0x80074600;
// Indexes 0 to 27 reach the highest command number defined below, 0x1B.
constexpr uint32_t COMMAND_NAME_COUNT = 28;
constexpr uint32_t KIND_NAMES = 0x80074680;
constexpr uint32_t KIND_NAME_COUNT = 7;
// This table and the next three start 0x80 bytes apart, room for 32 words each, so command numbers
// up to 0x1F fit. table_word does not check the index: a larger one would read from the table that
// follows, or, after PARAMETER_COUNTS, from the register-address words at 0x800748A0.
constexpr uint32_t SECOND_RESPONSE_FLAGS = 0x800746A0;
constexpr uint32_t DATA_FLAGS = 0x80074720;
constexpr uint32_t STATUS_FLAGS = 0x800747A0;
constexpr uint32_t PARAMETER_COUNTS = 0x80074820;

// Register-address words: each holds the address of one controller or bus register.
constexpr uint32_t REG0_WORD = 0x800748A0;  // index / status
constexpr uint32_t REG1_WORD = 0x800748A4;  // command / response
constexpr uint32_t REG2_WORD = 0x800748A8;  // parameter / interrupt enable
constexpr uint32_t REG3_WORD = 0x800748AC;  // request / interrupt flags
constexpr uint32_t BUS_DELAY_WORD = 0x800748B0;
constexpr uint32_t SPU_BASE_WORD = 0x800748B4;
constexpr uint32_t RESET_NAME_TEXT = 0x800748BC;
constexpr uint32_t CD_TIMING_WORD = 0x800748D4;
constexpr uint32_t DPCR_WORD = 0x800748D8;
constexpr uint32_t DMA3_MADR_WORD = 0x800748DC;
constexpr uint32_t DMA3_BCR_WORD = 0x800748E0;
constexpr uint32_t DMA3_CHCR_WORD = 0x800748E4;
// This is an entry inside PARAMETER_COUNTS, not a separate word: 0x80074820 + 4 * 0x19 =
// 0x80074884. A change here alters what the table gives for command 0x19.
constexpr uint32_t COMMAND_19_PARAMETER_COUNT = 0x80074884;

// Interrupt kinds of the command in flight and of the data side.
constexpr uint32_t COMPLETION_KIND = 0x800748B8;
// The three kinds are neighbouring bytes, so a word store at the first would overwrite the other
// two as well.
constexpr uint32_t READY_KIND = 0x800748B9;
constexpr uint32_t DATA_END_KIND = 0x800748BA;
// Values 1 to 5 are the controller's own interrupt numbers. audio_ready receives one in a0 and
// keeps only its low byte before comparing; in CD-audio mode with auto-pause, KIND_DATA_END means
// that a track has finished.
constexpr uint32_t KIND_COMMAND_SENT = 0, KIND_DATA_READY = 1, KIND_COMPLETE = 2, KIND_ACKNOWLEDGED = 3,
                   KIND_DATA_END = 4, KIND_ERROR = 5;

// Read engine words set by the start-up.
constexpr uint32_t READ_END_HOOK = 0x80074900;
constexpr uint32_t READ_TRANSFER_MODE = 0x80074934;
// R_TRANSFER is a second name for READ_TRANSFER_MODE at 0x80074934, between R_SAVED_DMA and
// R_RESPONSE, so a write through either name changes both.
constexpr uint32_t R_COUNT = 0x80074904, R_BUFFER = 0x80074908, R_DEST = 0x8007490C, R_MODE = 0x80074910,
                   R_LENGTH = 0x80074914, R_LEFT = 0x80074918, R_PROGRESS = 0x8007491C, R_START = 0x80074920,
                   R_EXPECTED = 0x80074924, R_SAVED_COMPLETION = 0x80074928, R_SAVED_READY = 0x8007492C,
                   R_SAVED_DMA = 0x80074930, R_TRANSFER = READ_TRANSFER_MODE, R_RESPONSE = 0x80074938;
// In bytes these are 0x200 * 4 = 2048, 0x249 * 4 = 2340 and 0x246 * 4 = 2328. A full sector is
// 2352 bytes: 2340 leaves out the 12 sync bytes, and 2328 also leaves out the 4 header and 8
// subheader bytes.
constexpr uint32_t LENGTH_DATA = 0x200, LENGTH_WHOLE = 0x249, LENGTH_RAW = 0x246;  // words per sector
// At 60 vertical blanks a second these are 1 and 20 seconds; at 50 they are 1.2 and 24 seconds.
constexpr int32_t STALL_VBLANKS = 60, TOTAL_VBLANKS = 1200;
constexpr uint32_t HEADER_TEXT = 0x80012524, LID_TEXT = 0x8001253C, RESTART_TEXT = 0x80012554;
// The bits are 0x80, 0x40 and 0x20 in that order. The check in cd_audio tests only 0xC0, so a
// drive that is reading but neither playing nor seeking counts as having stopped, and PLAY_ENDED
// is set.
constexpr uint32_t STATUS_BUSY_BITS = 0xE0;  // playing, seeking, reading

// Stream buffer.
constexpr uint32_t STREAM_BUFFER = 0x80098068;
constexpr uint32_t STREAM_SLOTS = 0x8009806C;
constexpr uint32_t STREAM_READ_MODE = 0x800980A0;
constexpr uint32_t STREAM_WORD_28 = 0x80098028, STREAM_HALF_2C = 0x8009802C, STREAM_START_FLAG = 0x80098030,
                   STREAM_WORD_34 = 0x80098034, STREAM_WORD_38 = 0x80098038, STREAM_WORD_40 = 0x80098040,
                   STREAM_FLAG = 0x80098044, STREAM_TAKEOVER_INDEX = 0x8009804C, STREAM_MARK_INDEX = 0x80098050,
                   STREAM_WORD_54 = 0x80098054, STREAM_WORD_58 = 0x80098058;
constexpr uint32_t HANDED_POSITION = 0x8009A648, HANDED_VALUE = 0x8009A64C, HAND_OFF_CALLBACK = 0x8009A658,
                   STREAM_FIFTH = 0x8009A65C;
constexpr uint32_t STOP_SELECTOR = 0x800745FC, STOP_BYTE_1 = 0x80074AF0, STOP_BYTE_2 = 0x80074AFC;
constexpr uint32_t SLOT_READY = 2, SLOT_WRAP = 1, SLOT_TAKEN = 4;
constexpr uint32_t STREAM_READ_SLOT = STREAM_WORD_54;
// A 2048-byte sector less the 32-byte stream header.
constexpr uint32_t STREAM_DATA_BYTES = 2016;
constexpr uint32_t STREAM_CD_INDEX_WORD = 0x80074B60, STREAM_DPCR_WORD = 0x80074B78, STREAM_DICR_WORD = 0x80074B7C;
// Each DMA channel has 16 bytes of registers, so a channel's block is the base plus 16 * channel.
// For channel 3 that gives 0x1F8010B0, with its control word at 0x1F8010B8.
constexpr uint32_t DMA_REGISTER_BASE = 0x1F801080, DMA_CHCR_BASE = 0x1F801088;
constexpr uint32_t DMA_START_POLLS = 0x10000;
constexpr uint32_t DMA_BUSY_FORMAT = 0x80012644;
constexpr uint32_t STREAM_SEEKING = 0x80098060, STREAM_START_FRAME = 0x8009803C, STREAM_END_FRAME = 0x8009805C;

// Response areas (8 bytes each).
constexpr uint32_t COMPLETION_RESPONSE = 0x80098070;
constexpr uint32_t READY_RESPONSE = 0x80098078;
// The three areas are packed without gaps and this one ends at TIMEOUT_DEADLINE (0x80098088), so a
// copy of more than 8 bytes would overwrite the time-out record.
constexpr uint32_t DATA_END_RESPONSE = 0x80098080;

// The wait time-out record.
constexpr uint32_t TIMEOUT_DEADLINE = 0x80098088;
constexpr uint32_t TIMEOUT_PASSES = 0x8009808C;
constexpr uint32_t TIMEOUT_NAME = 0x80098090;
// 960 vertical blanks are 16 seconds at 60 a second and 19.2 seconds at 50.
constexpr uint32_t TIMEOUT_VBLANKS = 960;
constexpr int32_t TIMEOUT_PASS_LIMIT = 0x3C0000;

// ---- texts and tables of the game image ----
constexpr uint32_t STARTUP_FAILED_TEXT = 0x800120B4;
constexpr uint32_t UNKNOWN_NAME_TEXT = 0x800120D4;
constexpr uint32_t TIMEOUT_TEXT = 0x80012220;
constexpr uint32_t TIMEOUT_FORMAT = 0x80012230;
constexpr uint32_t ERROR_TEXT = 0x8001224C;
constexpr uint32_t ERROR_FORMAT = 0x80012258;
constexpr uint32_t UNEXPECTED_TEXT = 0x80012274;
constexpr uint32_t UNEXPECTED_FORMAT = 0x80012288;
constexpr uint32_t CAUSE_JUMP_TABLE = 0x80012294;
constexpr uint32_t COMPLETION_WAIT_NAME = 0x800122A8;
constexpr uint32_t DATA_READY_WAIT_NAME = 0x800122B0;
constexpr uint32_t COMMAND_TRACE_FORMAT = 0x800122BC;
constexpr uint32_t MISSING_PARAMETERS_FORMAT = 0x800122C4;
constexpr uint32_t TRANSMISSION_NAME = 0x800122D4;
constexpr uint32_t RESET_TEXT = 0x80012310;
constexpr uint32_t RESET_FORMAT = 0x8001231C;
constexpr uint32_t DMA_WAIT_NAME = 0x80012328;

// ---- file search ----
constexpr uint32_t HELD_DIRECTORY = 0x800748F0;
constexpr uint32_t LOADED_LID_COUNT = 0x800748F4;
constexpr uint32_t FILE_CACHE = 0x800980A8;
// The cache takes 24 * 64 = 1536 (0x600) bytes and ends exactly at PATH_TABLE: 0x800980A8 + 0x600
// = 0x800986A8. Raising either number would run into the path table.
constexpr uint32_t FILE_RECORD_BYTES = 24, FILE_CACHE_RECORDS = 64;
constexpr uint32_t PATH_TABLE = 0x800986A8;
// The table takes 44 * 128 = 5632 (0x1600) bytes, which ends exactly at SECTOR_BUFFER, so there is
// no room for a further entry.
constexpr uint32_t PATH_ENTRY_BYTES = 44, PATH_TABLE_ENTRIES = 128;
constexpr uint32_t SECTOR_BUFFER = 0x80099CA8;
// One sector fills the buffer up to 0x8009A4A8, which is TRACK_TABLE. Reading a longer sector into
// it would overwrite the CD-audio track starts.
constexpr uint32_t SECTOR_BYTES = 2048;
// ISO 9660 reserves sectors 0 to 15 for the system, so the first volume descriptor is in sector
// 16.
constexpr uint32_t VOLUME_DESCRIPTOR_SECTOR = 16;
constexpr uint32_t READ_MODE_DATA = 0x80;  // 2048-byte sectors
constexpr uint32_t STANDARD_ID_TEXT = 0x800123EC;
constexpr uint32_t OWN_ENTRY_NAME = 0x800124DC, PARENT_ENTRY_NAME = 0x800124E0;
constexpr uint32_t TOO_DEEP_FORMAT = 0x80012334, NOT_FOUND_FORMAT = 0x80012350, DIR_LOAD_FAILED_FORMAT = 0x80012368,
                   SEARCHING_FORMAT = 0x80012384, FOUND_FORMAT = 0x800123A4, NOT_IN_DIR_FORMAT = 0x800123B0,
                   DESCRIPTOR_FAILED_FORMAT = 0x800123C0, NOT_ISO_FORMAT = 0x800123F4,
                   PATH_TABLE_FAILED_FORMAT = 0x80012424, PATH_TABLE_FORMAT = 0x80012448,
                   PATH_ENTRY_FORMAT = 0x80012468, PATH_COUNT_FORMAT = 0x8001247C,
                   DIR_FAILED_FORMAT = 0x800124A0, DIR_READ_FORMAT = 0x800124C0, DIR_RECORD_FORMAT = 0x800124E4,
                   DIR_COUNT_FORMAT = 0x80012500;
constexpr uint32_t PATH_SEPARATOR = 0x5C;
// Equal to the eight directory levels that ISO 9660 allows.
constexpr uint32_t MAX_LOOKUPS = 8;
// Twelve characters hold a full 8.3 name with its dot: 8 + 1 + 3.
constexpr uint32_t FILE_NAME_COMPARE = 12;

// ---- CD-audio player ----
constexpr uint32_t PLAY_COUNT = 0x80074940, PLAY_LIST = 0x80074944, PLAY_INDEX = 0x80074AD4,
                   PLAY_ENDED = 0x80074AD8, PLAY_REPEAT = 0x80074ADC;
// PLAY_LIST has 400 bytes before PLAY_INDEX, which is 100 words: 99 tracks and the closing 0.
// cd_audio stops copying at this limit and then writes the 0, so a larger limit would let that 0
// land on PLAY_INDEX.
constexpr uint32_t PLAY_LIST_MAX = 99;
// The 400 bytes before TRACK_COUNT hold 100 four-byte entries: the disc's end in entry 0, then up
// to 99 track starts. play_entry finds a start at TRACK_TABLE + 4 * track, so track 2 is at
// 0x8009A4B0. A count of 0 makes cd_audio give up and set PLAY_INDEX to -1.
constexpr uint32_t TRACK_TABLE = 0x8009A4A8, TRACK_COUNT = 0x8009A638;
// Auto-pause makes the controller report a data end when a track finishes, and that report is what
// moves audio_ready to the next entry. cd_audio therefore sends this mode before it starts the
// first entry.
constexpr uint32_t AUDIO_MODE = 3;  // CD audio on, auto-pause on
constexpr uint32_t TABLE_FAILED_TEXT = 0x80012574, TRACK_END_FORMAT = 0x8001259C, AUDIO_ERROR_FORMAT = 0x800125C8,
                   TRACK_RANGE_TEXT = 0x800125E4, TRACKS_FORMAT = 0x80012604, TRACK_ENTRY_FORMAT = 0x80012614,
                   TRACKS_FAILED_TEXT = 0x80012630;

// ---- controller bits ----
constexpr uint32_t STATUS_LID_OPEN = 0x10;
// 0x1D joins lid open (0x10), identification error (8), seek error (4) and error (1). Bit 0x02 is
// left out because it only says that the motor is on.
constexpr uint32_t STATUS_ERROR_BITS = 0x1D;
constexpr uint32_t REG0_RESPONSE_WAITING = 0x20;
// These two bits select the bank, which decides what registers 1 to 3 mean, so the index has to be
// written before a banked register is used.
constexpr uint32_t REG0_INDEX = 3;
// The low three bits of the interrupt flags hold the interrupt number, which matches the KIND_
// values above.
constexpr uint32_t REG3_CAUSE = 7;
constexpr uint32_t BUS_DELAY_NORMAL = 0x1325;
constexpr uint32_t BUS_DELAY_WAITED_READ = 0x1323;
constexpr uint32_t REG0_DATA_WAITING = 0x40;
constexpr uint32_t REG3_REQUEST_DATA = 0x80;
constexpr uint32_t REG3_APPLY_VOLUMES = 0x20;
constexpr uint32_t CD_TIMING_WAITED_READ = 0x00020943;
constexpr uint32_t CD_TIMING_STARTED_READ = 0x21020843;
// DPCR gives each channel four bits, the highest being its enable: 3 * 4 + 3 = bit 15. It has to
// be merged into the existing value, since the other bits control the other channels.
constexpr uint32_t DPCR_DMA3_ENABLE = 0x8000;
// The upper half counts blocks and the lower half the words in each. One block of sector data is
// 0x10000 | 0x200 = 0x10200, which moves 512 words.
constexpr uint32_t BCR_ONE_BLOCK = 0x10000;
// Bit 24 starts a transfer when written and reads back as set until it is done; both start values
// below contain it.
constexpr uint32_t CHCR_BUSY = 0x01000000;
constexpr uint32_t CHCR_WAITED_READ = 0x11000000;
// Compared with the waited form, this adds chopping (bit 8, with its processor window in bits 20
// to 22), which gives the processor turns on the bus while the transfer runs.
constexpr uint32_t CHCR_STARTED_READ = 0x11400100;
constexpr uint32_t SPU_MAIN_LEFT = 0x180, SPU_MAIN_RIGHT = 0x182, SPU_CONTROL = 0x1AA, SPU_CD_LEFT = 0x1B0,
                   SPU_CD_RIGHT = 0x1B2, SPU_CURRENT_LEFT = 0x1B8, SPU_CURRENT_RIGHT = 0x1BA;
// The largest positive setting of a main volume register in fixed mode, where bit 15 is clear and
// bit 14 is the sign.
constexpr uint32_t SPU_FULL_VOLUME = 0x3FFF;
// Bit 15 enables the SPU, bit 14 lifts the mute and bit 0 lets CD audio into the mix.
constexpr uint32_t SPU_CONTROL_CD_ON = 0xC001;

// ---- commands ----
constexpr uint32_t CMD_GET_STATUS = 0x01;
constexpr uint32_t CMD_SET_POSITION = 0x02;
constexpr uint32_t CMD_SET_MODE = 0x0E;
constexpr uint32_t CMD_INITIALISE = 0x0A;
constexpr uint32_t CMD_MUTE_OFF = 0x0C;
constexpr uint32_t CMD_READ_NO_RETRY = 0x1B;
constexpr uint32_t CMD_READ = 0x06;
constexpr uint32_t CMD_PAUSE = 0x09;
// play_entry passes the address of the track's table entry as a1, so playback is aimed at a
// minute, second and frame and not at a track number.
constexpr uint32_t CMD_PLAY = 0x03;
// Response bytes 1 and 2 are the first and last track in BCD. With 0x01 and 0x12, from_bcd gives 1
// and 12, and read_track_table returns 12 - 1 + 1 = 12.
constexpr uint32_t CMD_GET_TRACK_COUNT = 0x13;
// The parameter is a BCD track number: for track 12, read_track_table divides by 10 and sends 1 <<
// 4 | 2 = 0x12. The answer has only minute and second, hence the frame of 0 in each entry.
constexpr uint32_t CMD_GET_TRACK_START = 0x14;

// ---- event identity of the delivery routines ----
constexpr uint32_t CD_EVENT_CLASS = 0xF0000003;
constexpr uint32_t EVENT_COMMAND_END = 0x20, EVENT_DATA_READY = 0x40;

// ---- neighbours (game SDK system layer) ----
constexpr uint32_t FRAME_SYNC = 0x800623DC;
constexpr uint32_t IN_INTERRUPT_DISPATCH = 0x80062740;
constexpr uint32_t BIOS_PRINT_TEXT = 0x8006C064;
constexpr uint32_t BIOS_PRINTF = 0x8006C13C;
constexpr uint32_t BIOS_DELIVER_EVENT = 0x8006C1AC;
constexpr uint32_t ENTER_CRITICAL = 0x8006C24C;
constexpr uint32_t EXIT_CRITICAL = 0x8006C25C;
constexpr uint32_t BIOS_STRCMP = 0x8006C09C;
constexpr uint32_t BIOS_STRNCMP = 0x8006C0AC;
constexpr uint32_t BIOS_MEMCPY = 0x8006C0DC;
constexpr uint32_t INTERRUPT_SERVICE_PREPARE = 0x800625EC;
constexpr uint32_t REGISTER_INTERRUPT_ROUTINE = 0x8006261C;
constexpr uint32_t SET_DMA_CALLBACK = 0x8006264C;
constexpr uint32_t CD_INTERRUPT_LINE = 2;
constexpr uint32_t DMA_SLOT_CD = 3;

// ---- library routines ----
constexpr uint32_t SET_STREAM_BUFFER = 0x8006309C;
constexpr uint32_t START_UP = 0x800630CC;
constexpr uint32_t DELIVER_COMMAND_END = 0x80063150;
constexpr uint32_t DELIVER_DATA_READY = 0x80063178;
constexpr uint32_t DELIVER_READ_END = 0x800631A0;
constexpr uint32_t GET_LAST_STATUS = 0x800631CC;
constexpr uint32_t GET_LAST_MODE = 0x800631DC;
constexpr uint32_t GET_LAST_COMMAND = 0x800631EC;
constexpr uint32_t GET_LAST_POSITION = 0x800631FC;
constexpr uint32_t RESET_BY_MODE = 0x80063208;
constexpr uint32_t FLUSH_PASS_THROUGH = 0x80063274;
constexpr uint32_t SET_TRACE_LEVEL = 0x80063294;
constexpr uint32_t COMMAND_NAME = 0x800632A8;
constexpr uint32_t KIND_NAME = 0x800632DC;
// The check in cd_audio calls this with a0 = 1 and its response buffer. On a result of 0 it leaves
// the buffer unread and just returns the current index, so only a nonzero result leads to a look
// at the status.
constexpr uint32_t COMPLETION_PASS_THROUGH = 0x80063310;
constexpr uint32_t DATA_READY_PASS_THROUGH = 0x80063330;
// read_track_table keeps v0 from its first call, made with 0, and passes it back on both its
// success and its failure path. Any new way out of that routine must do the same, or the caller's
// callback stays removed.
constexpr uint32_t SET_COMPLETION_CALLBACK = 0x80063350;
// The stop in cd_audio passes 0 here before it pauses, so a data end that arrives meanwhile cannot
// make audio_ready start the next entry.
constexpr uint32_t SET_READY_CALLBACK = 0x80063364;
constexpr uint32_t ISSUE = 0x80063378;
constexpr uint32_t ISSUE_NO_WAIT = 0x800634B4;
// Callers here take only v0 = 1 as success. On any other value read_track_table abandons the whole
// table, while the stop in cd_audio looks at the lid bit to decide whether to pause again.
constexpr uint32_t ISSUE_AND_COMPLETE = 0x800635E8;
constexpr uint32_t SET_MIX = 0x80063734;
constexpr uint32_t READ_SECTOR_DATA = 0x80063754;
constexpr uint32_t START_SECTOR_DATA = 0x80063774;
constexpr uint32_t SET_CD_DMA_CALLBACK = 0x80063794;
constexpr uint32_t WAIT_SECTOR_DATA = 0x800637B8;
constexpr uint32_t SECTOR_TO_LOCATION = 0x800637D8;
constexpr uint32_t LOCATION_TO_SECTOR = 0x800638DC;
constexpr uint32_t HANDLER = 0x8006395C;
constexpr uint32_t CASE_ACKNOWLEDGE = 0x80063BB8;
constexpr uint32_t CASE_COMPLETE = 0x80063CB8;
constexpr uint32_t CASE_DATA_READY = 0x80063D04;
constexpr uint32_t CASE_DATA_END = 0x80063D84;
constexpr uint32_t CASE_ERROR = 0x80063E04;
constexpr uint32_t HANDLER_EPILOGUE = 0x80063EA4;
constexpr uint32_t COMPLETION_WAIT = 0x80063EB8;
constexpr uint32_t DATA_READY_WAIT = 0x80064138;
constexpr uint32_t TRANSMIT = 0x80064400;
constexpr uint32_t WRITE_MIX = 0x8006480C;
constexpr uint32_t FLUSH = 0x80064894;
constexpr uint32_t SOUND_DEFAULTS = 0x80064968;
constexpr uint32_t LIGHT_RESET = 0x80064A58;
constexpr uint32_t RESET = 0x80064AA4;
constexpr uint32_t DMA_WAIT = 0x80064C84;
constexpr uint32_t DMA_READ = 0x80064DEC;
constexpr uint32_t DMA_READ_START = 0x80064EEC;
constexpr uint32_t SET_COMMAND_19_COUNT = 0x80064FD8;
constexpr uint32_t CD_INTERRUPT = 0x80064FE4;
constexpr uint32_t FILE_SEARCH = 0x800650BC;
constexpr uint32_t NAME_COMPARE = 0x80065394;
constexpr uint32_t VOLUME_LOAD = 0x800653B4;
constexpr uint32_t DIRECTORY_LOOKUP = 0x80065678;
constexpr uint32_t DIRECTORY_LOAD = 0x8006571C;
constexpr uint32_t SECTOR_READ = 0x800659B8;
constexpr uint32_t READ_DATA_READY = 0x80065A2C;
constexpr uint32_t READ_DMA_DONE = 0x80065C8C;
constexpr uint32_t READ_RESTART = 0x80065D58;
constexpr uint32_t READ_STOP = 0x80065F48;
constexpr uint32_t READ_START = 0x80065FDC;
constexpr uint32_t READ_WAIT = 0x800660DC;
constexpr uint32_t READ_STATUS = READ_WAIT;
constexpr uint32_t SET_READ_END_HOOK = 0x800661A4;
constexpr uint32_t SET_READ_TRANSFER_MODE = 0x800661B8;
constexpr uint32_t STREAM_READ_START = 0x800661DC;
constexpr uint32_t CD_AUDIO = 0x8006628C;
constexpr uint32_t AUDIO_READY = 0x80066494;
// The entry to play is not an argument: it is read from PLAY_INDEX, so callers must set that word
// first. cd_audio and audio_ready both do so, and each call also clears PLAY_ENDED.
constexpr uint32_t PLAY_ENTRY = 0x80066560;
constexpr uint32_t READ_TRACKS = 0x8006667C;
constexpr uint32_t READ_TRACK_TABLE = 0x800666A0;
constexpr uint32_t STREAM_READY_CALLBACK = 0x80066260;
constexpr uint32_t STREAM_HAND_OFF = 0x800669AC;
constexpr uint32_t STREAM_DATA_READY = 0x80066CFC;
constexpr uint32_t STREAM_RESET = 0x800668CC;
constexpr uint32_t STREAM_STOP = 0x8006692C;
constexpr uint32_t STREAM_POSITION = 0x80066A38;
constexpr uint32_t STREAM_CONFIGURE = 0x80066A9C;
constexpr uint32_t CLEAR_STREAM_SLOTS = 0x80066BDC;
constexpr uint32_t STREAM_CONFIG_WORDS = 0x80066CDC;
constexpr uint32_t COPY_WORDS = 0x80067618;
constexpr uint32_t STREAM_DMA_START = 0x80067644;
constexpr uint32_t STREAM_RELEASE_FRAME = 0x80066B2C, STREAM_GET_FRAME = 0x80066C1C;
constexpr uint32_t MOVIE_HOOK = 0x80072570;
constexpr uint32_t MOVIE_DMA_CALLBACK = 0x80072598;

// ---- access forms ----

using rk::here;
using rk::load_unaligned;
using rk::store_unaligned;

// The 0x8000 makes up for the signed low part. For 0x8009A4A8 the upper half becomes 0x800A0000
// and the low part -0x5B58, which add up to the address again; plain truncation would end 0x10000
// too low. The PLAY_ words all give 0x80070000, which is why one base in s1 reaches them all.
constexpr uint32_t hi_part(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }
constexpr int16_t lo_part(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }

// lui rt, %hi(a) (one instruction).
inline void lui(CPUState* ctx, uint32_t rt, uint32_t value)
{
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, value);
}

// addiu/ori rt, zero, value (one instruction).
inline void li1(CPUState* ctx, uint32_t rt, uint32_t value)
{
    // Counted steps must add up to the number the enclosing PSX_BLOCK declares. The block at
    // 0x8006639C declares 2: one from here and one from the store after it.
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, value);
}

// lui + addiu (two instructions).
inline void la(CPUState* ctx, uint32_t rt, uint32_t address)
{
    rk::steps(ctx, 2);
    rk::set(ctx, rt, address);
}

// lui rt; lw rt, %lo(a)(rt): 2 instructions.
inline bool load_word(CPUState* ctx, uint32_t rt, uint32_t address)
{
    // rt serves as its own base, so no other register changes, but its old value is gone even if
    // the load then fails.
    lui(ctx, rt, hi_part(address));
    return rk::lw(ctx, here(), rt, rt, lo_part(address));
}

// lui rt; lbu rt, %lo(a)(rt): 2 instructions.
inline void load_byte(CPUState* ctx, uint32_t rt, uint32_t address)
{
    lui(ctx, rt, hi_part(address));
    rk::lb(ctx, rt, rt, lo_part(address), false);
}

// lui at; sw rt, %lo(a)(at): 2 instructions.
inline bool store_word(CPUState* ctx, uint32_t rt, uint32_t address)
{
    // The address goes through at, which leaves rt intact: cd_audio stores the track count from v0
    // and then still tests v0. For the same reason rt must not be at itself.
    lui(ctx, rk::AT, hi_part(address));
    return rk::sw(ctx, here(), rt, rk::AT, lo_part(address));
}

// lui at; sb rt, %lo(a)(at): 2 instructions.
inline void store_byte(CPUState* ctx, uint32_t rt, uint32_t address)
{
    lui(ctx, rk::AT, hi_part(address));
    rk::sb(ctx, here(), rt, rk::AT, lo_part(address));
}

// A controller register read through its address word: lui rt; lw rt, word; lbu rt, 0(rt):
// 3 instructions.
inline bool cd_read(CPUState* ctx, uint32_t rt, uint32_t address_word)
{
    // rt holds the upper half, then the register's address, then the byte. The early return keeps
    // a failed load from being used as an address.
    if (!load_word(ctx, rt, address_word))
        return false;
    rk::lb(ctx, rt, rt, 0, false);
    return true;
}

// A controller register write through its address word, the address loaded into scratch:
// lui scratch; lw scratch, word; sb rt, 0(scratch): 3 instructions.
inline bool cd_write(CPUState* ctx, uint32_t rt, uint32_t address_word, uint32_t scratch = rk::V1)
{
    // scratch is overwritten before rt is stored, so the two must differ; a value held in v1 needs
    // another scratch register.
    if (!load_word(ctx, scratch, address_word))
        return false;
    rk::sb(ctx, here(), rt, scratch, 0);
    return true;
}

// The word of a per-command table for the index in index_reg:
// sll rt, index, 2; lui at; addu at, rt; lw rt, %lo(table)(at): 4 instructions.
inline bool table_word(CPUState* ctx, uint32_t rt, uint32_t table, uint32_t index_reg)
{
    rk::steps(ctx, 3);
    // The index is read before rt is loaded, so both may be the same register. For command 2 in
    // PARAMETER_COUNTS, at becomes 0x80070008 and the offset 0x4820 leads to 0x80074828.
    rk::set(ctx, rk::AT, hi_part(table) + (rk::reg(ctx, index_reg) << 2));
    return rk::lw(ctx, here(), rt, rk::AT, lo_part(table));
}

// The register table's upper half in base (lui base: 1); the access forms below then take
// lw scratch, word(base) and the access (2 instructions), the word reloaded each time.
inline void table_base(CPUState* ctx, uint32_t base) { lui(ctx, base, hi_part(REG0_WORD)); }

inline bool cd_write_at(CPUState* ctx, uint32_t rt, uint32_t address_word, uint32_t base, uint32_t scratch)
{
    // base must already hold the value set by table_base, and scratch must differ from rt.
    // Choosing scratch equal to base would destroy the base for later accesses.
    if (!rk::lw(ctx, here(), scratch, base, lo_part(address_word)))
        return false;
    rk::sb(ctx, here(), rt, scratch, 0);
    return true;
}

inline bool cd_read_at(CPUState* ctx, uint32_t rt, uint32_t address_word, uint32_t base)
{
    if (!rk::lw(ctx, here(), rt, base, lo_part(address_word)))
        return false;
    rk::lb(ctx, rt, rt, 0, false);
    return true;
}

inline bool word_write_at(CPUState* ctx, uint32_t rt, uint32_t address_word, uint32_t base, uint32_t scratch)
{
    // The && keeps the store from running when the register's address could not be loaded; a false
    // result may come from either access.
    return rk::lw(ctx, here(), scratch, base, lo_part(address_word)) && rk::sw(ctx, here(), rt, scratch, 0);
}

inline bool word_read_at(CPUState* ctx, uint32_t rt, uint32_t address_word, uint32_t base)
{
    // The first load puts the register's address in rt and the second replaces it with the
    // register's value.
    return rk::lw(ctx, here(), rt, base, lo_part(address_word)) && rk::lw(ctx, here(), rt, rt, 0);
}

// Byte-by-byte copy of n bytes: n x (lbu t0, i(src); sb t0, i(dst)): 2n instructions.
inline void copy_bytes(CPUState* ctx, uint32_t dst_reg, uint32_t src_reg, int16_t n)
{
    // Bytes go from the lowest offset up, and n of 0 or less copies nothing. t0 is overwritten on
    // each pass, so it cannot be the source or destination register; 8 bytes cost 16 instructions.
    for (int16_t i = 0; i < n; ++i) {
        rk::lb(ctx, rk::T0, src_reg, i, false);
        rk::sb(ctx, here(), rk::T0, dst_reg, i);
    }
}

} // namespace sdk_cd
