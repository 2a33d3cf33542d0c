// What every COM class of the shell extension is made of: the DLL's instance handle and the
// count that tells COM whether the DLL may be unloaded (DllCanUnloadNow), which every live
// object and every LockServer(TRUE) holds; the reference count; QueryInterface from the
// list of a class's interfaces; and the class factory that makes them.
#pragma once

#include <windows.h>

#include <unknwn.h>

#include <new>
#include <utility>

namespace shellext {

HINSTANCE ModuleInstance();
// Once, as the DLL is loaded.
void SetModuleInstance(HINSTANCE instance);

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

// IUnknown for a COM object that implements Interfaces: QueryInterface answers for each of
// them by its IID, and for IUnknown with the first (the object's identity, the same
// whichever interface it is asked through); it counts in the module's locks while it lives,
// and Release deletes it at the last reference.
template <class Derived, class First, class... Others>
class ComObject : public First, public Others... {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = riid == __uuidof(IUnknown) ? static_cast<First*>(this)
                                          : Find<First, Others...>(riid);
        if (!*ppv) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return refs_.Add(); }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = refs_.Drop();
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }

private:
    template <class Interface, class... Rest>
    void* Find(REFIID riid) {
        if (riid == __uuidof(Interface)) return static_cast<Interface*>(this);
        if constexpr (sizeof...(Rest) > 0) return Find<Rest...>(riid);
        return nullptr;
    }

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

// Makes a new object of one class and hands out its interface riid.
using CreateInstanceFn = HRESULT (*)(REFIID riid, void** ppv);

// A class factory (IClassFactory) for the class that create makes, its interface riid in
// *ppv.
HRESULT CreateClassFactory(CreateInstanceFn create, REFIID riid, void** ppv);

}  // namespace shellext
