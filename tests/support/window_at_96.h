// The preview window's pixels at 96 DPI, 15 twips to the pixel, as it has always had them:
// the client area, and every control's place in its parent's client area (picName's in
// Picture1's) with its size, border included. Written out from the window's design rather
// than worked out from the layout, so that a layout or a rule gone wrong does not agree
// with it. The one table the tests compare the window with at 96 DPI.
#pragma once

#include <cstdlib>
#include <iterator>

#include "preview/layout.h"

namespace test_support {

struct PlaceAt96 {
    int id;
    const char* name;  // the control's name in the design
    frmMain::PixelRect rect;
};

inline constexpr frmMain::PixelRect kClientAt96{0, 0, 315, 99};

inline constexpr PlaceAt96 kWindowAt96[] = {
    {frmMain::kLblBotPreview + 0, "lblBotPreview0", {24, 6, 41, 19}},
    {frmMain::kPicture1, "Picture1", {68, 2, 245, 21}},
    {frmMain::kPicName, "picName", {0, 0, 240, 16}},
    {frmMain::kLblBotPreview + 1, "lblBotPreview1", {16, 24, 49, 19}},
    {frmMain::kLblShirtColor, "lblShirtColor", {68, 24, 114, 17}},
    {frmMain::kLblBotPreview + 5, "lblBotPreview5", {184, 24, 49, 19}},
    {frmMain::kLblBotPreview + 8, "lblBotPreview8", {236, 24, 33, 17}},
    {frmMain::kLblBotPreview + 2, "lblBotPreview2", {16, 42, 49, 19}},
    {frmMain::kLblPantsColor, "lblPantsColor", {68, 42, 114, 17}},
    {frmMain::kLblBotPreview + 6, "lblBotPreview6", {184, 42, 49, 19}},
    {frmMain::kLblBotPreview + 9, "lblBotPreview9", {236, 42, 33, 17}},
    {frmMain::kLblBotPreview + 3, "lblBotPreview3", {0, 60, 65, 19}},
    {frmMain::kLblTeamShirtColor, "lblTeamShirtColor", {68, 60, 114, 17}},
    {frmMain::kLblBotPreview + 7, "lblBotPreview7", {184, 60, 49, 19}},
    {frmMain::kTxtQWSkin, "txtQWSkin", {236, 60, 73, 19}},
    {frmMain::kLblBotPreview + 4, "lblBotPreview4", {0, 78, 65, 19}},
    {frmMain::kLblTeamPantsColor, "lblTeamPantsColor", {68, 78, 114, 17}},
    {frmMain::kPicGrid, "picGrid", {208, 88, 128, 128}},
};

// The row of the control with this ID, which is one of the window's.
constexpr const PlaceAt96& At96(int id) {
    for (const PlaceAt96& place : kWindowAt96)
        if (place.id == id) return place;
    std::abort();
}

}  // namespace test_support
