#include "frontend/frontend.h"

