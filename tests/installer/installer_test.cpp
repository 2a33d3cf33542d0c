// The installer under Wine, installed and removed with msiexec as a person does it: the
// files in %LOCALAPPDATA%\Programs\kolvane, the registry as kolvane.exe and
// kolvane-shell.dll's registration write it, the View verb and Explorer's handlers working
// from what it registered alone, "Installed apps", upgrades, repairs, and an uninstall that
// leaves the registry and the disk as they were. Every test starts and ends with no kolvane
// installed.
#include <gtest/gtest.h>

#include <windows.h>
#include <msi.h>
#include <msiquery.h>
#include <shlobj.h>
#include <thumbcache.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "launch.h"
#include "shellext/class_ids.h"
#include "shellext/explorer.h"
#include "shellext/registration.h"
#include "win_support/viewer_test.h"

namespace {

namespace fs = std::filesystem;
using explorer::Com;
using winlaunch::Quoted;

// ----- The packages -----

// A path of the build, as Wine's programs see it: its root is drive Z:.
std::wstring FromBuild(const char* path) {
    std::wstring wide = winlaunch::Wide(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return L"Z:" + wide;
}

struct Package {
    std::wstring path;
    std::wstring productCode;
    std::wstring upgradeCode;
    std::wstring version;  // Windows Installer's numbers
};

std::wstring Property(MSIHANDLE database, const wchar_t* name) {
    const std::wstring query =
        std::wstring(L"SELECT `Value` FROM `Property` WHERE `Property` = '") + name + L"'";
    MSIHANDLE view = 0, record = 0;
    std::wstring value;
    if (MsiDatabaseOpenViewW(database, query.c_str(), &view) == ERROR_SUCCESS &&
        MsiViewExecute(view, 0) == ERROR_SUCCESS && MsiViewFetch(view, &record) == ERROR_SUCCESS) {
        wchar_t text[128] = {};
        DWORD length = 128;
        if (MsiRecordGetStringW(record, 1, text, &length) == ERROR_SUCCESS) value = text;
    }
    if (record) MsiCloseHandle(record);
    if (view) MsiCloseHandle(view);
    return value;
}

Package Open(const char* buildPath) {
    Package package{FromBuild(buildPath), {}, {}, {}};
    MSIHANDLE database = 0;
    if (MsiOpenDatabaseW(package.path.c_str(), MSIDBOPEN_READONLY, &database) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot open " << buildPath;
        return package;
    }
    package.productCode = Property(database, L"ProductCode");
    package.upgradeCode = Property(database, L"UpgradeCode");
    package.version = Property(database, L"ProductVersion");
    MsiCloseHandle(database);
    return package;
}

// The package of this build, one of an older version, and another build of this version.
const Package& Current() {
    static const Package package = Open(KOLVANE_MSI);
    return package;
}
const Package& Older() {
    static const Package package = Open(KOLVANE_OLDER_MSI);
    return package;
}
const Package& Sibling() {
    static const Package package = Open(KOLVANE_SIBLING_MSI);
    return package;
}

// What the release holds: the names below the installation folder and the files they
// come from.
std::vector<std::pair<std::wstring, std::wstring>> ReleaseContents() {
    std::ifstream in(fs::path(FromBuild(KOLVANE_RELEASE_CONTENTS)));
    std::vector<std::pair<std::wstring, std::wstring>> contents;
    for (std::string line; std::getline(in, line);) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::wstring name = winlaunch::Wide(line.substr(0, tab));
        std::replace(name.begin(), name.end(), L'/', L'\\');
        contents.emplace_back(name, FromBuild(line.substr(tab + 1).c_str()));
    }
    return contents;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// ----- msiexec -----

// Runs msiexec quietly with these arguments; its exit code, or none when it did not end.
std::optional<DWORD> Msiexec(const std::wstring& arguments) {
    winlaunch::Process process = winlaunch::Start(L"msiexec.exe /qn " + arguments);
    if (!process) return std::nullopt;
    return process.WaitForExit(120000);
}

std::optional<DWORD> Install(const Package& package) {
    return Msiexec(L"/i " + Quoted(package.path));
}

// The installed products of kolvane's upgrade code.
std::set<std::wstring> Installed() {
    std::set<std::wstring> codes;
    wchar_t code[39];
    for (DWORD i = 0; MsiEnumRelatedProductsW(Current().upgradeCode.c_str(), 0, i, code) ==
                      ERROR_SUCCESS;
         ++i)
        codes.insert(code);
    return codes;
}

std::wstring ProductInfo(const std::wstring& code, const wchar_t* property) {
    wchar_t value[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    if (MsiGetProductInfoW(code.c_str(), property, value, &length) != ERROR_SUCCESS) return {};
    return value;
}

fs::path KnownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    SHGetKnownFolderPath(id, 0, nullptr, &path);
    fs::path folder = path ? path : L"";
    CoTaskMemFree(path);
    return folder;
}

fs::path ProgramsFolder() { return KnownFolder(FOLDERID_LocalAppData) / L"Programs"; }
fs::path InstallFolder() { return ProgramsFolder() / L"kolvane"; }

// Every file below folder, by its name there.
std::set<std::wstring> FilesBelow(const fs::path& folder) {
    std::set<std::wstring> names;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file()) names.insert(entry.path().lexically_relative(folder));
    return names;
}

// ----- The registry -----

const std::wstring kClasses = L"Software\\Classes\\";
const std::wstring kThumbnailClass = kClasses + L"CLSID\\" +
                                     shellext::GuidText(shellext::kThumbnailProviderClsid);
const std::wstring kPreviewClass = kClasses + L"CLSID\\" +
                                   shellext::GuidText(shellext::kPreviewHandlerClsid);
const std::wstring kPreviewHandlers =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\PreviewHandlers";

// The keys the installer writes values into, each with all below it.
const std::vector<std::wstring> kRegistered = {kClasses + L".bot", kClasses + L"Bot_File",
                                               kThumbnailClass, kPreviewClass, kPreviewHandlers};

// Windows Installer's own records of what is installed, which it keeps per user and per
// machine and empties again when a product goes.
const std::wstring kInstallerRecords[] = {
    L"HKCU\\Software\\Microsoft\\Installer",
    L"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer"};

bool Below(const std::wstring& path, const std::wstring& key) {
    return path == key || path.rfind(key + L"\\", 0) == 0;
}

// Each key of HKCU and of HKLM\Software by its path ("HKCU\..."), with its values as
// explorer::ExportKey shows them; the installer's own empty record keys are left out.
using Snapshot = std::map<std::wstring, std::string>;

Snapshot TakeSnapshot() {
    Snapshot snapshot;
    const std::pair<HKEY, std::wstring> roots[] = {{HKEY_CURRENT_USER, L"HKCU"},
                                                   {HKEY_LOCAL_MACHINE, L"HKLM\\Software"}};
    for (const auto& [root, name] : roots) {
        std::istringstream lines(
            explorer::ExportKey(root, root == HKEY_CURRENT_USER ? L"" : L"Software"));
        std::wstring key;
        for (std::string line; std::getline(lines, line);) {
            if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
                std::string path = line.substr(1, line.size() - 2);
                if (root == HKEY_LOCAL_MACHINE) path = path.substr(std::string("Software").size());
                key = name + winlaunch::Wide(path);
                snapshot[key];
            } else {
                snapshot[key] += line + "\n";
            }
        }
    }
    for (auto it = snapshot.begin(); it != snapshot.end();) {
        const bool record = std::any_of(std::begin(kInstallerRecords), std::end(kInstallerRecords),
                                        [&](const std::wstring& r) { return Below(it->first, r); });
        it = record && it->second.empty() ? snapshot.erase(it) : std::next(it);
    }
    return snapshot;
}

