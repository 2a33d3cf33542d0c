// Standard input as botinfo reads it, for "-" as FILE, --from or --files-from.
#pragma once

#include <memory>

#include "bot/byte_source.h"

namespace botinfo {

// Standard input as a byte source, in binary on Windows, so that a CR LF reaches the
// reader as it is. It is not closed with the source.
std::unique_ptr<mdlBot::ByteSource> StandardInput();

}  // namespace botinfo
