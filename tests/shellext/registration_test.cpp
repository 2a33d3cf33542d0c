// The shell extension's registration for one user: regsvr32 against the real registry of
// the test prefix, Explorer's lookups of the handlers, and unregistering, which must leave
// the registry as it was.
#include <gtest/gtest.h>

#include <thumbcache.h>
#include <shobjidl.h>

#include <string>

#include "explorer.h"
#include "shellext/class_ids.h"
#include "shellext/registration.h"

namespace {

using explorer::Com;
using explorer::ExportKey;
using explorer::Utf8;
using shellext::kPreviewSlot;
using shellext::kThumbnailSlot;

const std::wstring kClasses = L"Software\\Classes";
const std::wstring kPreviewHandlers = L"Software\\Microsoft\\Windows\\CurrentVersion\\PreviewHandlers";

// What registering the DLL at path leaves below a root that held only the keys every user's
// registry has.
std::string Registration(const std::string& root, const std::string& path) {
    const std::string r = root + "\\";
    return "[" + root + "]\n"
           "[" + r + "Software]\n"
           "[" + r + "Software\\Classes]\n"
           "[" + r + "Software\\Classes\\.bot]\n"
           "[" + r + "Software\\Classes\\.bot\\ShellEx]\n"
           "[" + r + "Software\\Classes\\.bot\\ShellEx\\{8895b1c6-b41f-4c1c-a562-0d564250836f}]\n"
           "@ = REG_SZ \"{72d41531-a853-4805-b580-deb0123f821c}\"\n"
           "[" + r + "Software\\Classes\\.bot\\ShellEx\\{e357fccd-a995-4576-b01f-234630154e96}]\n"
           "@ = REG_SZ \"{a7bee723-d9d3-441b-8b10-3c715461a211}\"\n"
           "[" + r + "Software\\Classes\\CLSID]\n"
           "[" + r + "Software\\Classes\\CLSID\\{72d41531-a853-4805-b580-deb0123f821c}]\n"
           "@ = REG_SZ \"kolvane bot preview\"\n"
           "AppID = REG_SZ \"{6d2b5079-2f0b-48dd-ab7f-97cec514d30b}\"\n"
           "[" + r + "Software\\Classes\\CLSID\\{72d41531-a853-4805-b580-deb0123f821c}\\InprocServer32]\n"
           "@ = REG_SZ \"" + path + "\"\n"
           "ThreadingModel = REG_SZ \"Apartment\"\n"
           "[" + r + "Software\\Classes\\CLSID\\{a7bee723-d9d3-441b-8b10-3c715461a211}]\n"
           "@ = REG_SZ \"kolvane bot thumbnail\"\n"
           "[" + r + "Software\\Classes\\CLSID\\{a7bee723-d9d3-441b-8b10-3c715461a211}\\InprocServer32]\n"
           "@ = REG_SZ \"" + path + "\"\n"
           "ThreadingModel = REG_SZ \"Apartment\"\n"
           "[" + r + "Software\\Microsoft]\n"
           "[" + r + "Software\\Microsoft\\Windows]\n"
           "[" + r + "Software\\Microsoft\\Windows\\CurrentVersion]\n"
           "[" + r + "Software\\Microsoft\\Windows\\CurrentVersion\\PreviewHandlers]\n"
           "{72d41531-a853-4805-b580-deb0123f821c} = REG_SZ \"kolvane bot preview\"\n";
}

// The path as the export shows it: backslashes and non-ASCII characters escaped.
std::string Shown(const std::wstring& path) { return explorer::Escaped(Utf8(path)); }

void PutText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& text) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   DWORD((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
}

// ----- Below a root of the test's own -----

class RegistrationBelowRoot : public testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRoot, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &root_, nullptr),
                  ERROR_SUCCESS);
        // What every user's registry holds.
        for (const wchar_t* key : {L"Software\\Classes", L"Software\\Microsoft\\Windows\\CurrentVersion"}) {
            HKEY k = nullptr;
            RegCreateKeyExW(root_, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
            RegCloseKey(k);
        }
        empty_ = Export();
    }
    void TearDown() override {
        RegCloseKey(root_);
        RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
    }
    std::string Export() const { return ExportKey(HKEY_CURRENT_USER, kRoot); }

    static constexpr wchar_t kRoot[] = L"Software\\kolvane registration test";
    static constexpr char kRootText[] = "Software\\kolvane registration test";
    HKEY root_ = nullptr;
    std::string empty_;
};

TEST_F(RegistrationBelowRoot, WritesEveryEntryAndTakesItAllBack) {
    const std::wstring path = L"C:\\Program Files\\k\u00F8lvane\\kolvane-shell.dll";
    ASSERT_HRESULT_SUCCEEDED(shellext::RegisterServer(root_, path));
    EXPECT_EQ(Export(), Registration(kRootText, Shown(path)));
    ASSERT_HRESULT_SUCCEEDED(shellext::UnregisterServer(root_));
    EXPECT_EQ(Export(), empty_);
    // Nothing left to take back is no failure, and creates nothing.
    EXPECT_HRESULT_SUCCEEDED(shellext::UnregisterServer(root_));
    EXPECT_EQ(Export(), empty_);
}

