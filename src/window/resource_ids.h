// Resource IDs of kolvane.exe; read by the resource compiler and by C++.
#pragma once

#define IDI_KOLVANE 1        // the window icon, 32 x 32, 16 colours
