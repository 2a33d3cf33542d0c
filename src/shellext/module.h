// The DLL itself: its instance handle and the count that tells COM whether it may be
// unloaded (DllCanUnloadNow), which every live object and every LockServer(TRUE) holds.
#pragma once

#include <windows.h>

#include <new>
#include <utility>

namespace shellext {

HINSTANCE ModuleInstance();

void LockModule();
void UnlockModule();

// Objects and locks alive; the DLL may go when it is 0.
long ModuleLocks();

// Counts itself in the module's locks for as long as it lives: a part of every COM object
// and class factory here (ComObject).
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

// The IUnknown parts every COM object here shares: it counts in the module's locks while it
// lives, and Release deletes it at the last reference. Derived gives QueryInterface.
template <class Derived, class... Interfaces>
class ComObject : public Interfaces... {
public:
    STDMETHODIMP_(ULONG) AddRef() override { return refs_.Add(); }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = refs_.Drop();
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }

private:
    ModuleLock lock_;
    RefCount refs_;
};

// Makes a T and hands out its interface riid (QueryInterface's result), or E_OUTOFMEMORY.
template <class T, class... Args>
HRESULT CreateObject(REFIID riid, void** ppv, Args&&... args) {
    auto* object = new (std::nothrow) T(std::forward<Args>(args)...);
    if (!object) return E_OUTOFMEMORY;
    const HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
}

}  // namespace shellext
