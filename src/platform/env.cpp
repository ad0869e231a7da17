// Environment switches and numbers, each read once into a caller's static.
#include "platform/platform.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <vector>

namespace platform {
namespace {

// A cache must hold this value before its first read; anything else is taken as a finished answer
// and returned.
constexpr int kUnread = -1;
// Cache value of an override switch whose variable is unset.
constexpr int kOverrideUnset = 2;

struct RuleDefault {
    SwitchRule rule;
    bool unset_on;  // the switch's state when the variable does not exist
};

constexpr RuleDefault kDefaults[] = {
    {SwitchRule::NotZero, false},       {SwitchRule::DefaultOn, true},
    {SwitchRule::DefaultOnNotNo, true}, {SwitchRule::StartsWithOne, false},
    {SwitchRule::ExactlyOne, false},    {SwitchRule::NotExactlyZero, true},
    {SwitchRule::YesLetter, false},     {SwitchRule::YesWord, false},
    {SwitchRule::Number, false},
};

bool unset_state(SwitchRule rule)
{
    for (const RuleDefault& d : kDefaults) {
        if (d.rule == rule) return d.unset_on;
    }
    return false;
}

// Trims by moving the start and shortening n, without a copy: " Yes " leaves "Yes" with n = 3. The
// length is compared before the letters, so "only" does not pass as "on".
bool yes_word(const char* v)
{
    static const char* const kWords[] = {"1", "true", "yes", "on"};
    while (*v && std::isspace(static_cast<unsigned char>(*v))) ++v;
    size_t n = std::strlen(v);
    while (n > 0 && std::isspace(static_cast<unsigned char>(v[n - 1]))) --n;
    for (const char* w : kWords) {
        if (std::strlen(w) == n && strncasecmp(v, w, n) == 0) return true;
    }
    return false;
}

long parse_long(const char* v)
{
    // strtol clamps where atol would overflow; text after the digits is ignored.
    errno = 0;
    // "12abc" gives 12, and text without leading digits gives 0.
    return std::strtol(v, nullptr, 10);
}

// Every cache handed in, so tests can put them back to unread.
std::mutex s_registry_lock;
// Callers hold s_registry_lock while they use the returned list.
std::vector<int*>& registry()
{
    // Never destroyed: exit handlers may still read switches.
    static std::vector<int*>* caches = new std::vector<int*>;
    return *caches;
}

// The pointer is kept for the rest of the run, so a cache needs static lifetime. Threads racing on
// a first read may both store the same cache, hence the duplicate check.
void remember(int* cache)
{
    std::lock_guard<std::mutex> lock(s_registry_lock);
    for (int* c : registry()) {
        if (c == cache) return;
    }
    registry().push_back(cache);
}

// The caches are plain ints, so every shared access goes through atomic_ref. Acquire here pairs
// with the release in store.
int load(int& cache)
{
    return std::atomic_ref<int>(cache).load(std::memory_order_acquire);
}

void store(int& cache, int value)
{
    remember(&cache);
    std::atomic_ref<int>(cache).store(value, std::memory_order_release);
}

}  // namespace

// The rules differ most on odd values: an empty string is off under NotZero but on under
// DefaultOn, and "00" is off under NotZero but on under NotExactlyZero.
bool env_rule_on(const char* v, SwitchRule rule)
{
    if (v == nullptr) return unset_state(rule);
    switch (rule) {
    case SwitchRule::NotZero: return v[0] != '\0' && v[0] != '0';
    case SwitchRule::DefaultOn: return v[0] != '0';
    case SwitchRule::DefaultOnNotNo: return v[0] != '0' && v[0] != 'N' && v[0] != 'n';
    case SwitchRule::StartsWithOne: return v[0] == '1';
    case SwitchRule::ExactlyOne: return std::strcmp(v, "1") == 0;
    case SwitchRule::NotExactlyZero: return std::strcmp(v, "0") != 0;
    // strchr also finds the terminating NUL, so without the first test an empty value would count
    // as on.
    case SwitchRule::YesLetter: return v[0] != '\0' && std::strchr("1oOtTyY", v[0]) != nullptr;
    case SwitchRule::YesWord: return yes_word(v);
    case SwitchRule::Number: return parse_long(v) != 0;
    }
    return false;
}

// Takes no lock around the first read: racing threads may each query the environment and store
// their result. Later changes to the variable go unseen until a reset.
int env_switch(int& cache, const char* name, SwitchRule rule)
{
    int v = load(cache);
    if (v != kUnread) return v;
    v = env_rule_on(std::getenv(name), rule) ? 1 : 0;
    store(cache, v);
    return v;
}

EnvOverride env_override(int& cache, const char* name, SwitchRule rule, bool empty_is_unset)
{
    int v = load(cache);
    if (v == kUnread) {
        const char* text = std::getenv(name);
        if (text == nullptr || (empty_is_unset && text[0] == '\0')) {
            // Absence is cached too, as a third value, so the variable is not looked up again.
            v = kOverrideUnset;
        } else {
            v = env_rule_on(text, rule) ? 1 : 0;
        }
        store(cache, v);
    }
    if (v == kOverrideUnset) return EnvOverride::Unset;
    return v ? EnvOverride::On : EnvOverride::Off;
}

long env_long(EnvNumber& cache, const char* name, long fallback)
{
    // The value is published before the state, so a reader that sees the
    // state set also sees the value.
    if (load(cache.state) != kUnread) {
        // Relaxed is enough, because the acquire load of the state already orders this read after
        // the value's store.
        return std::atomic_ref<long>(cache.value).load(std::memory_order_relaxed);
    }
    const char* text = std::getenv(name);
    // The fallback is cached like a parsed number, so a later call with another fallback still
    // gets the first one.
    long v = (text == nullptr || text[0] == '\0') ? fallback : parse_long(text);
    std::atomic_ref<long>(cache.value).store(v, std::memory_order_relaxed);
    store(cache.state, 1);
    return v;
}

int env_int(EnvNumber& cache, const char* name, int fallback)
{
    long v = env_long(cache, name, fallback);
    // Clamps where long is wider than int: 3000000000 becomes 2147483647 instead of wrapping.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

void env_reset_for_tests()
{
    std::lock_guard<std::mutex> lock(s_registry_lock);
    // Only states are reset; a number's old value stays until the next read overwrites it.
    for (int* c : registry()) std::atomic_ref<int>(*c).store(kUnread);
}

}  // namespace platform
