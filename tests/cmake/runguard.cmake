# Configures one fixture of guards/ and checks the outcome.
set(expected_undefined "links mv_later, which is not defined yet")
set(expected_widgets "links Qt6::Widgets, but only a library in a ui folder may use widgets")
set(expected_uilib "links the screens library mv_screens, but only a library in a ui folder may link screens")
set(expected_coreout "mirvalt_library(mv_core_screens): links mv_egais_logic of egais/, but a library under core/ links only core/")
set(expected_corereport "mirvalt_library(mv_core_report): links mv_catalog of catalog/, but a library under core/ links only core/")

file(REMOVE_RECURSE ${WORK})
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/tests/cmake/guards/${CASE} -B ${WORK}
            -DMIRVALT_TARGETS=${SOURCE}/cmake/MirvaltTargets.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\n" " " text "${out} ${err}")
string(REGEX REPLACE " +" " " text "${text}")
if(CASE STREQUAL "good")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "a sound layering was refused: ${text}")
    endif()
else()
    if(result EQUAL 0)
        message(FATAL_ERROR "case ${CASE} configured, but must be refused")
    endif()
    string(FIND "${text}" "${expected_${CASE}}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "case ${CASE} failed without its message: ${text}")
    endif()
endif()
