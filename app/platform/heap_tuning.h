#pragma once

// Lets the C library keep freed heap memory for the next allocations instead
// of handing it back to the system at once. A reload frees and allocates
// hundreds of thousands of small blocks across the worker threads; handed
// back, every page is faulted in again at the next reload.
void keepFreedHeapForReuse();
