// The registry calls of the file-type registration, seen through a fake registry.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "association/associate.h"
#include "association/registry_export.h"

namespace {

using registry_test::ShowBytes;
using registry_test::ShowType;

// Writes down every call, one line each, and answers them all with one status. When it
// succeeds, every create and open hands out a new key, key1, key2, ...; when it fails, it
// leaves the caller's handle variable alone.
struct FakeRegistry {
    std::vector<std::string> calls;
    LSTATUS status = ERROR_SUCCESS;
    std::map<HKEY, std::string> keys;
    int lastKey = 0;

    std::string Name(HKEY key) const {
        if (key == HKEY_CLASSES_ROOT) return "HKCR";
        if (key == nullptr) return "0";
        auto found = keys.find(key);
        return found == keys.end() ? "unknown key" : found->second;
    }

    std::string HandOut(PHKEY result) {
        if (status != ERROR_SUCCESS) return "";
        HKEY key = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x5000 + ++lastKey));
        keys[key] = "key" + std::to_string(lastKey);
        *result = key;
        return " -> " + keys[key];
    }
};

FakeRegistry fake;

std::string Text(const char* text) { return text ? ShowBytes(text) : "null"; }
std::string Hex(DWORD number) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(number));
    return text;
}
std::string Handle(const HKEY* handle) {
    if (!handle) return "null";
    return *handle == nullptr ? "&key=0" : "&key=not 0";
}

LONG WINAPI CreateKey(HKEY root, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                      REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result,
                      LPDWORD disposition) {
    std::string call = "RegCreateKeyExA(" + fake.Name(root) + ", " + Text(subKey) + ", " +
                       std::to_string(reserved) + ", " + Text(keyClass) + ", " +
                       std::to_string(options) + ", " + Hex(access) + ", " +
                       (security ? "security" : "null") + ", " + Handle(result) + ", " +
                       (disposition ? "&disposition" : "null") + ")";
    if (fake.status == ERROR_SUCCESS && disposition) *disposition = REG_CREATED_NEW_KEY;
    fake.calls.push_back(call + fake.HandOut(result));
    return fake.status;
}

LONG WINAPI OpenKey(HKEY root, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    std::string call = "RegOpenKeyExA(" + fake.Name(root) + ", " + Text(subKey) + ", " +
                       std::to_string(options) + ", " + Hex(access) + ", " + Handle(result) + ")";
    fake.calls.push_back(call + fake.HandOut(result));
    return fake.status;
}

LONG WINAPI SetValue(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                     DWORD length) {
    std::string bytes =
        data ? ShowBytes(std::string_view(reinterpret_cast<const char*>(data), length)) : "null";
    fake.calls.push_back("RegSetValueExA(" + fake.Name(key) + ", " + Text(name) + ", " +
                         std::to_string(reserved) + ", " + ShowType(type) + ", " + bytes + ", " +
                         std::to_string(length) + ")");
    return fake.status;
}

LONG WINAPI CloseKey(HKEY key) {
    fake.calls.push_back("RegCloseKey(" + fake.Name(key) + ")");
    return fake.status;
}

constexpr mdlAssociate::RegistryApi kFakeApi{CreateKey, OpenKey, SetValue, CloseKey};

