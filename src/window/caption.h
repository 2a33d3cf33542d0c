// The preview window's caption, by which the tests and the tools find its window.
#pragma once

namespace frmMain {

constexpr wchar_t kCaption[] = L"Bot Preview";

}  // namespace frmMain
