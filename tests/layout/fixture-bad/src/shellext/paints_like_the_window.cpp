// The shell extension reaching into the viewer's window: the layout check fails on this tree.
#include "window/show_color.h"
