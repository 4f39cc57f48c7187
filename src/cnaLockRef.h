// The process lock of the kernel services, as the event log uses it.
#pragma once

struct wzLock;
extern wzLock* gProcessLock;
// 1 taken, 0 not (waits without limit; re-entrant for the owning thread).
int wzCloseLock(wzLock* lock);
// Releases the lock.
int wzOpenLock(wzLock* lock);
