#include "shellext/class_ids.h"

namespace shellext {
namespace {

void Hex(std::wstring& out, unsigned long long value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += L"0123456789abcdef"[(value >> shift) & 0xF];
}

}  // namespace

std::wstring GuidText(const GUID& guid) {
    std::wstring text = L"{";
    Hex(text, guid.Data1, 8);
    text += L'-';
    Hex(text, guid.Data2, 4);
    text += L'-';
    Hex(text, guid.Data3, 4);
    text += L'-';
    for (int i = 0; i < 8; ++i) {
        if (i == 2) text += L'-';
        Hex(text, guid.Data4[i], 2);
    }
    return text + L"}";
}

}  // namespace shellext
