# Writes OUTPUT, a C++ source that holds each file of FILES (a ;-list, in
# the folder SOURCE_DIR) as a byte array, and a function FUNCTION() that
# lists them as TResource entries named by the file's name. Run at build
# time, so that suites run on another system (under Wine) carry the bytes.
set(arrays "")
set(table "")
set(index 0)
foreach(file IN LISTS FILES)
  file(READ "${SOURCE_DIR}/${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  string(APPEND arrays "constexpr std::uint8_t File${index}[] = {${hex}};\n")
  string(APPEND table "    {\"${file}\", File${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated while building; do not edit.
#include <cstdint>
#include <span>

#include \"platform/seam/Resources.h\"

namespace {
${arrays}
constexpr TResource Files[] = {
${table}};
}  // namespace

std::span<const TResource> ${FUNCTION}() { return Files; }
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
