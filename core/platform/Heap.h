#pragma once

namespace fs {

// Sets the heap up for the tables of a folder of a million entries, which
// take hundreds of megabytes and come and go.
// To be called first thing in main, before any thread starts; it may start
// the program again, in the same process, with the same arguments.
//
// - Huge pages: most of such a table is fresh memory, and where each 4 KiB
//   page costs a fault of several microseconds (virtual machines) 40 MB
//   take a fifth of a second. glibc can back its heap with transparent huge
//   pages, one fault per 2 MiB, but reads that setting only when a program
//   starts: the program starts again, once, with it on, unless it is on
//   already, the user chose otherwise, or the system gives huge pages to
//   every program or to none.
// - Tables over 1 MiB get memory of their own, given back when they are
//   freed: glibc's default raises that limit up to 32 MiB with every such
//   table freed, and tables under it leave their room in the heap.
// - Small blocks freed are merged as they are freed: glibc otherwise keeps
//   them aside ("fast bins") and merges them all in the next allocation
//   that asks for more, on whichever thread makes it.
void setUpHeap(char **argv);

// Gives the room of freed blocks back to the system. glibc keeps it
// resident until a block of that size is asked for again, and the small
// blocks of a table freed by another thread (a plan's names and folders) in
// that thread's own part of the heap, which is given back only from its
// top: after the preview's plan of a million entries, once about 60 MB.
void giveBackFreedHeap();

} // namespace fs
