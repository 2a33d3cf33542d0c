// The DLL's entry points: DllMain, the class objects of the two classes, DllCanUnloadNow
// and the registration that regsvr32 calls.
#include "shellext/module.h"

#include <olectl.h>
#include <unknwn.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "glyphs/glyph_table.h"
#include "shellext/class_ids.h"
#include "shellext/preview_handler.h"
#include "shellext/preview_pane.h"
#include "shellext/registration.h"
#include "shellext/thumbnail_provider.h"
#include "text/view_command.h"

namespace shellext {
namespace {

HINSTANCE gInstance = nullptr;
long gLocks = 0;

using Create = HRESULT (*)(REFIID riid, void** ppv);

class ClassFactory final : public ComObject<ClassFactory, IClassFactory> {
public:
    explicit ClassFactory(Create create) : create_(create) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid != __uuidof(IUnknown) && riid != __uuidof(IClassFactory)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        return outer ? CLASS_E_NOAGGREGATION : create_(riid, ppv);
    }

    STDMETHODIMP LockServer(BOOL lock) override {
        if (lock)
            LockModule();
        else
            UnlockModule();
        return S_OK;
    }

private:
    Create create_;
};

std::optional<std::wstring> ModulePath() {
    return mdlAssociate::ReadUntruncated<wchar_t>([](wchar_t* buffer, std::size_t size) {
        return std::size_t{GetModuleFileNameW(gInstance, buffer, static_cast<DWORD>(size))};
    });
}

}  // namespace

HINSTANCE ModuleInstance() { return gInstance; }
void LockModule() { InterlockedIncrement(&gLocks); }
void UnlockModule() { InterlockedDecrement(&gLocks); }
long ModuleLocks() { return InterlockedCompareExchange(&gLocks, 0, 0); }

}  // namespace shellext

// std::terminate's default handler prints the demangled type of the exception first. In
// Explorer's process there is no one to read it, and the demangler and printf it brings
// along would be a third of the DLL: this one only ends the process, as that one does next.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

using namespace shellext;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        gInstance = instance;
        DisableThreadLibraryCalls(instance);
        // Read-only from here on, so every thread of the host can draw names.
        mdlSwitches::BuildGlyphTable();
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
        UnregisterPaneClass();  // FreeLibrary, not the end of the process
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    Create create = clsid == kThumbnailProviderClsid ? CreateThumbnailProvider
                    : clsid == kPreviewHandlerClsid  ? CreatePreviewHandler
                                                     : nullptr;
    if (!create) return CLASS_E_CLASSNOTAVAILABLE;
    return CreateObject<ClassFactory>(riid, ppv, create);
}

STDAPI DllCanUnloadNow() { return ModuleLocks() == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
    try {
        const std::optional<std::wstring> path = ModulePath();
        if (!path) return SELFREG_E_CLASS;
        return RegisterServer(HKEY_CURRENT_USER, *path);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

STDAPI DllUnregisterServer() {
    try {
        return UnregisterServer(HKEY_CURRENT_USER);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}