TEST_F(RegistrationBelowRoot, RegisteringTwiceIsOnce) {
    ASSERT_HRESULT_SUCCEEDED(shellext::RegisterServer(root_, L"C:\\old\\kolvane-shell.dll"));
    ASSERT_HRESULT_SUCCEEDED(shellext::RegisterServer(root_, L"C:\\new\\kolvane-shell.dll"));
    EXPECT_EQ(Export(), Registration(kRootText, "C:\\x5Cnew\\x5Ckolvane-shell.dll"));
}

// The file type's other values and handlers, and a slot another handler took over after
// us, are not ours to remove.
TEST_F(RegistrationBelowRoot, UnregisteringLeavesWhatIsNotOurs) {
    const std::wstring bot = kClasses + L"\\.bot";
    PutText(root_, bot, nullptr, L"Bot_File");
    PutText(root_, bot + L"\\OpenWithProgids", L"Bot_File", L"");
    PutText(root_, bot + L"\\ShellEx\\{00021500-0000-0000-c000-000000000046}", nullptr,
            L"{11111111-2222-3333-4444-555555555555}");
    PutText(root_, kPreviewHandlers, L"{99999999-2222-3333-4444-555555555555}", L"another");
    const std::string before = Export();

    ASSERT_HRESULT_SUCCEEDED(shellext::RegisterServer(root_, L"C:\\k\\kolvane-shell.dll"));
    ASSERT_HRESULT_SUCCEEDED(shellext::UnregisterServer(root_));
    EXPECT_EQ(Export(), before);

    ASSERT_HRESULT_SUCCEEDED(shellext::RegisterServer(root_, L"C:\\k\\kolvane-shell.dll"));
    const std::wstring taken = bot + L"\\ShellEx\\" + kThumbnailSlot;
    PutText(root_, taken, nullptr, L"{AAAAAAAA-2222-3333-4444-555555555555}");
    ASSERT_HRESULT_SUCCEEDED(shellext::UnregisterServer(root_));
    const std::string r = std::string(kRootText) + "\\Software\\Classes\\.bot\\ShellEx\\";
    EXPECT_NE(Export().find("[" + r + "{e357fccd-a995-4576-b01f-234630154e96}]\n"
                            "@ = REG_SZ \"{AAAAAAAA-2222-3333-4444-555555555555}\"\n"),
              std::string::npos)
        << Export();
    EXPECT_EQ(Export().find("{8895b1c6"), std::string::npos) << Export();
    EXPECT_EQ(Export().find("CLSID"), std::string::npos) << Export();
}

// ----- regsvr32 and Explorer's lookups, in the prefix's registry -----

class Regsvr32 : public testing::Test {
protected:
    void SetUp() override {
        folder_ = explorer::TempFolder(L"regsvr32");
        const std::wstring inner = folder_ + L"\\Shell \u00C9xtension \u2713";
        CreateDirectoryW(inner.c_str(), nullptr);
        dll_ = inner + L"\\kolvane-shell.dll";
        ASSERT_TRUE(CopyFileW(explorer::DllPath().c_str(), dll_.c_str(), FALSE));
    }
    // What the test put under HKEY_CLASSES_ROOT goes too, as the other tests expect no
    // ".bot" there.
    void TearDown() override {
        explorer::RemoveMirror();
        explorer::Regsvr32(dll_, true);
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Bot_File");
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L".bot");
        RegDeleteTreeW(HKEY_CURRENT_USER, (kClasses + L"\\.bot").c_str());
        // The DLL may still be loaded here; the folder goes when the process ends.
        explorer::RemoveTree(folder_);
    }

    // What the registration may touch, and what it must not: the user's classes, the list
    // of preview handlers, and what kolvane.exe and others keep under HKEY_CLASSES_ROOT
    // (HKLM\Software\Classes under Wine).
    static std::string Registry() {
        return ExportKey(HKEY_CURRENT_USER, kClasses) +
               ExportKey(HKEY_CURRENT_USER, kPreviewHandlers) + MachineClasses();
    }

    static std::string MachineClasses() {
        return ExportKey(HKEY_LOCAL_MACHINE, kClasses + L"\\.bot") +
               ExportKey(HKEY_LOCAL_MACHINE, kClasses + L"\\Bot_File") +
               ExportKey(HKEY_LOCAL_MACHINE, kClasses + L"\\CLSID\\{a7bee723-d9d3-441b-8b10-3c715461a211}") +
               ExportKey(HKEY_LOCAL_MACHINE, kClasses + L"\\CLSID\\{72d41531-a853-4805-b580-deb0123f821c}");
    }

    std::wstring folder_, dll_;
};

