// What the shell extension's tests need to play Explorer's part in their own process: the
// DLL registered with regsvr32, its handlers found through the file type as Explorer finds
// them, bot files as streams, and the registry read back.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <optional>
#include <string>

namespace explorer {

// A COM interface pointer that releases what it holds.
template <class T>
class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() { Reset(); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For an out-parameter: what it held is let go first.
    T** put() {
        Reset();
        return &p_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }
    void Reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    template <class U>
    HRESULT As(Com<U>& other) const {
        return p_ ? p_->QueryInterface(__uuidof(U), other.put_void()) : E_POINTER;
    }

private:
    T* p_ = nullptr;
};

// kolvane-shell.dll beside the test program.
std::wstring DllPath();

// Runs regsvr32 /s (and /u) on the DLL at path; its exit code, or none when it did not end.
std::optional<DWORD> Regsvr32(const std::wstring& path, bool unregister);

// Wine's HKEY_CLASSES_ROOT is HKLM\Software\Classes alone: it does not see a registration
// under HKCU\Software\Classes, which Windows merges in. MirrorToMachine copies the keys the
// DLL registered there so that Explorer's lookups work under Wine; RemoveMirror deletes
// those copies (and only them) again.
void MirrorToMachine();
void RemoveMirror();

// Copies HKCU\subKey, with everything below it, to HKLM\subKey.
void CopyToMachine(const std::wstring& subKey);

// The class that HKCR\.bot\ShellEx\{slot} names, found as Explorer finds it:
// AssocQueryString(ASSOCSTR_SHELLEXTENSION). None when there is no such handler.
std::optional<CLSID> HandlerFor(const wchar_t* slot);

// The handler for slot, made with CoCreateInstance as its interface T.
template <class T>
HRESULT CreateHandler(const wchar_t* slot, Com<T>& out) {
    std::optional<CLSID> clsid = HandlerFor(slot);
    if (!clsid) return REGDB_E_CLASSNOTREG;
    return CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(T), out.put_void());
}

// A stream on the file, as Explorer opens it: SHCreateStreamOnFileEx, read-only, others
// may read too.
HRESULT StreamOnFile(const std::wstring& path, Com<IStream>& out);

// Files in a folder of the test's own under %TEMP%.
std::wstring TempFolder(const std::wstring& name);
void WriteBytes(const std::wstring& path, const std::string& bytes);
void RemoveTree(const std::wstring& folder);

// Everything under root\subKey: a line "[path]" for the key, a line name = TYPE "data" for
// each value ("@" the default), then its sub-keys the same way, all in order of their
// names. "" when the key does not exist.
std::string ExportKey(HKEY root, const std::wstring& subKey);

// Bytes as ExportKey shows them inside quotes: printable ASCII as it is, a quote, a
// backslash and any other byte as \xNN.
std::string Escaped(const std::string& bytes);

std::string Utf8(const std::wstring& wide);

}  // namespace explorer
