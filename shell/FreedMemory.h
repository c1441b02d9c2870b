// Handing memory that the program has freed back to the system.
#pragma once

namespace tesmira {

// Once control is back in the event loop, gives the pages that the allocator holds free back to
// the system. A closed window frees its images (the window's own picture, the board's), some of
// them large; the C library keeps such freed pages for itself and grows its heap to fit them,
// so that without this the program would grow by a few kilobytes with every window opened and
// closed until it settles. Does nothing where the C library offers no such call.
void ReturnFreedMemorySoon();

// The same at once, on any thread.
void ReturnFreedMemory();

}  // namespace tesmira
