// Handlers of the debug commands served so far (one per command, a few shared).
#pragma once

#include <cstdint>

// ---- trace rings, profiling and run-time tuning (debug_cmd_rings.cpp) ----
void handle_parity_ctl(int id, const char* line);
// The command table is searched by name and calls whichever row matches, so the handlers share one
// signature. id is the request's "id" key, 0 when absent, to be echoed in the reply; line is the
// whole request, from which a handler reads its own keys with the json_get readers. In normal
// service line points into a buffer that the next request overwrites, so text to be kept must be
// copied.
void handle_devtrace_ctl(int id, const char* line);
// Handlers run inside debug_server_poll on the thread that calls it, not on the I/O thread, so
// that thread's own work waits until the handler returns.
void handle_event_ring_clear(int id, const char* line);
void handle_event_ring_tail(int id, const char* line);
// A reply that passes the size limit, 67108864 bytes by default, is not cut short: serve_line
// discards it whole and sends an error reply instead. A long dump therefore needs a count or range
// that keeps it under the limit.
void handle_event_ring_dump(int id, const char* line);
void handle_parity_dump(int id, const char* line);
void handle_devtrace_dump(int id, const char* line);
// The per-second counts gathered by the phase sampler sit in s_phase. Their slots are reused every
// PHASE_SLOTS seconds, so a slot belongs to a given second only if its sec field equals that
// second.
void handle_phase_profile(int id, const char* line);
// The sampler's hot-address tables are hash tables in no useful order, and an address of 0 marks a
// free slot, so ranking them means scanning all PHOT_SLOTS entries. The phase totals also count
// samples that had no address or found no free slot, so the table counts may add up to less.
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
// The readers treat number strings differently: "10" is 16 through json_get_hex32 but 10 through
// json_get_int. A JSON number 10 is 10 through both, so the choice of reader is part of a
// command's contract.
void handle_read_ram(int id, const char* line);
void handle_write_ram(int id, const char* line);
void handle_mem_words(int id, const char* line);
// debug_server_init resets every slot of s_watchpoints when the server starts, so a session begins
// with no watchpoint set.
void handle_watch(int id, const char* line);
void handle_unwatch(int id, const char* line);
void handle_frame(int id, const char* line);
// The frame history ring is reserved at start-up, and debug_frame_history returns null if that
// reservation failed, so its readers have to test the pointer.
void handle_history(int id, const char* line);
void handle_get_frame(int id, const char* line);
void handle_frame_range(int id, const char* line);
void handle_frame_timeseries(int id, const char* line);
void handle_first_failure(int id, const char* line);
void handle_read_frame_ram(int id, const char* line);
// A snapshot slot's use is told by s_snapshot_active, kept apart from its address in
// s_snapshot_addrs. Start-up zeroes both for all SNAPSHOT_SLOTS slots.
void handle_set_snapshot(int id, const char* line);
void handle_get_snapshots(int id, const char* line);
// PSX_RECORD_FRAME can set s_rec_frame while the server starts, before any request is taken, so a
// very early frame can be chosen without a client having to connect in time.
void handle_record_frame(int id, const char* line);
void handle_record_frame_dump(int id, const char* line);
void handle_record_reads_dump(int id, const char* line);
void handle_frame_fingerprint(int id, const char* line);

