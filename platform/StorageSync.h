// Where saves become durable. On the desktop a finished write is on disk already; in the
// browser the data folder is a copy in memory of an IndexedDB store, which is brought up to
// date after each write (and when the page is hidden).
#pragma once

namespace storage {

#if defined(__EMSCRIPTEN__)
// The browser has no thread to spare for writing (and needs none: a file is about 1 KB).
inline constexpr bool kWriteOnCallerThread = true;
#else
inline constexpr bool kWriteOnCallerThread = false;
#endif

// Mount point of the IndexedDB-backed folder in the browser.
inline constexpr const char* kWebDataFolder = "/save";

// Hands finished writes to durable storage; returns at once (the browser starts it just
// after the current frame and finishes it in the background, in order, and tries again while
// it fails). Nothing to do on the desktop.
void persist();
// The same, started now: the page is being hidden or closed.
void persistNow();

// The data folder is a copy in memory that the page writes to IndexedDB (the browser page):
// a file's or a folder's fsync has nothing to make durable there.
bool folderInMemory();

// Runs task(arg) in a task of its own soon after the current frame, so that work asked for in
// a frame does not lengthen it (the browser page); false where nothing runs it (the desktop,
// the headless build), and the caller then does the work at once.
using Task = void (*)(void*);
bool afterFrame(Task task, void* arg);
// Test seam: where afterFrame hands its tasks instead (null: the platform's own).
using TaskScheduler = bool (*)(Task task, void* arg);
void scheduleTasksWith(TaskScheduler scheduler);

// Durable storage is refusing the saves (the browser's store is missing, full, refused, or
// could not be read at start and is left alone): the records live in memory only for now.
// Always false on the desktop, where the save store sees its own failures.
bool failing();

}  // namespace storage
