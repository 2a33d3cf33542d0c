// The DLL's entry points: DllMain, the class objects of the two classes, DllCanUnloadNow
// and the registration that regsvr32 calls.
#include <olectl.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "glyphs/glyph_table.h"
#include "shellext/class_ids.h"
#include "shellext/com_base.h"
#include "shellext/preview_handler.h"
#include "shellext/preview_pane.h"
#include "shellext/registration.h"
#include "shellext/thumbnail_provider.h"
#include "text/view_command.h"

// std::terminate's default handler prints the demangled type of the exception first. In
// Explorer's process there is no one to read it, and the demangler and printf it brings
// along would be a third of the DLL: this one only ends the process, as that one does next.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

using namespace shellext;

namespace {

std::optional<std::wstring> ModulePath() {
    return mdlAssociate::ReadUntruncated<wchar_t>([](wchar_t* buffer, std::size_t size) {
        return std::size_t{
            GetModuleFileNameW(ModuleInstance(), buffer, static_cast<DWORD>(size))};
    });
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        SetModuleInstance(instance);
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
    CreateInstanceFn create = clsid == kThumbnailProviderClsid ? CreateThumbnailProvider
                              : clsid == kPreviewHandlerClsid  ? CreatePreviewHandler
                                                               : nullptr;
    if (!create) return CLASS_E_CLASSNOTAVAILABLE;
    return CreateClassFactory(create, riid, ppv);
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
