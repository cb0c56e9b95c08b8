#pragma once

// What the C library's allocator keeps for the process. Loading the movie parses and builds far more
// than is kept afterwards, and picture recipes are drawn on worker threads, each of which would get
// an allocator arena of its own (64 MB of address space, and whatever it freed kept resident).

namespace app {

// Call once, first thing, before any thread starts: a couple of arenas serve a game of one main
// thread and a few short-lived workers, and large blocks go back to the system when freed.
void settleProcessMemory();

// Hands back to the system what was freed (after loading, after a resize); a few milliseconds.
void releaseFreedMemory();

}  // namespace app
