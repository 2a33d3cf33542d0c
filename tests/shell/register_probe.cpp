// Registers the ".bot" file type for the directory it runs from, and ends.
#include "shell/associate.h"

int main() { mdlAssociate::RegisterBotFileType(); }