// ---- liveness, execution control, input and probes (debug_cmd_control.cpp) ----
void handle_ping(int id, const char* line);
// debug_server_request_quit just sets a flag, so the reply to the quitting command can still be
// built and handed over. debug_server_poll looks at the flag after that and ends the process
// through finish_quit.
void handle_quit(int id, const char* line);
// Later commands still arrive through debug_server_poll, so whatever holds the emulation has to go
// on polling, or the command that resumes it cannot be served.
void handle_pause(int id, const char* line);
void handle_continue(int id, const char* line);
// A handler cannot wait in place for another command: while s_in_command is set, a nested
// debug_server_poll sends its heartbeat and returns.
void handle_step(int id, const char* line);
// The reply leaves after the handler has returned, and a connection carries one request. Work that
// spans several frames is therefore started by one request and asked about by later ones.
void handle_run_to_frame(int id, const char* line);
// The core reads pad overrides through the input_override and axis_override hooks.
// register_server_hooks installs them before the port is opened, so they are in place even if
// listening fails.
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
// Probes may be armed before the first command, because start-up passes the lists chosen by
// PSX_PC_PROBE and PSX_KQ_INTRO_PROBE to pc_probe_setup.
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
void handle_cdrom_state(int id, const char* line);
// A request may be a bare command name instead of a JSON object. No key is found then, and the
// readers return their fallback or report failure, so a handler needs a default or an error reply
// for each key it uses.
void handle_cdrom_sector_dump(int id, const char* line);
void handle_cdrom_sector_history(int id, const char* line);
void handle_cdrom_command_history(int id, const char* line);
void handle_cdrom_trace_dump(int id, const char* line);
// A command with nothing to report still needs a reply such as debug_reply_ok: an empty reply is
// not sent, and the client would see the connection close without a line.
void handle_cdrom_trace_clear(int id, const char* line);
void handle_cdrom_command_history_clear(int id, const char* line);
void handle_cdrom_sector_history_clear(int id, const char* line);
void handle_cdrom_timing_dump(int id, const char* line);
void handle_cdrom_timing(int id, const char* line);
void handle_cdrom_bursts(int id, const char* line);
void handle_cdrom_instant_rate(int id, const char* line);
void handle_cd_overwrite(int id, const char* line);
void handle_cd_read_log(int id, const char* line);
void handle_warm_cd_route(int id, const char* line);
void handle_turbo_loads(int id, const char* line);
void handle_irq_state(int id, const char* line);
void handle_vblank_rate(int id, const char* line);
void handle_cycles_to_next_event(int id, const char* line);
void handle_timers_state(int id, const char* line);
void handle_dma_state(int id, const char* line);
void handle_dma_trace_dump(int id, const char* line);
void handle_dma_trace_clear(int id, const char* line);
void handle_dma_cdrom_history(int id, const char* line);
void handle_mdec_state(int id, const char* line);
void handle_mdec_trace(int id, const char* line);
void handle_mdec_trace_clear(int id, const char* line);
void handle_fmv_state(int id, const char* line);
void handle_imask_trace(int id, const char* line);

// ---- serial port, pads, memory cards and BIOS event callbacks (debug_cmd_sio.cpp) ----
void handle_sio_state(int id, const char* line);
// Exceptions must not leave a handler. ls_suppress_end and the reset of s_in_command are plain
// statements after the call, so an escaping exception would skip both, and later polls would
// return without serving anything.
void handle_sio_arm_audit(int id, const char* line);
void handle_sio_burst_stats(int id, const char* line);
void handle_pace_state(int id, const char* line);
void handle_sio_trace(int id, const char* line);
void handle_sio_trace_window(int id, const char* line);
void handle_sio_irq_dump(int id, const char* line);
void handle_sio_irq_window(int id, const char* line);
void handle_sio_ctrl_reg_trace(int id, const char* line);
void handle_sio_ctrl_reg_window(int id, const char* line);
void handle_sio_ctrl_reg_clear(int id, const char* line);
void handle_sio_pc_trace(int id, const char* line);
void handle_sio_pc_window(int id, const char* line);
void handle_chain_trace(int id, const char* line);
void handle_mc_status(int id, const char* line);
void handle_card_buffer_dump(int id, const char* line);
void handle_card_txn_dump(int id, const char* line);
// A handler may call the writers several times: each call to debug_server_send_line appends one
// line, and the lines travel together as one reply. A list opened this way is closed with
// debug_send_list_end.
void handle_card_trace_dump(int id, const char* line);
void handle_card_read_summary(int id, const char* line);
void handle_card_read_summary_reset(int id, const char* line);
void handle_card_data_writes(int id, const char* line);
void handle_card_data_writes_reset(int id, const char* line);
void handle_card_handoff(int id, const char* line);
void handle_card_mgr_trace(int id, const char* line);
void handle_card_mgr_clear(int id, const char* line);
// The EVCB snapshots have a ring of their own, reserved at start-up. debug_ring gives null for it
// when the reservation failed.
void handle_evcb_snapshot(int id, const char* line);
void handle_evcb_walk_dump(int id, const char* line);
void handle_evcb_walk_stats(int id, const char* line);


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
// debug_request_file_name is the shared reader for output file names. When it returns false it has
// already sent the error reply, so its caller should return without sending another.
void handle_dirty_block_dump_file(int id, const char* line);
void handle_dirty_insn_dump_file(int id, const char* line);


