#pragma once

namespace fs {

// Sets the heap up for the tables of a folder of a million entries, which
// take hundreds of megabytes and come and go. To be called first thing in
// main, before any thread starts. Only this process's heap is tuned:
// nothing is left in the environment of the programs it starts.
//
// - Tables over 1 MiB get memory of their own, given back when they are
//   freed: glibc's default raises that limit up to 32 MiB with every such
//   table freed, and tables under it leave their room in the heap.
// - Small blocks freed are merged as they are freed: glibc otherwise keeps
//   them aside ("fast bins") and merges them all in the next allocation
//   that asks for more, on whichever thread makes it.
void setUpHeap();

// Gives the room of freed blocks back to the system. glibc keeps it
// resident until a block of that size is asked for again, and the small
// blocks of a table freed by another thread (a plan's names and folders) in
// that thread's own part of the heap, which is given back only from its
// top: after the preview's plan of a million entries, once about 60 MB.
void giveBackFreedHeap();

} // namespace fs
