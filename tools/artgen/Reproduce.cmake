# Runs ARTGEN into WORK_DIR and compares each file it writes with the one
# committed under SOURCE_DIR, byte for byte.
set(outputs res/character.bmp res/poses.bmp res/digits.bmp res/mainicon.ico
            docs/artwork-preview.png docs/characters.png docs/digit-rows.png
            res/characters/tinker/character.ini
            res/characters/tinker/character.png res/characters/tinker/poses.png
            res/characters/tinker/digits.png res/characters/tinker/icon.png)

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${ARTGEN}" "${WORK_DIR}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "artgen failed: ${status}")
endif()

set(differing "")
foreach(output IN LISTS outputs)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/${output}"
                          "${SOURCE_DIR}/${output}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(APPEND differing "${output}")
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "not reproduced: ${differing}; run artgen with the source folder "
                      "and commit the files it writes")
endif()
message(STATUS "artwork reproduced byte for byte: ${outputs}")
