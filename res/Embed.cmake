# Writes OUTPUT, a C++ source holding the artwork files of SOURCE_DIR as byte
# arrays, with ArtworkResources() listing them. Run at build time.
set(resources CHARACTER character.bmp POSES poses.bmp DIGITS digits.bmp MAINICON mainicon.ico)

string(REPEAT "[0-9a-f]" 32 sixteenBytes)
set(arrays "")
set(table "")
list(LENGTH resources count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET resources ${i} name)
  list(GET resources ${j} file)
  file(READ "${SOURCE_DIR}/${file}" hex HEX)
  string(REGEX REPLACE "(${sixteenBytes})" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  string(APPEND arrays "// ${file}\nconstexpr std::uint8_t ${name}[] = {\n${hex}};\n\n")
  string(APPEND table "    {\"${name}\", ${name}},\n")
endforeach()

set(source "// Generated from the files in res/ while building; do not edit.
#include \"res/Artwork.h\"

namespace {

${arrays}constexpr TResource Resources[] = {
${table}};

}  // namespace

std::span<const TResource> ArtworkResources() { return Resources; }
")
file(WRITE "${OUTPUT}.tmp" "${source}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
