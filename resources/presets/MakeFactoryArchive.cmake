# Builds the factory preset archive from the pack folders next to this script.
#
#   cmake -DPACKS_DIR=<resources/presets> -DSTAGE_DIR=<scratch dir> -DOUTPUT=<Presets.zip> -P MakeFactoryArchive.cmake
#
# The preset manager walks the archive in entry order and files each preset under the pack
# directory entry it met last, so the archive must hold "Presets/<Pack>/" as its own entry
# before that pack's files, and nothing deeper than one folder level. Packing a staged
# "Presets" tree recursively gives exactly that: a folder's entry is written before its
# contents. Only the three kinds of file the walk reads are staged.

foreach(required PACKS_DIR STAGE_DIR OUTPUT)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "MakeFactoryArchive.cmake needs -D${required}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${STAGE_DIR}")
file(MAKE_DIRECTORY "${STAGE_DIR}/Presets")

file(GLOB pack_names LIST_DIRECTORIES true RELATIVE "${PACKS_DIR}" "${PACKS_DIR}/*")
list(SORT pack_names)

set(pack_count 0)
foreach(pack IN LISTS pack_names)
    if(NOT IS_DIRECTORY "${PACKS_DIR}/${pack}")
        continue()
    endif()

    foreach(required packInfo.plist packImage.png)
        if(NOT EXISTS "${PACKS_DIR}/${pack}/${required}")
            message(FATAL_ERROR "Pack \"${pack}\" has no ${required}")
        endif()
    endforeach()

    file(GLOB pack_files LIST_DIRECTORIES false
        "${PACKS_DIR}/${pack}/*.pexset"
        "${PACKS_DIR}/${pack}/packInfo.plist"
        "${PACKS_DIR}/${pack}/packImage.png")
    file(MAKE_DIRECTORY "${STAGE_DIR}/Presets/${pack}")
    file(COPY ${pack_files} DESTINATION "${STAGE_DIR}/Presets/${pack}")
    math(EXPR pack_count "${pack_count} + 1")
endforeach()

if(pack_count EQUAL 0)
    message(FATAL_ERROR "No pack folders under ${PACKS_DIR}")
endif()

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
file(REMOVE "${OUTPUT}")

# A fixed time stamp keeps the archive's bytes the same from one build to the next.
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E tar cf "${OUTPUT}" --format=zip --mtime=2026-01-01 -- Presets
    WORKING_DIRECTORY "${STAGE_DIR}"
    RESULT_VARIABLE tar_result)

if(NOT tar_result EQUAL 0)
    message(FATAL_ERROR "Writing ${OUTPUT} failed")
endif()