// The keys whose values differ between two snapshots (or that only one has).
std::vector<std::wstring> Changed(const Snapshot& before, const Snapshot& after) {
    std::vector<std::wstring> changed;
    for (const auto& [key, values] : after) {
        auto was = before.find(key);
        if (was == before.end() || was->second != values) changed.push_back(key);
    }
    for (const auto& [key, values] : before)
        if (!after.count(key)) changed.push_back(key);
    return changed;
}

std::string Show(const std::vector<std::wstring>& keys) {
    std::string shown;
    for (const std::wstring& key : keys) shown += winlaunch::Utf8(key) + "\n";
    return shown;
}

void PutValue(HKEY root, const std::wstring& subKey, const std::wstring& name,
              const std::wstring& data) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

// What another program has under ".bot" for this user before kolvane comes.
void PutAnotherProgramsBotKey(HKEY root, const std::wstring& classes) {
    PutValue(root, classes + L".bot", L"Content Type", L"text/plain");
    PutValue(root, classes + L".bot\\OpenWithProgids", L"OtherEditor.bot", L"");
}

// Wine's shell and COM read HKEY_CLASSES_ROOT, which is HKLM\Software\Classes alone; Windows
// merges the user's classes in. These copy the user's file type there, and take it away.
const std::wstring kFileTypeKeys[] = {kClasses + L".bot", kClasses + L"Bot_File"};

