#pragma once
// How the C library's allocator holds memory, set once at the start of the process.

namespace qm {

// Large blocks (decoded pictures, the drawing library's texture pages, sound buffers) are
// mapped on their own and given back to the system as soon as they are freed. By default the
// allocator raises that threshold each time such a block is freed, after which blocks of that
// size are carved from the heap instead and stay resident once freed, as holes it never returns.
// Call before the first thread starts; does nothing where the allocator has no such setting.
void tuneAllocator();

}  // namespace qm
