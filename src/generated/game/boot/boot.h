// The game's start-up, its outermost state loop and the disc stream player's request queue.
#pragma once

#include "core/routine_kit.h"

namespace boot {

// ---- start-up ----
constexpr uint32_t START = 0x80012B30;          // entry point of the executable
// Lies 0x14 bytes past MAIN_RETURN, with RAM_TOP_WORD between the two, so that word's address is
// in the middle of the start-up code.
constexpr uint32_t CD_START_UP = 0x80012BEC;    // reached by running on past the main call
// Only 8 bytes before START, room for two MIPS instructions.
constexpr uint32_t EMPTY = 0x80012B28;
// One word ahead of CD_INIT_FAILED_TEXT, at the very bottom of the executable's addresses listed
// here.
constexpr uint32_t NO_CODE = 0x80010000;
constexpr uint32_t MAIN = 0x80019430;
constexpr uint32_t MAIN_RETURN = 0x80012BD8;
// The span is 0x800A0828 - 0x8007BD38 = 0x24AF0 bytes, or 37564 words. It covers the stream slots,
// the side records and the demo position, while STREAM_PREFIX and the track and demo tables sit
// below it and keep their loaded contents.
constexpr uint32_t CLEAR_FIRST = 0x8007BD38;    // zero-initialised area, first word
constexpr uint32_t CLEAR_END = 0x800A0828;      // ... up to here (exclusive)
constexpr uint32_t RAM_TOP_WORD = 0x80012BE0;   // physical stack top
constexpr uint32_t STACK_RESERVE = 0x800733A8;
// Signed 16-bit offsets from here reach 0x800739AC to 0x800839AB. STREAM_PREFIX, for example, is
// gp + 4 and GAME_STATE_POINTER is gp + 0x3DC.
constexpr uint32_t GAME_GP = 0x8007B9AC;
constexpr uint32_t HEAP_INIT = 0x8006C14C;      // A0:39 stub
constexpr uint32_t PRINT = 0x8006C13C;          // A0:3F stub
constexpr uint32_t CD_INIT = 0x800630CC;
constexpr uint32_t CD_TRACE_LEVEL = 0x80063294;
constexpr uint32_t CD_INIT_FAILED_TEXT = 0x80010004;

// ---- disc stream player ----
constexpr uint32_t STREAM_BASE = 0x8007C170;    // two 256-byte request slots
// Starts exactly where the slots end: 0x8007C170 + 2 * 0x100 = 0x8007C370. A larger slot or a
// third one would overwrite it.
constexpr uint32_t STREAM_STATE = 0x8007C370;
// This word and STREAM_WRITE, the next one, are both inside the cleared area, so clearing it
// leaves them equal at 0.
constexpr uint32_t STREAM_READ = 0x8007C3A8;
constexpr uint32_t STREAM_WRITE = 0x8007C3AC;
constexpr uint32_t STREAM_PREFIX = 0x8007B9B0;
constexpr uint32_t STREAM_RING_FULL_TEXT = 0x80010018;
constexpr uint32_t STREAM_RESET = 0x80012C24;
constexpr uint32_t STREAM_QUEUE = 0x80012C40;
// An address 0x10C bytes past STREAM_QUEUE and before STREAM_STEP, with its own host function,
// queue_stream_tail.
constexpr uint32_t STREAM_QUEUE_TAIL = 0x80012D4C;
constexpr uint32_t STREAM_STEP = 0x80012DB8;
// 236 bytes, which leaves 256 - 236 = 20 bytes of a request slot for everything besides the path.
constexpr uint32_t PATH_LIMIT = 0xEC;

// ---- top-level game-state machine ----
constexpr uint32_t STATE_MACHINE = 0x80018CEC;
// 0x34 bytes into the state machine, past its opening instructions.
constexpr uint32_t STATE_LOOP = 0x80018D20;
constexpr uint32_t STATE_TABLE = 0x80010244;
// Indexes run from 0 to 27.
constexpr uint32_t STATE_COUNT = 28;
constexpr uint32_t STATE_FALLBACK = 0x800191E4;
constexpr uint32_t BAD_STATE_TEXT = 0x800100B8;
// Above CLEAR_END, so the start-up clear does not reach it. The MODULE_ addresses below are all
// higher than this one and depend on what is loaded here.
constexpr uint32_t MODULE_LOAD = 0x800A4400;
constexpr uint32_t DRAIN_STEPS = 240;

// Callees of the state machine.
constexpr uint32_t FRAME_SYNC = 0x800623DC;
constexpr uint32_t PLAY_FRAMES = 0x80015918;
constexpr uint32_t BETWEEN_MATCHES = 0x80016DA0;
constexpr uint32_t LOADED_SCREEN = 0x80016B70;
// The digits in this name, as in MODE_6634 and the MODULE_ names, are just the low half of the
// address.
constexpr uint32_t MODE_734C = 0x8001734C;
constexpr uint32_t MODE_6634 = 0x80016634;
constexpr uint32_t MATCH_PREPARATION = 0x80017800;
constexpr uint32_t MATCH_START = 0x80017D98;
constexpr uint32_t DEMO_SET_UP = 0x80017FA4;
constexpr uint32_t INTRO_SCREEN = 0x800182D4;
constexpr uint32_t PLAY_SET_UP = 0x80014B78;
constexpr uint32_t CPU_CONTROL_RECORD = 0x80048B04;
constexpr uint32_t SET_CPU_CLASS = 0x80054EB8;
constexpr uint32_t SCENE_SET_UP = 0x800255B8;
constexpr uint32_t INPUT_BYTE_123 = 0x8002BE34;
constexpr uint32_t SEQUENCE_RESULT = 0x8004A64C;
constexpr uint32_t SEQUENCE_NUMBER = 0x8004A5FC;
constexpr uint32_t SEQUENCE_ARGUMENT = 0x8004A624;
constexpr uint32_t OVERLAY_FRAME = 0x8004C398;
constexpr uint32_t COPY_INPUTS = 0x8001BD20;
constexpr uint32_t MATCH_BYTE = 0x80036AA4;
constexpr uint32_t FILE_NAME = 0x80046BE4;
constexpr uint32_t READ_FILE = 0x8001A864;
constexpr uint32_t SHOW_TEXT = 0x8001A4AC;
constexpr uint32_t EFFECT_STEP = 0x800513DC;
constexpr uint32_t CLEAR_TRANSITION = 0x80051AE8;
constexpr uint32_t BLANK_TRANSITION = 0x80051AF4;
// 0x4954 bytes above MODULE_LOAD.
constexpr uint32_t MODULE_8D54 = 0x800A8D54;
constexpr uint32_t MODULE_91B4 = 0x800A91B4;
constexpr uint32_t MODULE_9858 = 0x800A9858;
constexpr uint32_t MODULE_2FDC = 0x800B2FDC;
constexpr uint32_t MODULE_4154 = 0x800B4154;
constexpr uint32_t MODULE_47D0 = 0x800B47D0;
constexpr uint32_t MODULE_9370 = 0x800B9370;

void start(CPUState* ctx);
void cd_start_up(CPUState* ctx);
void empty(CPUState* ctx);
void no_code(CPUState* ctx);
// Takes the guest address to begin at separately from ctx, unlike the other routines declared
// here.
void state_machine(CPUState* ctx, uint32_t entry);
void reset_stream(CPUState* ctx);
void queue_stream(CPUState* ctx);
void queue_stream_tail(CPUState* ctx);

} // namespace boot

