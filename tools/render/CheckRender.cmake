# Renders a MIDI file through the built module with pexis_render and checks the WAV it writes:
# a RIFF/WAVE file holding the requested length (2 s, 48 kHz, stereo, 24-bit).
file(REMOVE "${OUT}")
execute_process(
    COMMAND "${RENDER}" --midi "${MIDI}" --out "${OUT}" --seconds 2 --rate 48000 --block 480 --bits 24
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "pexis_render failed with ${result}")
endif()
if(NOT output MATCHES "Peak .* dBFS.*RMS .* dBFS" OR NOT output MATCHES "x real time")
    message(FATAL_ERROR "pexis_render did not report level and speed")
endif()
if(NOT EXISTS "${OUT}")
    message(FATAL_ERROR "no WAV written at ${OUT}")
endif()
file(READ "${OUT}" header LIMIT 12 HEX)
if(NOT header MATCHES "^52494646........57415645$")
    message(FATAL_ERROR "not a RIFF/WAVE file: ${header}")
endif()
file(SIZE "${OUT}" size)
math(EXPR expected "2 * 48000 * 2 * 3")
if(size LESS expected)
    message(FATAL_ERROR "WAV holds ${size} bytes, expected at least ${expected} of audio")
endif()
