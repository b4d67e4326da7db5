// The allocation hook over malloc and free, with a switch for tests to make
// chosen allocations fail.
#include "platform/pc/alloc.h"

#include <cstdlib>

namespace platform {

namespace {
long made = 0;
long live = 0;
int skip_left = 0;
int fail_left = 0;
}  // namespace

void* allocate(std::size_t bytes) {
    made++;
    if (fail_left > 0) {
        if (skip_left > 0) {
            skip_left--;
        } else {
            fail_left--;
            return nullptr;
        }
    }
    void* block = std::malloc(bytes ? bytes : 1);
    if (block) live++;
    return block;
}

void release(void* block) {
    if (!block) return;
    live--;
    std::free(block);
}

void fail_allocations(int skip, int count) {
    skip_left = skip < 0 ? 0 : skip;
    fail_left = count < 0 ? 0 : count;
}

void allow_allocations() {
    skip_left = 0;
    fail_left = 0;
}

long allocations_made() { return made; }
long blocks_live() { return live; }

}  // namespace platform