void CopyFileTypeToMachine() {
    for (const std::wstring& subKey : kFileTypeKeys) explorer::CopyToMachine(subKey);
}

void RemoveFileTypeFromMachine() {
    for (const std::wstring& subKey : kFileTypeKeys) {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, subKey.c_str());
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, subKey.c_str());
    }
}

// ----- The tests -----

class Installer : public win_test::ViewerTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(Current().productCode.empty());
        RemoveEveryKolvane();
    }
    void TearDown() override { RemoveEveryKolvane(); }

    // Whatever an earlier test left: kolvane's products, its folder, the copies for Wine.
    static void RemoveEveryKolvane() {
        for (const std::wstring& code : Installed()) Msiexec(L"/x " + code);
        std::error_code error;
        fs::remove_all(InstallFolder(), error);
        RemoveFileTypeFromMachine();
        explorer::RemoveMirror();
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\kolvane installer test");
        RegDeleteTreeW(HKEY_CURRENT_USER, (kClasses + L".bot").c_str());
    }
};

TEST_F(Installer, ThePackageIsForOneUserWithoutAnAdministrator) {
    MSIHANDLE summary = 0;
    ASSERT_EQ(MsiGetSummaryInformationW(0, Current().path.c_str(), 0, &summary), ERROR_SUCCESS);
    INT words = 0;
    UINT type = 0;
    ASSERT_EQ(MsiSummaryInfoGetPropertyW(summary, 15 /* PID_WORDCOUNT */, &type, &words, nullptr,
                                         nullptr, nullptr),
              ERROR_SUCCESS);
    MsiCloseHandle(summary);
    // 2: the files are in the package's cabinet; 8: installing asks for no elevation.
    EXPECT_EQ(words, 2 | 8);
    MSIHANDLE database = 0;
    ASSERT_EQ(MsiOpenDatabaseW(Current().path.c_str(), MSIDBOPEN_READONLY, &database),
              ERROR_SUCCESS);
    EXPECT_EQ(Property(database, L"ALLUSERS"), L"") << "an installation for every user";
    MsiCloseHandle(database);
}

TEST_F(Installer, InstallsForTheUserAndUninstallsToTheStateBefore) {
    PutAnotherProgramsBotKey(HKEY_CURRENT_USER, kClasses);
    const Snapshot before = TakeSnapshot();
    const bool programsFolderBefore = fs::exists(ProgramsFolder());

    ASSERT_EQ(Install(Current()), 0u);
    EXPECT_EQ(Installed(), std::set<std::wstring>{Current().productCode});
    std::set<std::wstring> names;
    for (const auto& [name, source] : ReleaseContents()) {
        names.insert(name);
        EXPECT_EQ(Bytes(InstallFolder() / name), Bytes(source)) << winlaunch::Utf8(name);
    }
    EXPECT_EQ(FilesBelow(InstallFolder()), names);

    // Besides the file type and the handlers (compared value for value below), only
    // Installed apps and the installer's records.
    const Snapshot installed = TakeSnapshot();
    std::vector<std::wstring> elsewhere;
    for (const std::wstring& key : Changed(before, installed)) {
        const bool ours = std::any_of(kRegistered.begin(), kRegistered.end(),
                                      [&](const std::wstring& r) { return Below(key, L"HKCU\\" + r); });
        const bool records =
            std::any_of(std::begin(kInstallerRecords), std::end(kInstallerRecords),
                        [&](const std::wstring& r) { return Below(key, r); }) ||
            key.find(L"\\Uninstall\\" + Current().productCode) != std::wstring::npos;
        auto now = installed.find(key);
        if (!ours && !records && (now == installed.end() || !now->second.empty()))
            elsewhere.push_back(key);
    }
    EXPECT_EQ(Show(elsewhere), "");

    // Installed apps: name, version, publisher and the program's icon.
    const std::wstring& code = Current().productCode;
    EXPECT_EQ(ProductInfo(code, INSTALLPROPERTY_INSTALLEDPRODUCTNAME), L"kolvane");
    EXPECT_EQ(ProductInfo(code, INSTALLPROPERTY_VERSIONSTRING), Current().version);
    EXPECT_EQ(ProductInfo(code, INSTALLPROPERTY_PUBLISHER), L"the kolvane authors");
    const fs::path icon = ProductInfo(code, INSTALLPROPERTY_PRODUCTICON);
    EXPECT_EQ(Bytes(icon), Bytes(KOLVANE_SOURCE_DIR "/assets/kolvane.ico"));

    ASSERT_EQ(Msiexec(L"/x " + Quoted(Current().path)), 0u);
    EXPECT_EQ(Installed(), std::set<std::wstring>{});
    EXPECT_FALSE(fs::exists(InstallFolder()));
    EXPECT_EQ(fs::exists(ProgramsFolder()), programsFolderBefore);
    EXPECT_FALSE(fs::exists(icon));
    EXPECT_EQ(Show(Changed(before, TakeSnapshot())), "");
}