// ---- GPU state and traces, widescreen, geometry correction and the GTE (debug_cmd_gpu.cpp) ----
void handle_gpu_state(int id, const char* line);
void handle_gpu_opcodes(int id, const char* line);
void handle_gpu_ring_stats(int id, const char* line);
void handle_gpu_frame_dump(int id, const char* line);
// The GP1 ring has 524288 records. At 128 characters each that makes 67108864 characters, the
// whole default reply limit, so a listing of the full ring at that width ends as an error reply.
void handle_gp1_dump(int id, const char* line);
void handle_a0_history(int id, const char* line);
void handle_c0_history(int id, const char* line);
void handle_capture_quads(int id, const char* line);
void handle_get_quads(int id, const char* line);
// Words sent through hex_words16 take four characters each. The console's whole 1024 by 512 VRAM
// is 524288 words, hence 2097152 characters, which fits within the default reply limit.
void handle_vram_peek(int id, const char* line);
void handle_present_ring(int id, const char* line);
void handle_latency(int id, const char* line);
void handle_vk_perf(int id, const char* line);
void handle_scanline(int id, const char* line);
void handle_ws_aspect(int id, const char* line);
void handle_ws_nw(int id, const char* line);
void handle_ws_margin(int id, const char* line);
void handle_ws_hud_mode(int id, const char* line);
void handle_ws_far_threshold(int id, const char* line);
void handle_ws_dome(int id, const char* line);
void handle_ws_dome_probe(int id, const char* line);
void handle_ws_aspect_cone_site(int id, const char* line);
void handle_ws_backdrop_stretch(int id, const char* line);
void handle_ws_dbg_stretch(int id, const char* line);
void handle_ws_backdrop_margin(int id, const char* line);
void handle_ws_backdrop_ring(int id, const char* line);
void handle_ws_ui_groups(int id, const char* line);
void handle_ws_census(int id, const char* line);
void handle_vorn_freshfix(int id, const char* line);
void handle_pgxp(int id, const char* line);
void handle_geom_correction(int id, const char* line);
void handle_gte_state(int id, const char* line);
void handle_gte_ring_dump(int id, const char* line);
void handle_gte_intpl_dump(int id, const char* line);
void handle_gte_frame_stats(int id, const char* line);
void handle_gte_latch_dump(int id, const char* line);


// ---- native overlays, code capture, compile job, function, dispatch and BIOS-call traces (debug_cmd_overlay.cpp) ----
void handle_overlay_loader_status(int id, const char* line);
void handle_overlay_candidates(int id, const char* line);
void handle_overlay_native_ring(int id, const char* line);
void handle_overlay_shadow_dump(int id, const char* line);
void handle_overlay_shadow_detail(int id, const char* line);
void handle_overlay_fp_dump(int id, const char* line);
void handle_overlay_rescan(int id, const char* line);
void handle_overlay_native_on(int id, const char* line);
void handle_overlay_native_off(int id, const char* line);
void handle_overlay_native_block(int id, const char* line);
void handle_overlay_irq_suppress_on(int id, const char* line);
void handle_overlay_irq_suppress_off(int id, const char* line);
void handle_overlay_irq_ratelimit(int id, const char* line);
void handle_overlay_native_event_granularity(int id, const char* line);
void handle_overlay_diff_on(int id, const char* line);
void handle_overlay_diff_off(int id, const char* line);
void handle_overlay_cps_probe(int id, const char* line);
void handle_overlay_capture_dump(int id, const char* line);
void handle_autocompile_status(int id, const char* line);
void handle_autocompile_run(int id, const char* line);
void handle_load_transitions(int id, const char* line);
void handle_overlay_dump(int id, const char* line);
void handle_insn_freeze(int id, const char* line);
void handle_insn_freeze_status(int id, const char* line);
void handle_insn_freeze_target(int id, const char* line);
void handle_insn_freeze_snapshot(int id, const char* line);
void handle_s3_smear_watch(int id, const char* line);
void handle_ra_load_watch(int id, const char* line);
void handle_dirty_insn_gate(int id, const char* line);
// function, dispatch and BIOS-call traces (debug_cmd_fn_trace.cpp)
void handle_fntrace_arm(int id, const char* line);
// Start-up may already have armed functions from PSX_FNTRACE_ARM, so the armed set need not be
// empty when the first command arrives.
void handle_fntrace_arm_clear(int id, const char* line);
void handle_fntrace_armed(int id, const char* line);
void handle_fntrace_clear(int id, const char* line);
void handle_fntrace_dump(int id, const char* line);
void handle_disp_ring(int id, const char* line);
void handle_unknown_dispatch_log(int id, const char* line);
void handle_dispatch_stats(int id, const char* line);
void handle_dispatch_check(int id, const char* line);
void handle_dispatch_tail(int id, const char* line);
void handle_bioscall_dump(int id, const char* line);
void handle_hle_dump(int id, const char* line);
void handle_bios_info(int id, const char* line);
void handle_kernel_bless(int id, const char* line);
void handle_fn_filter(int id, const char* line);
void handle_fn_disable(int id, const char* line);
void handle_fn_clear(int id, const char* line);
void handle_fn_stats(int id, const char* line);
// Function entries and exits are kept in two rings with the same number of slots but different
// record types. Each is reserved separately, so one can be missing while the other exists.
void handle_fn_entry_dump(int id, const char* line);
void handle_fn_exit_dump(int id, const char* line);
void handle_fn_entry_tail(int id, const char* line);


