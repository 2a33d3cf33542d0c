/*
 * Wraps descriptor 0 as a byte source, after turning off Windows newline translation.
 */
#include "standard_input.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace botinfo {

std::unique_ptr<mdlBot::ByteSource> StandardInput() {
#ifdef _WIN32
    _setmode(0, _O_BINARY);
#endif
    return mdlBot::DescriptorSource(0, false);
}

}  // namespace botinfo
