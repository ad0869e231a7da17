// Stages of the mod plan resolution, shared by its units.
#pragma once

#include "mods/mods.h"

namespace CorvantisV4 {

using ModActiveSet = std::map<std::string, const ModPackage*>;

const ModSelection& selection_for(const ModSelectionMap& selections, const std::string& package_id);

// ---- resolution_contributions.cpp ----

// Appends what each package of plan.packages contributes under its selection.
void add_contributions(const ModSelectionMap& selections, const ModActiveSet& active, ModResolution& plan);

// ---- plan_checks.cpp ----

// Merges identical entries and rejects colliding ones, with diagnostics.
void check_whole_plan(ModResolution& plan);

}  // namespace CorvantisV4