// ---- screenshots, display ring, buffer dumps, GL renderer diagnostics and frame timing (debug_cmd_display.cpp) ----
// The capture freeze frame (0: unset); only "capture_freeze" sets and reads it.
extern uint32_t g_capture_freeze_frame;
void handle_present_screenshot(int id, const char* line);
void handle_screenshot_file(int id, const char* line);
void handle_screenshot_hires(int id, const char* line);
void handle_wide_shot(int id, const char* line);
void handle_wide_full(int id, const char* line);
void handle_present_shot(int id, const char* line);
void handle_present_shot_seq(int id, const char* line);
void handle_display_ring_stats(int id, const char* line);
void handle_display_ring_get(int id, const char* line);
void handle_display_ring_aux(int id, const char* line);
void handle_dump_buffer(int id, const char* line);
// Since 0 stands for unset in g_capture_freeze_frame, frame 0 cannot be chosen as the freeze
// frame.
void handle_capture_freeze(int id, const char* line);
void handle_gl_coh_ring(int id, const char* line);
void handle_gl_present_ring(int id, const char* line);
void handle_gl_fbo_peek(int id, const char* line);
void handle_gl_vram_diff(int id, const char* line);
void handle_gl_interp(int id, const char* line);
void handle_gl_ws_ablate(int id, const char* line);
void handle_gl_wide_fast(int id, const char* line);
void handle_frame_perf(int id, const char* line);
void handle_synth_recurse(int id, const char* line);


// ---- write, read, MMIO, s-register, probe, thread, restore, interrupt-context and stack traces (debug_cmd_traces.cpp) ----
void handle_wtrace_range(int id, const char* line);
// The write trace does not start empty: debug_rings_init copies 22 default ranges into
// s_wtrace_ranges and sets s_wtrace_range_count to 22, so these already take up slots out of
// WTRACE_RANGE_SLOTS.
void handle_wtrace_arm(int id, const char* line);
void handle_wtrace_disarm(int id, const char* line);
void handle_wtrace_disarm_all(int id, const char* line);
void handle_wtrace_ranges(int id, const char* line);
void handle_wtrace_stats(int id, const char* line);
// debug_ring_clear discards just the ring's memory. Sequence numbers, heads and range tables live
// outside it and need their own reset where a trace is to start afresh.
void handle_wtrace_reset(int id, const char* line);
void handle_wtrace_dump(int id, const char* line);
// The boot and transition traces have their own rings and range counts, and debug_rings_init sets
// both counts to 1.
void handle_wtrace_boot_stats(int id, const char* line);
void handle_wtrace_boot_reset(int id, const char* line);
void handle_wtrace_boot_dump(int id, const char* line);
void handle_wtrace_boot_summary(int id, const char* line);
void handle_wtrace_all_stats(int id, const char* line);
void handle_wtrace_all_reset(int id, const char* line);
void handle_wtrace_all_dump(int id, const char* line);
void handle_wtrace_trans_stats(int id, const char* line);
void handle_wtrace_trans_reset(int id, const char* line);
void handle_wtrace_trans_dump(int id, const char* line);
void handle_call_focus_stats(int id, const char* line);
void handle_call_focus_reset(int id, const char* line);
void handle_call_focus_dump(int id, const char* line);
void handle_mmio_dump(int id, const char* line);
// MMIO writes and reads use two rings of the same size and record type, RING_MMIO_TRACE and
// RING_MMIO_RTRACE, so heavy traffic in one does not push records out of the other.
void handle_rtrace_dump(int id, const char* line);
void handle_mmio_clear(int id, const char* line);
void handle_rtrace_clear(int id, const char* line);
void handle_rtrace_stats(int id, const char* line);
void handle_rtrace_arm(int id, const char* line);
// Two ranges are set at start-up, 0x1F801800 to 0x1F801804 and 0x1F801070 to 0x1F801078.
void handle_rtrace_ranges(int id, const char* line);
void handle_sreg_trace_stats(int id, const char* line);
void handle_sreg_trace_clear(int id, const char* line);
void handle_sreg_trace_dump(int id, const char* line);
void handle_sreg_trace_find(int id, const char* line);
void handle_probe_trace(int id, const char* line);
void handle_probe_clear(int id, const char* line);
// append_thread_entry turns one thread-trace record into a JSON object and names its kind; a kind
// missing from its table appears as "unknown" beside the number.
void handle_thread_trace(int id, const char* line);
void handle_thread_trace_clear(int id, const char* line);
void handle_thread_ctx_ring(int id, const char* line);
void handle_restore_trace(int id, const char* line);
void handle_restore_trace_window(int id, const char* line);
void handle_restore_trace_clear(int id, const char* line);
void handle_d44_ring(int id, const char* line);
void handle_irqctx_ring(int id, const char* line);
void handle_sp_ring(int id, const char* line);
// A command can answer only while the emulation thread still polls. In a real hang the client gets
// the busy reply after about 30 seconds, whereas a JSON ping is answered by the I/O thread itself.
void handle_freeze_check(int id, const char* line);

