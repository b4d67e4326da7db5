// The one way the program writes a file. Saving changes the contents and
// nothing else: a link stays a link, a second hard link sees the new
// contents, and the mode, owner, group and extended attributes (an access
// list among them) stay what they were.
#pragma once
#include <cstddef>

namespace platform {

// Gives the file `name` these `n` bytes as its whole contents, creating it
// as a plain create would (mode 0666, less the umask or as the folder's
// default access list says) when there is none. A new file is written beside the name and renamed over it only where
// that keeps what the name is; otherwise the bytes go in place, through a
// link to its target, and a failed write puts the old contents back. False,
// with the old contents kept, when it cannot be done, or when a replay's fence
// refuses the name; the observer of named_files.h hears of each save.
bool save_file(const char* name, const void* bytes, std::size_t n);
// The same for a file of the program's own (a frame of a replay, the unsaved
// pattern): no fence, no observer (named_files.h).
bool save_own_file(const char* name, const void* bytes, std::size_t n);

// The same for a file of the program's own (one link, in a folder of its
// own), from a signal handler: async-signal-safe calls only. `temporary` is
// a name beside `name` that nothing else uses. With `locked`, the file is
// locked (flock) before it takes the name and stays open and locked: *locked
// is its descriptor, so no other program takes it for one that has ended.
bool save_own_file_now(const char* temporary, const char* name, const void* bytes, std::size_t n,
                       int* locked = nullptr);

// A write past the file size limit fails (EFBIG) instead of ending the
// process with SIGXFSZ, so that a save too large takes its ordinary failure
// path. For the start of every program that saves.
void let_oversized_writes_fail();

}  // namespace platform
