# Compiles one-line files against each floor's own compile flags: an include of a header of the
# floor or one below it must compile, an include that runs up a floor (or reaches a framework
# module the floor does not link) must fail, and fail for that header's absence alone.
#
# -DFLAGS_DIR=<folder of the floors' generated flag files> -DCOMPILER=<C++ compiler> -DWORK_DIR=<scratch folder>

foreach(variable FLAGS_DIR COMPILER WORK_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

# floor | header | what must happen
set(cases
    "pexis_foundation|parameters/ParameterList.h|compiles"
    "pexis_foundation|engine/dsp/Gain.h|refused"
    "pexis_foundation|<juce_core/juce_core.h>|refused"
    "pexis_engine|engine/synth/VornakAnalogDSPKernel.h|compiles"
    "pexis_engine|<juce_audio_basics/juce_audio_basics.h>|compiles"
    "pexis_engine|processor/PluginProcessor.h|refused"
    "pexis_engine|presets/PresetManager.h|refused"
    "pexis_engine|ui/LayoutMetrics.h|refused"
    "pexis_engine|<juce_graphics/juce_graphics.h>|refused"
    "pexis_engine|<juce_gui_basics/juce_gui_basics.h>|refused"
    "pexis_engine|<juce_audio_processors/juce_audio_processors.h>|refused"
    "pexis_presets|presets/PresetManager.h|compiles"
    "pexis_presets|engine/kernel/DSPKernel.h|refused"
    "pexis_presets|editor/browser/PackImage.h|refused"
    "pexis_presets|<juce_graphics/juce_graphics.h>|refused"
    "pexis_ui|ui/controls/UIContainer.h|compiles"
    "pexis_ui|engine/kernel/DSPKernel.h|compiles"
    "pexis_ui|processor/PluginProcessor.h|refused"
    "pexis_ui|presets/PresetManager.h|refused"
    "pexis_ui|editor/Editor.h|refused"
    "pexis_processor|processor/PexisProcessor.h|compiles"
    "pexis_processor|editor/PexisEditor.h|refused"
    "pexis_editor|editor/PexisEditor.h|compiles")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures "")
set(index 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 floor)
    list(GET fields 1 header)
    list(GET fields 2 expected)
    math(EXPR index "${index} + 1")

    file(STRINGS "${FLAGS_DIR}/${floor}.flags" flags)
    if(header MATCHES "^<")
        set(line "#include ${header}")
        string(REGEX REPLACE "^<(.*)>$" "\\1" headerPath "${header}")
    else()
        set(line "#include \"${header}\"")
        set(headerPath "${header}")
    endif()
    set(probe "${WORK_DIR}/probe${index}.cpp")
    file(WRITE "${probe}" "${line}\n")
    execute_process(COMMAND "${COMPILER}" ${flags} -fsyntax-only "${probe}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

    if(expected STREQUAL "compiles")
        if(NOT result EQUAL 0)
            string(APPEND failures "\n${floor} could not include ${header}, which it may:\n${output}")
        endif()
    else()
        # GCC: "<header>: No such file or directory"; Clang: "'<header>' file not found".
        string(FIND "${output}" "${headerPath}" named)
        if(result EQUAL 0)
            string(APPEND failures "\n${floor} compiled an include of ${header}, which runs up a floor")
        elseif(named EQUAL -1 OR NOT output MATCHES "No such file or directory|file not found")
            string(APPEND failures "\n${floor} failed on ${header} for another reason:\n${output}")
        endif()
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "The floors' includes are not what they should be:${failures}")
endif()
list(LENGTH cases count)
message(STATUS "${count} includes compiled or were refused as their floors allow")
