#pragma once

namespace fs {

// A folder of a million entries makes tables of hundreds of megabytes, most
// of it fresh memory, and where each 4 KiB page of it costs a fault of
// several microseconds (virtual machines) 40 MB take a fifth of a second.
// glibc can back its heap with transparent huge pages, one fault per 2 MiB,
// but reads that setting only when a program starts: this starts the
// program again, once, with it on. It returns, changing nothing, when the
// setting is on already, when the system gives huge pages to every program
// or to none, or when the program cannot be started again.
void restartWithHugePages(char **argv);

} // namespace fs
