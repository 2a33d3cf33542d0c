# cmake -DINPUT=file -DOUTPUT=file.cpp -DFUNCTION=ns::Name -DHEADER=path.h -P EmbedBytes.cmake
# Writes a C++ source whose function FUNCTION returns the bytes of INPUT as a span.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
string(REGEX MATCH "^(.*)::([^:]+)$" _ "${FUNCTION}")
set(namespace "${CMAKE_MATCH_1}")
set(name "${CMAKE_MATCH_2}")
get_filename_component(from "${INPUT}" NAME)
file(WRITE "${OUTPUT}" "// Generated from ${from} at build time; do not edit.
#include \"${HEADER}\"

namespace ${namespace} {
namespace {
const std::uint8_t kBytes[] = {
    ${bytes}
};
}  // namespace

std::span<const std::uint8_t> ${name}() { return kBytes; }

}  // namespace ${namespace}
")
