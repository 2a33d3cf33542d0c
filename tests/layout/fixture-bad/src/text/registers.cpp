#include "association/associate.h"