// The command for the directory this test program runs from, put together by hand.
std::string OwnCommand() {
    std::string path(32768, '\0');
    path.resize(GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return "\"" + path.substr(0, path.rfind('\\')) + "\\kolvane.exe\" \" %1\"";
}

// The registration's calls in order. "{new}" marks a create or open that hands out a key,
// "{key}" the key the last of them handed out.
std::vector<std::string> RegistrationCalls(const std::string& command) {
    return {
        R"(RegCreateKeyExA(HKCR, ".bot", 0, null, 0, 0x3F, null, &key=0, &disposition){new})",
        R"(RegCloseKey({key}))",
        R"(RegOpenKeyExA(HKCR, ".bot", 0, 0x3F, &key=0){new})",
        R"(RegSetValueExA({key}, "", 0, REG_SZ, "Bot_File\x00", 9))",
        R"(RegCloseKey({key}))",
        R"(RegCreateKeyExA(HKCR, "Bot_File", 0, null, 0, 0x3F, null, &key=0, &disposition){new})",
        R"(RegCloseKey({key}))",
        R"(RegOpenKeyExA(HKCR, "Bot_File", 0, 0x3F, &key=0){new})",
        R"(RegSetValueExA({key}, "", 0, REG_SZ, "Quorvel File\x00", 13))",
        R"(RegCloseKey({key}))",
        R"(RegOpenKeyExA(HKCR, "Bot_File", 0, 0x3F, &key=0){new})",
        R"(RegSetValueExA({key}, "EditFlags", 0, REG_DWORD, "\x00\x00\x00\x00", 4))",
        R"(RegCloseKey({key}))",
        R"(RegCreateKeyExA(HKCR, "Bot_File\shell\View\command", 0, null, 0, 0x3F, null, &key=0, &disposition){new})",
        R"(RegCloseKey({key}))",
        R"(RegOpenKeyExA(HKCR, "Bot_File\shell\View\command", 0, 0x3F, &key=0){new})",
        R"(RegSetValueExA({key}, "", 0, REG_SZ, )" + ShowBytes(command + '\0') + ", " +
            std::to_string(command.size() + 1) + ")",
        R"(RegCloseKey({key}))",
    };
}

// The calls as the fake writes them down: while it grants every call, each "{new}" hands
// out the next key, key1, key2, ...; while it refuses them, nothing is handed out and the
// calls go on with the handle 0 the caller started with.
std::vector<std::string> AsWrittenDown(std::vector<std::string> calls, bool granted) {
    int handedOut = 0;
    for (std::string& call : calls) {
        const std::size_t mark = call.find("{new}");
        if (mark != std::string::npos)
            call.replace(mark, 5, granted ? " -> key" + std::to_string(++handedOut) : "");
        const std::size_t key = call.find("{key}");
        if (key != std::string::npos)
            call.replace(key, 5, granted ? "key" + std::to_string(handedOut) : "0");
    }
    return calls;
}

struct AnswerCase {
    const char* name;
    LSTATUS status;  // the fake's answer to every call
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class RegistryCallsTest : public testing::TestWithParam<AnswerCase> {
protected:
    void SetUp() override { fake = FakeRegistry{}; }
};

// The four values key by key, every key closed at once. Without the right to write, every
// call fails: the handles stay 0, and every step still runs and returns.
TEST_P(RegistryCallsTest, KeyByKeyClosingEveryKeyAtOnce) {
    fake.status = GetParam().status;
    mdlAssociate::RegisterBotFileType(kFakeApi);
    EXPECT_EQ(fake.calls,
              AsWrittenDown(RegistrationCalls(OwnCommand()), GetParam().status == ERROR_SUCCESS));
}

INSTANTIATE_TEST_SUITE_P(Answers, RegistryCallsTest, testing::ValuesIn(std::vector<AnswerCase>{
    {"EveryCallSucceeds", ERROR_SUCCESS},
    {"EveryCallFails", ERROR_ACCESS_DENIED},
}), [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    DWORD type;
    mdlAssociate::RegValue value;
    std::vector<std::string> calls;
    LSTATUS result;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteRegValueTest : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteRegValueTest, WritesTheValueInItsTypesBytes) {
    fake = FakeRegistry{};
    fake.status = 1234;  // passed back as the result whenever RegSetValueExA is called
    HKEY key = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x7000));
    fake.keys[key] = "open";
    EXPECT_EQ(mdlAssociate::WriteRegValue(key, "Name", GetParam().type, GetParam().value, kFakeApi),
              GetParam().result);
    EXPECT_EQ(fake.calls, GetParam().calls);
}

using Calls = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(Values, WriteRegValueTest, testing::ValuesIn(std::vector<WriteCase>{
    {"Text", REG_SZ, std::string("Bolt"),
     Calls{R"(RegSetValueExA(open, "Name", 0, REG_SZ, "Bolt\x00", 5))"}, 1234},
    {"EmptyText", REG_SZ, std::string(),
     Calls{R"(RegSetValueExA(open, "Name", 0, REG_SZ, "\x00", 1))"}, 1234},
    {"AnsiBytesAsTheyAre", REG_SZ, std::string("Qu\xE9rvel"),
     Calls{R"(RegSetValueExA(open, "Name", 0, REG_SZ, "Qu\xE9rvel\x00", 8))"}, 1234},
    {"Number", REG_DWORD, std::int32_t{0x12345678},
     Calls{R"(RegSetValueExA(open, "Name", 0, REG_DWORD, "xV4\x12", 4))"}, 1234},
    {"Zero", REG_DWORD, std::int32_t{0},
     Calls{R"(RegSetValueExA(open, "Name", 0, REG_DWORD, "\x00\x00\x00\x00", 4))"}, 1234},
    {"Negative", REG_DWORD, std::int32_t{-2},
     Calls{R"(RegSetValueExA(open, "Name", 0, REG_DWORD, "\xFE\xFF\xFF\xFF", 4))"}, 1234},
    {"ExpandableText", REG_EXPAND_SZ, std::string("%PATH%"), Calls{}, 0},
    {"Binary", REG_BINARY, std::string("ab"), Calls{}, 0},
    {"NoType", REG_NONE, std::int32_t{1}, Calls{}, 0},
    {"NumberAsText", REG_SZ, std::int32_t{7}, Calls{}, 0},
    {"TextAsNumber", REG_DWORD, std::string("7"), Calls{}, 0},
}), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
