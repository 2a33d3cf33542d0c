#include "shell/associate.h"
