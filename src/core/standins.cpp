#include "core/core.h"
#include "core/exception_state.h"
#include "core/idle_skip.h"

#include "core/records.h"

#include <cstdio>
#include <filesystem>
#include <initializer_list>


// Stand-in for the recursion record.
uint32_t g_psx_recursion_func = 0;
// Stand-in for the recent-function ring.
uint32_t g_psx_recent_fn[64] = {};
// Stand-in for the recent-function count.
uint32_t g_psx_recent_fn_i = 0;
// Stand-in for the resume-context site: none active.
int psx_irq_resume_context_snapshot_site() { return 0; }
// Stand-in for the resume-context safe PC: none.
uint32_t psx_irq_resume_context_snapshot_pc() { return 0; }
