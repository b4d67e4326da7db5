// The allocation hook: every buffer the system allocates and frees goes
// through here, so tests can make an allocation fail.
#pragma once
#include <climits>
#include <cstddef>

namespace platform {

void* allocate(std::size_t bytes);  // nullptr when it fails
void release(void* block);          // nullptr is fine

// Tests: let `skip` more allocations succeed, then fail the next `count`.
void fail_allocations(int skip, int count = INT_MAX);
void allow_allocations();
long allocations_made();  // allocations asked for since start-up
long blocks_live();       // allocated and not yet released

}  // namespace platform
