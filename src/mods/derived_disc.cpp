#include "mods/mod_runtime.h"

namespace CorvantisV4 {

bool materialize_derived_disc(const RuntimeMods&, const ModResolution& plan, std::filesystem::path& derived_path,
                              std::string* error) {
    derived_path.clear();
    if (plan.derived_discs.empty()) return true;
    if (error) *error = plan.derived_discs.front().package + ": derived disc images are not supported yet";
    return false;
}

}  // namespace CorvantisV4
