# Each refusal of pexis_snapshot exits non-zero with one line naming the reason and writes
# nothing; the module's own editor opens at 1400 x 590, and a picture of each page is written and
# decodes to a 1400 x 590 image that differs from every other page's. The browser, the About
# panel, a value editor and a held note are pictured too, each unlike the first page alone. The module runs in a home
# folder of its own, so no real presets or settings are touched.
#   cmake -DSNAPSHOT=<pexis_snapshot> -DWORK_DIR=<scratch folder> -P CheckSnapshotRefusals.cmake

cmake_policy(SET CMP0057 NEW)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/home/Documents")
set(OUT "${WORK_DIR}/editor.png")

function(expect_refusal label expected_message)
    file(REMOVE "${OUT}")
    execute_process(
        COMMAND ${ARGN}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE error
        TIMEOUT 240)
    if(result EQUAL 0)
        message(FATAL_ERROR "${label}: pexis_snapshot succeeded; it should have refused.\n${output}${error}")
    endif()
    if(NOT error MATCHES "pexis_snapshot: [^\n]*${expected_message}")
        message(FATAL_ERROR "${label}: expected a line saying \"${expected_message}\", got:\n${error}")
    endif()
    if(EXISTS "${OUT}" OR EXISTS "${OUT}.partial")
        message(FATAL_ERROR "${label}: pexis_snapshot refused but wrote ${OUT}")
    endif()
    message(STATUS "${label}: refused as expected")
endfunction()

set(ENV_HOME "HOME=${WORK_DIR}/home" "XDG_CONFIG_HOME=${WORK_DIR}/home/.config" "XDG_DOCUMENTS_DIR=${WORK_DIR}/home/Documents")

expect_refusal("page outside 0-5" "page 6 is outside 0-5"
    "${CMAKE_COMMAND}" -E env ${ENV_HOME} "${SNAPSHOT}" --page 6 --out "${OUT}")
expect_refusal("an --open it cannot read" "--open wants browser, about or value-editor"
    "${CMAKE_COMMAND}" -E env ${ENV_HOME} "${SNAPSHOT}" --open presets --out "${OUT}")
expect_refusal("a note it cannot read" "--play wants a note"
    "${CMAKE_COMMAND}" -E env ${ENV_HOME} "${SNAPSHOT}" --play H9 --out "${OUT}")
expect_refusal("an unknown parameter" "no parameter with the ID NoSuchParameter"
    "${CMAKE_COMMAND}" -E env ${ENV_HOME} "${SNAPSHOT}" --set NoSuchParameter=1 --out "${OUT}")
expect_refusal("a value editor of no control" "no control of its own shows the parameter NoSuchParameter"
    "${CMAKE_COMMAND}" -E env ${ENV_HOME} "${SNAPSHOT}" --open value-editor:NoSuchParameter --out "${OUT}")
expect_refusal("no display" "no X display"
    "${CMAKE_COMMAND}" -E env --unset=DISPLAY ${ENV_HOME} "${SNAPSHOT}" --out "${OUT}")

find_program(PYTHON3 python3 REQUIRED)
set(decode_script [=[
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, width, height, depth, colour = 8, b"", 0, 0, 0, 0
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if zlib.crc32(kind + body) != struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]:
        sys.exit("bad CRC in " + kind.decode())
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
channels = {2: 3, 6: 4}[colour]
raw = zlib.decompress(idat)
assert depth == 8 and len(raw) == height * (1 + width * channels), "pixel data does not fill the image"
print(width, height)
]=])
file(WRITE "${WORK_DIR}/decode_png.py" "${decode_script}")

set(page_hashes "")
foreach(page RANGE 0 5)
    set(page_png "${WORK_DIR}/page-${page}.png")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env ${ENV_HOME} "${SNAPSHOT}" --page ${page} --out "${page_png}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error TIMEOUT 240)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "page ${page}: pexis_snapshot failed:\n${output}${error}")
    endif()
    execute_process(COMMAND "${PYTHON3}" "${WORK_DIR}/decode_png.py" "${page_png}"
        RESULT_VARIABLE result OUTPUT_VARIABLE size ERROR_VARIABLE error)
    string(STRIP "${size}" size)
    if(NOT result EQUAL 0 OR NOT size STREQUAL "1400 590")
        message(FATAL_ERROR "page ${page}: the picture does not decode to 1400 x 590 (${size})\n${error}")
    endif()
    file(SHA256 "${page_png}" hash)
    if(hash IN_LIST page_hashes)
        message(FATAL_ERROR "page ${page}: the picture is the same as another page's")
    endif()
    list(APPEND page_hashes "${hash}")
    message(STATUS "page ${page}: written and decoded at ${size}")
endforeach()

list(GET page_hashes 0 first_page_hash)
foreach(view "browser;--open;browser" "about;--open;about" "attack-editor;--open;value-editor:EnvAttack"
             "playing;--set;ArpeggiatorState=On;--play;C3")
    list(POP_FRONT view name)
    set(view_png "${WORK_DIR}/${name}.png")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env ${ENV_HOME} "${SNAPSHOT}" ${view} --out "${view_png}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error TIMEOUT 240)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${name}: pexis_snapshot failed:\n${output}${error}")
    endif()
    execute_process(COMMAND "${PYTHON3}" "${WORK_DIR}/decode_png.py" "${view_png}"
        RESULT_VARIABLE result OUTPUT_VARIABLE size ERROR_VARIABLE error)
    string(STRIP "${size}" size)
    if(NOT result EQUAL 0 OR NOT size STREQUAL "1400 590")
        message(FATAL_ERROR "${name}: the picture does not decode to 1400 x 590 (${size})\n${error}")
    endif()
    file(SHA256 "${view_png}" hash)
    if(hash STREQUAL first_page_hash)
        message(FATAL_ERROR "${name}: the picture is the first page alone")
    endif()
    message(STATUS "${name}: written and decoded at ${size}")
endforeach()