namespace boot {

constexpr uint32_t STREAM_STOP = 0x800131CC;
constexpr uint32_t STREAM_MIX = 0x80013210;
constexpr uint32_t STREAM_TRACK = 0x80013248;
constexpr uint32_t STREAM_DRAIN = 0x800132EC;
constexpr uint32_t STREAM_WAIT_RUNNING = 0x8001337C;
// Spans 0x90 bytes up to STREAM_MUSIC, the same as STREAM_DRAIN up to STREAM_WAIT_RUNNING. They
// are separate guest addresses, so each needs its own constant.
constexpr uint32_t STREAM_DRAIN_TWIN = 0x80013400;
constexpr uint32_t STREAM_MUSIC = 0x80013490;
constexpr uint32_t STREAM_STEP_ONCE = 0x80013574;
constexpr uint32_t CD_MIX = 0x8007C3A0;
constexpr uint32_t TRACK_TABLE = 0x800725BC;
constexpr uint32_t STREAM_FILE_NAME = 0x8007B9B8;
constexpr uint32_t GAME_STATE_POINTER = 0x8007BD88;
constexpr uint32_t CD_APPLY_MIX = 0x80063734;
constexpr uint32_t SPU_CD_VOLUME = 0x8005C82C;
constexpr uint32_t SPU_CD_MIX = 0x8005ABBC;

} // namespace boot

namespace boot {

constexpr uint32_t MATCH_RESET = 0x80013594;
constexpr uint32_t FACE_OTHER = 0x8001365C;
constexpr uint32_t SET_FACINGS = 0x80013730;
constexpr uint32_t COMMIT_MOVES = 0x80013790;
// Side n is at base + n * 0x2D0, so side 1 is at 0x8007CB88. SIDE_OBJECT has a different stride,
// 0xFC, which puts its side 1 at 0x8008912C.
constexpr uint32_t SIDE_RECORD = 0x8007C8B8;     // 0x2D0 bytes per side
constexpr uint32_t SIDE_OBJECT = 0x80089030;     // 0xFC bytes per side
constexpr uint32_t TURN_UP = 0x8001D104;         // facing 0x2000
constexpr uint32_t TURN_DOWN = 0x8001D0D8;       // facing 0x8000

} // namespace boot

namespace boot {

constexpr uint32_t MATCH_BYTE_STATE = 0x80017D34;
constexpr uint32_t MODULE_COMMAND_2_STATE = 0x80017D74;

} // namespace boot

namespace boot {

// Lies 0x284 bytes into DEMO_SET_UP, and DEMO_SET_UP_EXIT 0x310 bytes in, both before INTRO_SCREEN
// begins.
constexpr uint32_t DEMO_SET_UP_SCENE = 0x80018228;
constexpr uint32_t DEMO_SET_UP_EXIT = 0x800182B4;
constexpr uint32_t DEMO_TABLE = 0x800727C4;
constexpr uint32_t DEMO_RECORDING = 0x8007D090;
constexpr uint32_t DEMO_POSITION = 0x8007BDB8;
// At gp + 0x28, below CLEAR_FIRST, so unlike DEMO_POSITION it is not zeroed by the start-up clear.
constexpr uint32_t DEMO_COUNTER = 0x8007B9D4;

} // namespace boot

namespace boot {

// 0x514 bytes past MATCH_PREPARATION and 0x20 before MATCH_BYTE_STATE.
constexpr uint32_t MATCH_PREPARATION_END = 0x80017D14;

} // namespace boot
