# Read by ctest after the discovered tests are listed (the test folder's TEST_INCLUDE_FILES).
#
# The longest tests start first. ctest learns each test's time from the run before, but a clean
# checkout (CI's) has no run before and starts the tests in their listed order: a long test
# listed late would then run on alone at the end while the other cores wait. The costs are
# seconds on one core, as measured, and only order the tests.
set(PEXIS_TEST_COSTS
    "FactoryAudition.EveryFactoryPresetEarnsItsPlace" 600
    "Rates/HostedFilterSeries.PeakUnderModulationStaysWithinTwiceTheLoudestHeldCutoffs/192000" 75
    "HostedOscillators.PlainSawAndPulseFoldNoHigherThanMinus90dBAtAnyNote" 70
    "Rates/HostedFilterSeries.PeakUnderModulationStaysWithinTwiceTheLoudestHeldCutoffs/96000" 60
    "HostedOscillators.RingModulationFoldsNoHigherThanMinus50dB" 45
    "FactorySounds.EveryShippedSoundIsAudibleFiniteAndUnderTheCeiling" 45
    "HostedOscillators.RingModulationSoundsAtEveryNoteAtTheProductsLevel" 45
    "Rates/HostedFilterSeries.PeakUnderModulationStaysWithinTwiceTheLoudestHeldCutoffs/48000" 40
    "HostedOscillators.HardSyncStaysBandLimitedAtEveryPitchItReaches" 40
    "Rates/HostedFilterSeries.PeakUnderModulationStaysWithinTwiceTheLoudestHeldCutoffs/44100" 35
    "Rates/HostedFilterSeries.PeakUnderModulationStaysWithinTwiceTheLoudestHeldCutoffs/22050" 25
    "HostedOscillators.HardSyncFoldsNoHigherThanMinus60dB" 25
    "OscillatorHeldFrequency.SawAndPulseMorphReadOnceGivesTheBitsOfTwoReadsInEveryBuild" 20
    "FactoryAudition.EverySettingIsHeard" 50
    "FactoryAudition.EveryDrumHitRingsOut" 30
    "FactoryAudition.TrivialVariantsLieWithinTheLeastDistance" 25)
list(LENGTH PEXIS_TEST_COSTS count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET PEXIS_TEST_COSTS ${i} name)
    list(GET PEXIS_TEST_COSTS ${j} cost)
    set_tests_properties("${name}" PROPERTIES COST ${cost})
endforeach()

# The factory auditions render on one thread per core this process may use: each takes every
# core while it runs, so that ctest -j does not start other tests on the cores it fills.
execute_process(COMMAND nproc OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed OR NOT cores GREATER 1)
    set(cores 2)
endif()
set_tests_properties(
    "FactoryAudition.EveryFactoryPresetEarnsItsPlace"
    "FactoryAudition.EverySettingIsHeard"
    "FactoryAudition.EveryDrumHitRingsOut"
    "FactoryAudition.TrivialVariantsLieWithinTheLeastDistance"
    PROPERTIES PROCESSORS ${cores})
