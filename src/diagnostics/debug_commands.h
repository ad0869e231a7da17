// Handlers of the debug commands served so far (one per command, a few shared).
#pragma once

// ---- trace rings, profiling and run-time tuning (debug_cmd_rings.cpp) ----
void handle_parity_ctl(int id, const char* line);
void handle_devtrace_ctl(int id, const char* line);
void handle_event_ring_clear(int id, const char* line);
void handle_event_ring_tail(int id, const char* line);
void handle_event_ring_dump(int id, const char* line);
void handle_parity_dump(int id, const char* line);
void handle_devtrace_dump(int id, const char* line);
void handle_phase_profile(int id, const char* line);
void handle_phase_hot(int id, const char* line);
void handle_idle_skip(int id, const char* line);
void handle_vsync_query_hle(int id, const char* line);
void handle_data_shards(int id, const char* line);
void handle_lockstep(int id, const char* line);
void handle_lockstep_func(int id, const char* line);
void handle_starv_ring(int id, const char* line);
void handle_xlate(int id, const char* line);

// ---- registers, memory, watchpoints and frame history (debug_cmd_memory.cpp) ----
void handle_get_registers(int id, const char* line);
void handle_read_ram(int id, const char* line);
void handle_write_ram(int id, const char* line);
void handle_mem_words(int id, const char* line);
void handle_watch(int id, const char* line);
void handle_unwatch(int id, const char* line);
void handle_frame(int id, const char* line);
void handle_history(int id, const char* line);
void handle_get_frame(int id, const char* line);
void handle_frame_range(int id, const char* line);
void handle_frame_timeseries(int id, const char* line);
void handle_first_failure(int id, const char* line);
void handle_read_frame_ram(int id, const char* line);
void handle_set_snapshot(int id, const char* line);
void handle_get_snapshots(int id, const char* line);
void handle_record_frame(int id, const char* line);
void handle_record_frame_dump(int id, const char* line);
void handle_record_reads_dump(int id, const char* line);
void handle_frame_fingerprint(int id, const char* line);

// ---- liveness, execution control, input and probes (debug_cmd_control.cpp) ----
void handle_ping(int id, const char* line);
void handle_quit(int id, const char* line);
void handle_pause(int id, const char* line);
void handle_continue(int id, const char* line);
void handle_step(int id, const char* line);
void handle_run_to_frame(int id, const char* line);
void handle_set_input(int id, const char* line);
void handle_press(int id, const char* line);
void handle_clear_input(int id, const char* line);
void handle_pad_status(int id, const char* line);
void handle_input_route_append(int id, const char* line);
void handle_input_route_start(int id, const char* line);
void handle_input_route_stop(int id, const char* line);
void handle_input_route_clear(int id, const char* line);
void handle_input_route_status(int id, const char* line);
void handle_savestate(int id, const char* line);
void handle_savestate_status(int id, const char* line);
void handle_turbo(int id, const char* line);
void handle_turbo_state(int id, const char* line);
void handle_dirty_break_range(int id, const char* line);
void handle_dirty_break_clear(int id, const char* line);
void handle_dirty_break_state(int id, const char* line);
void handle_cyc_watch(int id, const char* line);
void handle_cyc_watch_dump(int id, const char* line);
void handle_cyc_watch_clear(int id, const char* line);
void handle_pc_probe_arm(int id, const char* line);
void handle_pc_probe_dump(int id, const char* line);
void handle_pc_probe_clear(int id, const char* line);
void handle_callret_watch(int id, const char* line);
void handle_xprobe(int id, const char* line);
void handle_xprobe_arm(int id, const char* line);
void handle_xprobe_watch(int id, const char* line);
void handle_ce_profile(int id, const char* line);
void handle_stack_profile(int id, const char* line);
void handle_game_options(int id, const char* line);

// ---- CD-ROM drive, disc loading, DMA, MDEC and movies, timers and interrupts (debug_cmd_cdrom.cpp) ----


// ---- serial port, pads, memory cards and BIOS event callbacks (debug_cmd_sio.cpp) ----


// ---- SPU, audio output, dirty RAM and code validity (debug_cmd_spu.cpp) ----
void handle_spu_status(int id, const char* line);
void handle_spu_voices(int id, const char* line);
void handle_spu_ram(int id, const char* line);
void handle_spu_events(int id, const char* line);
void handle_spu_events_reset(int id, const char* line);
void handle_audio_events(int id, const char* line);
void handle_audio_stats(int id, const char* line);
void handle_audio_wav(int id, const char* line);
void handle_turbo_audio_sink(int id, const char* line);
// dirty RAM and code validity (debug_cmd_dirty_ram.cpp)
void handle_dirty_ram_stats(int id, const char* line);
void handle_dirty_ram_unsupported(int id, const char* line);
void handle_dirty_block_log(int id, const char* line);
void handle_dirty_flow_log(int id, const char* line);
void handle_dirty_insn_log(int id, const char* line);
void handle_dirty_block_dump_file(int id, const char* line);
void handle_dirty_insn_dump_file(int id, const char* line);


// ---- GPU state and traces, widescreen, geometry correction and the GTE (debug_cmd_gpu.cpp) ----


// ---- native overlays, code capture, compile job, function, dispatch and BIOS-call traces (debug_cmd_overlay.cpp) ----


// ---- screenshots, display ring, buffer dumps, GL renderer diagnostics and frame timing (debug_cmd_display.cpp) ----


// ---- write, read, MMIO, s-register, probe, thread, restore, interrupt-context and stack traces (debug_cmd_traces.cpp) ----