// The registry holds just what kolvane.exe writes when it starts from the installation
// folder, and what the DLL's registration writes for its path there. Under Wine kolvane.exe
// writes into HKLM\Software\Classes; the registration goes into a key of the test's own.
TEST_F(Installer, TheRegistryIsWhatTheProgramsWriteThemselves) {
    const std::wstring scratch = L"Software\\kolvane installer test";
    PutAnotherProgramsBotKey(HKEY_CURRENT_USER, kClasses);
    PutAnotherProgramsBotKey(HKEY_CURRENT_USER, scratch + L"\\" + kClasses);
    ASSERT_EQ(Install(Current()), 0u);

    const fs::path kolvane = InstallFolder() / L"kolvane.exe";
    ASSERT_EQ(win_test::RunWithoutWindow(Quoted(kolvane.wstring())), 0u);
    HKEY expected = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, scratch.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &expected, nullptr),
              ERROR_SUCCESS);
    for (const std::wstring& subKey : kFileTypeKeys) {
        HKEY written = nullptr;
        HKEY copy = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, KEY_READ, &written),
                  ERROR_SUCCESS)
            << "kolvane.exe did not register " << winlaunch::Utf8(subKey);
        RegCreateKeyExW(expected, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &copy,
                        nullptr);
        RegCopyTreeW(written, nullptr, copy);
        RegCloseKey(copy);
        RegCloseKey(written);
    }
    ASSERT_EQ(shellext::RegisterServer(expected, (InstallFolder() / L"kolvane-shell.dll").wstring()),
              S_OK);
    for (const std::wstring& key : kRegistered)
        EXPECT_EQ(explorer::ExportKey(HKEY_CURRENT_USER, key), explorer::ExportKey(expected, key));
    RegCloseKey(expected);
}

