// The DLL itself: its instance handle and the count that tells COM whether it may be
// unloaded (DllCanUnloadNow), which every live object and every LockServer(TRUE) holds.
#pragma once

#include <windows.h>

namespace shellext {

HINSTANCE ModuleInstance();

void LockModule();
void UnlockModule();

// Objects and locks alive; the DLL may go when it is 0.
long ModuleLocks();

// Counts itself in the module's locks for as long as it lives: a base of every COM object
// and class factory here.
class ModuleLock {
public:
    ModuleLock() { LockModule(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;
    ~ModuleLock() { UnlockModule(); }
};

// The reference count of one COM object: AddRef and Release of its IUnknown.
class RefCount {
public:
    ULONG Add() { return static_cast<ULONG>(InterlockedIncrement(&count_)); }
    ULONG Drop() { return static_cast<ULONG>(InterlockedDecrement(&count_)); }

private:
    long count_ = 1;
};

}  // namespace shellext