TEST_F(Regsvr32, RegistersForTheUserAndUnregistersToTheRegistryAsBefore) {
    // The viewer's file type, and the user's own choice of it, are there before and after.
    PutText(HKEY_CLASSES_ROOT, L".bot", nullptr, L"Bot_File");
    PutText(HKEY_CLASSES_ROOT, L"Bot_File\\shell\\View\\command", nullptr,
            L"\"C:\\k\\kolvane.exe\" \" %1\"");
    PutText(HKEY_CURRENT_USER, kClasses + L"\\.bot", nullptr, L"Bot_File");
    const std::string before = Registry();

    const std::string machineBefore = MachineClasses();
    ASSERT_EQ(explorer::Regsvr32(dll_, false), DWORD{0});
    const std::string path = Shown(dll_);
    const std::string thumbnail = "Software\\Classes\\CLSID\\{a7bee723-d9d3-441b-8b10-3c715461a211}";
    const std::string preview = "Software\\Classes\\CLSID\\{72d41531-a853-4805-b580-deb0123f821c}";
    EXPECT_EQ(ExportKey(HKEY_CURRENT_USER,
                        L"Software\\Classes\\CLSID\\{a7bee723-d9d3-441b-8b10-3c715461a211}"),
              "[" + thumbnail + "]\n"
              "@ = REG_SZ \"kolvane bot thumbnail\"\n"
              "[" + thumbnail + "\\InprocServer32]\n"
              "@ = REG_SZ \"" + path + "\"\n"
              "ThreadingModel = REG_SZ \"Apartment\"\n");
    EXPECT_EQ(ExportKey(HKEY_CURRENT_USER,
                        L"Software\\Classes\\CLSID\\{72d41531-a853-4805-b580-deb0123f821c}"),
              "[" + preview + "]\n"
              "@ = REG_SZ \"kolvane bot preview\"\n"
              "AppID = REG_SZ \"{6d2b5079-2f0b-48dd-ab7f-97cec514d30b}\"\n"
              "[" + preview + "\\InprocServer32]\n"
              "@ = REG_SZ \"" + path + "\"\n"
              "ThreadingModel = REG_SZ \"Apartment\"\n");
    // The user's own ".bot" value stays beside the two slots.
    EXPECT_EQ(ExportKey(HKEY_CURRENT_USER, kClasses + L"\\.bot"),
              "[Software\\Classes\\.bot]\n"
              "@ = REG_SZ \"Bot_File\"\n"
              "[Software\\Classes\\.bot\\ShellEx]\n"
              "[Software\\Classes\\.bot\\ShellEx\\{8895b1c6-b41f-4c1c-a562-0d564250836f}]\n"
              "@ = REG_SZ \"{72d41531-a853-4805-b580-deb0123f821c}\"\n"
              "[Software\\Classes\\.bot\\ShellEx\\{e357fccd-a995-4576-b01f-234630154e96}]\n"
              "@ = REG_SZ \"{a7bee723-d9d3-441b-8b10-3c715461a211}\"\n");
    EXPECT_NE(ExportKey(HKEY_CURRENT_USER, kPreviewHandlers)
                  .find("{72d41531-a853-4805-b580-deb0123f821c} = REG_SZ \"kolvane bot preview\"\n"),
              std::string::npos);
    // Nothing goes to HKEY_CLASSES_ROOT, which holds the viewer's file type.
    EXPECT_EQ(MachineClasses(), machineBefore);

    // Explorer finds both handlers through the file type and makes them from the DLL
    // registered, wherever it lies.
    explorer::MirrorToMachine();
    EXPECT_EQ(explorer::HandlerFor(kThumbnailSlot), shellext::kThumbnailProviderClsid);
    EXPECT_EQ(explorer::HandlerFor(kPreviewSlot), shellext::kPreviewHandlerClsid);
    {
        Com<IThumbnailProvider> thumbnails;
        Com<IPreviewHandler> previews;
        EXPECT_HRESULT_SUCCEEDED(explorer::CreateHandler(kThumbnailSlot, thumbnails));
        EXPECT_HRESULT_SUCCEEDED(explorer::CreateHandler(kPreviewSlot, previews));
        wchar_t loaded[MAX_PATH] = {};
        GetModuleFileNameW(GetModuleHandleW(dll_.c_str()), loaded, MAX_PATH);
        EXPECT_EQ(Utf8(loaded), Utf8(dll_));
    }
    explorer::RemoveMirror();

    ASSERT_EQ(explorer::Regsvr32(dll_, true), DWORD{0});
    EXPECT_EQ(Registry(), before);
    ASSERT_EQ(explorer::Regsvr32(dll_, true), DWORD{0});
    EXPECT_EQ(Registry(), before);
}

}  // namespace
