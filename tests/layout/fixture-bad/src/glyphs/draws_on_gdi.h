// A portable file that must not be: the layout check fails on this tree.
#pragma once

#include <Windows.h>
