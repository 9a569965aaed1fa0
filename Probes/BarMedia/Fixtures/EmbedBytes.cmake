# Turns a file into a byte array the program carries, so a fixture ships inside the program and
# no probe reads it from the source tree or the install. Included, it declares
# vorlane_embed_bytes(target symbol file); run as a script (cmake -P), it writes the source.
#
# The generated unit defines, in namespace vorlane::embedded:
#   extern const unsigned char <symbol>[];     the file's bytes
#   extern const std::size_t <symbol>Size;     how many there are
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${INPUT}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # Sixteen bytes a line, each as 0xNN.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # (CMake's expressions have no counted repeats, so the line's pattern is spelt out.)
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n" bytes "${bytes}")
  # An empty file still needs one element: a zero-length array is no C++.
  if(size EQUAL 0)
    set(bytes "0x00,")
  endif()
  file(WRITE "${OUTPUT}.part"
    "// Generated from ${INPUT_NAME} by EmbedBytes.cmake; not to be edited.\n"
    "#include <cstddef>\n\n"
    "namespace vorlane::embedded {\n\n"
    "extern const unsigned char ${SYMBOL}[];\n"
    "extern const std::size_t ${SYMBOL}Size;\n"
    "const unsigned char ${SYMBOL}[] = {\n${bytes}\n};\n"
    "const std::size_t ${SYMBOL}Size = ${size};\n\n"
    "} // namespace vorlane::embedded\n")
  file(RENAME "${OUTPUT}.part" "${OUTPUT}")
  return()
endif()

set(VORLANE_EMBED_BYTES_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(vorlane_embed_bytes target symbol file)
  get_filename_component(name "${file}" NAME)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp")
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DINPUT_NAME=${name} -DOUTPUT=${output}
      -DSYMBOL=${symbol} -P "${VORLANE_EMBED_BYTES_SCRIPT}"
    DEPENDS "${file}" "${VORLANE_EMBED_BYTES_SCRIPT}"
    COMMENT "Embedding ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