// The user picks "View" on a bot file in a folder with a blank in its name.
TEST_F(Installer, TheViewVerbOpensABotFileInTheInstalledViewer) {
    ASSERT_EQ(Install(Current()), 0u);
    CopyFileTypeToMachine();
    const fs::path folder = explorer::TempFolder(L"installer view");
    const fs::path bolt = folder / L"My Bolt.bot";
    fs::copy_file(fs::path(KOLVANE_SOURCE_DIR "/examples/Bolt.bot"), bolt,
                  fs::copy_options::overwrite_existing);
    OpenWithViewVerb(bolt.wstring());
    ASSERT_FALSE(HasFatalFailure());
    wchar_t image[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    ASSERT_TRUE(QueryFullProcessImageNameW(process.handle(), 0, image, &length));
    EXPECT_EQ(fs::path(image), InstallFolder() / L"kolvane.exe");
    // examples/Bolt.bot: shirt 4, random pants and team shirt, no team pants, skill 150,
    // skin 0, QW skin "base".
    EXPECT_EQ(win_test::ValueTexts(form),
              (std::vector<std::wstring>{L"RED", L"? RANDOM ?", L"? RANDOM ?", L"Not Used", L"150",
                                         L"0", L"base"}));
    PressALetter();
    ExpectClosed();
    explorer::RemoveTree(folder);
}

// Explorer finds the thumbnail provider and the preview handler through the file type
// and makes them from the DLL in the installation folder.
TEST_F(Installer, ExplorerFindsTheHandlersItRegistered) {
    ASSERT_EQ(Install(Current()), 0u);
    explorer::MirrorToMachine();
    EXPECT_EQ(explorer::HandlerFor(shellext::kThumbnailSlot), shellext::kThumbnailProviderClsid);
    EXPECT_EQ(explorer::HandlerFor(shellext::kPreviewSlot), shellext::kPreviewHandlerClsid);
    {
        Com<IThumbnailProvider> thumbnails;
        ASSERT_HRESULT_SUCCEEDED(explorer::CreateHandler(shellext::kThumbnailSlot, thumbnails));
        wchar_t loaded[MAX_PATH] = {};
        GetModuleFileNameW(GetModuleHandleW(L"kolvane-shell.dll"), loaded, MAX_PATH);
        EXPECT_EQ(fs::path(loaded), InstallFolder() / L"kolvane-shell.dll");
        Com<IInitializeWithStream> init;
        ASSERT_HRESULT_SUCCEEDED(thumbnails.As(init));
        Com<IStream> stream;
        ASSERT_HRESULT_SUCCEEDED(explorer::StreamOnFile(
            (InstallFolder() / L"examples" / L"Bolt.bot").wstring(), stream));
        ASSERT_HRESULT_SUCCEEDED(init->Initialize(stream.get(), STGM_READ));
        HBITMAP bitmap = nullptr;
        WTS_ALPHATYPE alpha = WTSAT_UNKNOWN;
        ASSERT_EQ(thumbnails->GetThumbnail(96, &bitmap, &alpha), S_OK);
        BITMAP shape{};
        GetObjectW(bitmap, sizeof shape, &shape);
        EXPECT_EQ(shape.bmWidth, 96);
        EXPECT_EQ(shape.bmHeight, 96);
        DeleteObject(bitmap);

        Com<IPreviewHandler> preview;
        EXPECT_HRESULT_SUCCEEDED(explorer::CreateHandler(shellext::kPreviewSlot, preview));
    }
    // The DLL goes, so that uninstalling can remove it.
    CoFreeUnusedLibrariesEx(0, 0);
    explorer::RemoveMirror();
}

// A newer package takes the place of an older one (a file only the older one had goes
// with it), and an older one is refused while the newer is installed.
TEST_F(Installer, ALowerVersionIsReplacedAndNotPutBack) {
    ASSERT_NE(Older().productCode, Current().productCode);
    ASSERT_EQ(Install(Older()), 0u);
    EXPECT_EQ(Installed(), std::set<std::wstring>{Older().productCode});
    EXPECT_TRUE(fs::exists(InstallFolder() / L"older-only.txt"));

    ASSERT_EQ(Install(Current()), 0u);
    EXPECT_EQ(Installed(), std::set<std::wstring>{Current().productCode});
    EXPECT_FALSE(fs::exists(InstallFolder() / L"older-only.txt"));
    EXPECT_EQ(Bytes(InstallFolder() / L"kolvane.exe"), Bytes(FromBuild(KOLVANE_EXE)));

    EXPECT_EQ(Install(Older()), DWORD{ERROR_INSTALL_FAILURE});
    EXPECT_EQ(Installed(), std::set<std::wstring>{Current().productCode});
    EXPECT_TRUE(fs::exists(InstallFolder() / L"kolvane.exe"));
}

// Two builds of one version (development builds between releases) replace each other,
// whichever comes second.
TEST_F(Installer, AnotherBuildOfTheSameVersionReplacesIt) {
    ASSERT_NE(Sibling().productCode, Current().productCode);
    for (const auto& [first, second] : {std::pair{&Sibling(), &Current()},
                                        std::pair{&Current(), &Sibling()}}) {
        ASSERT_EQ(Install(*first), 0u);
        ASSERT_EQ(Install(*second), 0u);
        EXPECT_EQ(Installed(), std::set<std::wstring>{second->productCode});
        EXPECT_EQ(fs::exists(InstallFolder() / L"older-only.txt"), second == &Sibling());
        RemoveEveryKolvane();
    }
}

TEST_F(Installer, InstallingTheSamePackageAgainRepairsIt) {
    ASSERT_EQ(Install(Current()), 0u);
    const std::wstring command = kClasses + L"Bot_File\\shell\\View\\command";
    const std::string registered = explorer::ExportKey(HKEY_CURRENT_USER, command);
    ASSERT_TRUE(fs::remove(InstallFolder() / L"kolvane.exe"));
    ASSERT_EQ(RegDeleteKeyValueW(HKEY_CURRENT_USER, command.c_str(), nullptr), ERROR_SUCCESS);

    ASSERT_EQ(Install(Current()), 0u);
    EXPECT_EQ(Installed(), std::set<std::wstring>{Current().productCode});
    EXPECT_EQ(Bytes(InstallFolder() / L"kolvane.exe"), Bytes(FromBuild(KOLVANE_EXE)));
    EXPECT_EQ(explorer::ExportKey(HKEY_CURRENT_USER, command), registered);
}

}  // namespace
