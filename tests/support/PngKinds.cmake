# The PNG files of every kind and the pixels each must decode to, and the
# files every decoder must refuse with their verdicts (tests/fixtures/png,
# written by its make.py), built into a source file: embed_png_kinds(TARGET)
# adds it to the target.
function(embed_png_kinds target)
  set(folder ${PROJECT_SOURCE_DIR}/tests/fixtures/png)
  file(GLOB kinds RELATIVE ${folder} CONFIGURE_DEPENDS ${folder}/*.png ${folder}/*.rgba
       ${folder}/refused/*.png ${folder}/refused/verdicts.txt)
  list(SORT kinds)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}-PngKinds.cpp)
  list(TRANSFORM kinds PREPEND ${folder}/ OUTPUT_VARIABLE paths)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${kinds}" -DSOURCE_DIR=${folder} -DOUTPUT=${source}
            -DFUNCTION=PngKindFiles -P ${PROJECT_SOURCE_DIR}/tests/support/EmbedFiles.cmake
    DEPENDS ${paths} ${PROJECT_SOURCE_DIR}/tests/support/EmbedFiles.cmake
    COMMENT "Embedding the PNG kinds"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()
