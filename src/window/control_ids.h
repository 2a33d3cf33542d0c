// The control IDs of the preview window frmMain (for GetDlgItem, WM_COMMAND and tests); they
// live with the portable layout, which names every control by its ID.
#pragma once

#include "preview/layout.h"

namespace frmMain {

// The client area at 96 DPI, in pixels; ClientAt gives it at any DPI.
constexpr int kClientWidth = ClientAt(kDefaultDpi).width;
constexpr int kClientHeight = ClientAt(kDefaultDpi).height;

constexpr wchar_t kCaption[] = L"Bot Preview";

}  // namespace frmMain
