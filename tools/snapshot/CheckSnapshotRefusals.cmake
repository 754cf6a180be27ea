# Each refusal of pexis_snapshot exits non-zero with one line naming the reason and writes
# nothing. The module runs in a home folder of its own, so no real presets or settings are touched.
#   cmake -DSNAPSHOT=<pexis_snapshot> -DWORK_DIR=<scratch folder> -P CheckSnapshotRefusals.cmake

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
expect_refusal("no display" "no X display"
    "${CMAKE_COMMAND}" -E env --unset=DISPLAY ${ENV_HOME} "${SNAPSHOT}" --out "${OUT}")
# Today the module's editor is JUCE's generic one.
expect_refusal("generic editor" "not the product editor"
    "${CMAKE_COMMAND}" -E env ${ENV_HOME} "${SNAPSHOT}" --page 1 --out "${OUT}")
