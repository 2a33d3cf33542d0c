// Resource IDs of kolvane.exe; read by the resource compiler and by C++.
#pragma once

#define IDI_KOLVANE 1        // the window icon, 32 x 32, 16 colours
#define IDB_GLYPH_SHEET 101  // the glyph sheet held by picGrid (128 x 128 BMP)
