// Guest CPU runtime: public interface.
#pragma once

#include "core/cpu_state.h"
