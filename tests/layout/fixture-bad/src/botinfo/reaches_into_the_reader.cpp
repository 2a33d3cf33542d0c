// A tool reaching into the reader's buffers: the layout check fails on this tree.
#include "bot/bot_file.h"
