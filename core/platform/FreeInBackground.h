#pragma once

#include "core/platform/Heap.h"
#include "core/platform/WorkAside.h"

#include <atomic>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// The thread that frees large tables, one after the other: on two cores,
// two tables freed at once while a folder was read left the window's thread
// without a turn for tens of milliseconds. (Not at idle priority: a thread
// that only runs on an idle core can hold the heap's locks while it waits,
// and the window's thread then waits for it.) It lasts as long as the
// program; at its end, tables not freed yet are freed there and then.
inline WorkAside &freeingThread()
{
    static WorkAside thread;
    return thread;
}

// How many frees wait on the freeing thread or are under way there.
inline std::atomic<int> &freesQueued()
{
    static std::atomic<int> queued = 0;
    return queued;
}

// Runs `free` on the freeing thread; the last of the frees queued there
// gives the room freed back to the system.
template <typename Free>
void freeOnFreeingThread(Free free)
{
    freesQueued().fetch_add(1);
    freeingThread().start([free = std::move(free)]() mutable {
        free();
        if (freesQueued().fetch_sub(1) == 1)
            fs::giveBackFreedHeap();
    });
}

// Frees a large table (a million rows take a good part of a second) on the
// freeing thread, so that whoever lets it go, the window above all, does
// not wait for it.
template <typename Row>
void freeInBackground(std::vector<Row> &&rows)
{
    auto doomed = std::make_shared<std::vector<Row>>(std::move(rows));
    // Freed inside the task, whichever copy of it goes last.
    freeOnFreeingThread([doomed] { std::vector<Row>().swap(*doomed); });
}

// The same for a large set (a node a key).
template <typename Key>
void freeInBackground(std::set<Key> &&keys)
{
    auto doomed = std::make_shared<std::set<Key>>(std::move(keys));
    freeOnFreeingThread([doomed] { std::set<Key>().swap(*doomed); });
}

// Lets go of something large that others may still hold (rows a thread
// reads, a plan): whoever lets go of it last frees it, and when that is the
// freeing thread, the window's thread never waits for it.
template <typename T>
void freeInBackground(std::shared_ptr<T> &&held)
{
    freeOnFreeingThread([doomed = std::move(held)]() mutable { doomed.reset(); });
}
