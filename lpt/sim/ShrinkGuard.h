#pragma once
// A shared mapping of a file that anyone with write access can shrink: a read or
// write past the file's new end raises SIGBUS, which would end the program. While a
// mapping is guarded, such a fault instead puts blank private memory in place of the
// whole mapping (the program goes on alone, on a copy no other program sees) and
// marks the mapping damaged, for the program to say so. A fault anywhere else goes to
// the handler there was before, or ends the program as it would have.
#include <cstddef>

namespace lpt {

// Guards [addr, addr + size), page-aligned as mmap returns it; -1 when every slot
// is taken (the mapping is then unguarded, as it was before this existed). `blank`,
// when given, sets up the blank memory, from the signal handler: plain stores only.
int GuardMapping(void* addr, size_t size, void (*blank)(void* addr) = nullptr);
// Before the mapping is unmapped.
void UnguardMapping(int guard);
// Whether the file shrank under the mapping (it is now blank private memory).
bool MappingDamaged(int guard);
// What a fault would do, now: for a file seen to have shrunk before any access
// reached past its end, so that the program is on one copy, not part on each.
void BlankMapping(int guard);

} // namespace lpt
