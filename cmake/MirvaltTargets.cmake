# One static library per source folder: every .cpp of the folder (not of
# sub-folders) is compiled in, so adding a file needs no CMake edit.
#
# Libraries link downwards only: a library may link only targets defined
# before it (so no cycle can be written), and only a library in a `ui` folder
# may link Qt's widgets or another ui library; a library under src/core links
# only libraries under src/core and the shared controls of src/ui. All are
# refused at configure time.
#
# A library also links what it includes: every `#include "folder/..."` of its
# sources and headers that names another library's folder needs that library
# in its own LINKS (what a linked library links publicly does not count), and
# a library links only through its LINKS. Checked once every library is
# defined, at the end of the configure step.

# True when the folder is a screens folder: a path component named "ui".
function(mirvalt_is_ui_folder dir out)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    if(rel MATCHES "(^|/)ui(/|$)")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

set(MIRVALT_WIDGET_TARGETS Qt6::Widgets Qt::Widgets Qt6::PrintSupport Qt::PrintSupport)

# The folder of a library relative to the source root, "src/" dropped
# ("core/ui", "catalog/ui").
function(mirvalt_library_folder dir out)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    string(REGEX REPLACE "^src/" "" rel "${rel}")
    set(${out} "${rel}" PARENT_SCOPE)
endfunction()

function(mirvalt_check_links name is_ui folder)
    set(in_core FALSE)
    if(folder MATCHES "^core(/|$)")
        set(in_core TRUE)
    endif()
    foreach(dep IN LISTS ARGN)
        if(NOT dep MATCHES "::" AND NOT dep MATCHES "^mv_")
            continue()   # a plain library file or a linker flag
        endif()
        if(NOT TARGET ${dep})
            message(FATAL_ERROR "mirvalt_library(${name}): links ${dep}, which is not defined yet. "
                "Libraries link downwards only: define ${dep} in a folder added earlier in src/CMakeLists.txt.")
        endif()
        if(in_core AND dep MATCHES "^mv_")
            get_target_property(dep_folder ${dep} MIRVALT_FOLDER)
            if(dep_folder AND NOT dep_folder MATCHES "^core(/|$)" AND NOT dep_folder MATCHES "^ui(/|$)")
                message(FATAL_ERROR "mirvalt_library(${name}): links ${dep} of ${dep_folder}/, but a library under "
                    "core/ links only core/ (and the shared controls of ui/). Move the code that needs ${dep} "
                    "to that subsystem, or let the program block install it through a hook.")
            endif()
        endif()
        if(NOT is_ui)
            if(dep IN_LIST MIRVALT_WIDGET_TARGETS)
                message(FATAL_ERROR "mirvalt_library(${name}): links ${dep}, but only a library in a ui folder "
                    "may use widgets. Put the screen code in the folder's ui/ subfolder.")
            endif()
            get_target_property(dep_ui ${dep} MIRVALT_UI)
            if(dep_ui)
                message(FATAL_ERROR "mirvalt_library(${name}): links the screens library ${dep}, but only a "
                    "library in a ui folder may link screens.")
            endif()
        endif()
    endforeach()
endfunction()

function(mirvalt_library name)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    mirvalt_is_ui_folder(${CMAKE_CURRENT_SOURCE_DIR} is_ui)
    mirvalt_library_folder(${CMAKE_CURRENT_SOURCE_DIR} folder)
    mirvalt_check_links(${name} ${is_ui} "${folder}" ${ARG_LINKS})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(sources)
        add_library(${name} STATIC ${sources} ${headers})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    endif()
    set_target_properties(${name} PROPERTIES MIRVALT_UI ${is_ui} MIRVALT_FOLDER "${folder}"
        MIRVALT_LINKS "${ARG_LINKS}" MIRVALT_FILES "${sources};${headers}")
    set_property(GLOBAL APPEND PROPERTY MIRVALT_LIBRARIES ${name})
endfunction()

# The library whose folder holds an included path ("egais/workplace/ui/x.h"):
# the longest library folder the path lies in (so "fiscal/drivers/x.h" is
# mv_fiscal's), or nothing when it lies in none (a file of the same folder, a
# package's header).
function(mirvalt_include_owner path out)
    get_filename_component(dir "${path}" DIRECTORY)
    set(best "")
    set(best_length 0)
    get_property(libraries GLOBAL PROPERTY MIRVALT_LIBRARIES)
    foreach(lib IN LISTS libraries)
        get_target_property(lib_folder ${lib} MIRVALT_FOLDER)
        string(LENGTH "${lib_folder}" length)
        if(length GREATER best_length AND (dir STREQUAL lib_folder OR dir MATCHES "^${lib_folder}/"))
            set(best ${lib})
            set(best_length ${length})
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(mirvalt_check_includes)
    get_property(libraries GLOBAL PROPERTY MIRVALT_LIBRARIES)
    set(order 0)
    set(faults "")
    foreach(lib IN LISTS libraries)
        set(order_${lib} ${order})
        math(EXPR order "${order} + 1")
    endforeach()
    foreach(lib IN LISTS libraries)
        get_property(links TARGET ${lib} PROPERTY MIRVALT_LINKS)
        get_property(files TARGET ${lib} PROPERTY MIRVALT_FILES)
        get_target_property(type ${lib} TYPE)
        # Links only through LINKS: a later target_link_libraries would hide a
        # link from the guards and the map.
        get_property(linked TARGET ${lib} PROPERTY INTERFACE_LINK_LIBRARIES)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_property(linked_privately TARGET ${lib} PROPERTY LINK_LIBRARIES)
            list(APPEND linked ${linked_privately})
            get_property(added TARGET ${lib} PROPERTY SOURCES)
            list(APPEND files ${added})   # sub-folders added to the library (fiscal/drivers)
        endif()
        foreach(dep IN LISTS linked)
            if(dep MATCHES "^\\$<" OR dep IN_LIST links)
                continue()
            endif()
            if(TARGET ${dep})
                get_target_property(dep_type ${dep} TYPE)
                if(dep_type STREQUAL "OBJECT_LIBRARY")
                    continue()   # compiled in, as qt_add_resources does
                endif()
            endif()
            string(APPEND faults "\nmirvalt_library(${lib}): links ${dep} outside its LINKS. Name every "
                "link in mirvalt_library(${lib} LINKS ...), where the guards and the map see it.")
        endforeach()
        list(FILTER files INCLUDE REGEX "\\.(cpp|h)$")
        list(REMOVE_DUPLICATES files)
        foreach(file IN LISTS files)
            if(NOT IS_ABSOLUTE "${file}")
                continue()
            endif()
            file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/[^\"]*\"")
            foreach(line IN LISTS lines)
                string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
                get_filename_component(included_dir "${included}" DIRECTORY)
                if(NOT DEFINED owner_of_${included_dir})   # a few dozen folders, thousands of lines
                    mirvalt_include_owner("${included}" owner_of_${included_dir})
                endif()
                set(owner "${owner_of_${included_dir}}")
                if(NOT owner OR owner STREQUAL lib OR owner IN_LIST links)
                    continue()
                endif()
                if(owner IN_LIST reported_${lib})
                    continue()   # one line per missing link
                endif()
                list(APPEND reported_${lib} ${owner})
                file(RELATIVE_PATH where ${CMAKE_SOURCE_DIR} ${file})
                if(order_${owner} GREATER order_${lib})
                    string(APPEND faults "\nmirvalt_library(${lib}): ${where} includes \"${included}\" of ${owner}, "
                        "which is defined after ${lib}. A library includes only the libraries above it: move "
                        "the code to where it may link ${owner}, or reach it through an interface ${lib} declares.")
                else()
                    string(APPEND faults "\nmirvalt_library(${lib}): ${where} includes \"${included}\" of ${owner}, "
                        "which ${lib} does not link. A library links what it includes: add ${owner} to its LINKS "
                        "(a neighbour's public links do not count).")
                endif()
            endforeach()
        endforeach()
    endforeach()
    if(faults)
        message(FATAL_ERROR "${faults}")
    endif()
endfunction()

# The include check runs once, after the last library of the project.
get_property(mirvalt_include_check_set GLOBAL PROPERTY MIRVALT_INCLUDE_CHECK_SET)
if(NOT mirvalt_include_check_set)
    set_property(GLOBAL PROPERTY MIRVALT_INCLUDE_CHECK_SET TRUE)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL mirvalt_check_includes)
endif()

# One test program per tests/ folder, from its *_test.cpp files. Logic tests
# run under a QCoreApplication with the widget-free kit; UI tests (screens and
# controls) get the program's application object and the ui kit. Tests carry
# the label "logic", "ui" or (PROGRAM: tests that start the built program)
# "program"; the target mirvalt_logic_tests builds the logic test programs,
# the ones the sanitizer pass runs. SANITIZED puts a UI test program into that
# pass too (label "ui-sanitized" instead of "ui"), for logic that needs the
# application object of the screens (the register's printouts, the reports);
# with PROGRAM it puts a real-program test there (label "program-sanitized"),
# run against the sanitized program.
include(GoogleTest OPTIONAL)
function(mirvalt_tests name)
    cmake_parse_arguments(ARG "UI;PROGRAM;SANITIZED" "" "LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    if(ARG_UI)
        target_link_libraries(${name} PRIVATE mv_testkit_ui mv_testkit_ui_main ${ARG_LINKS})
    else()
        target_link_libraries(${name} PRIVATE mv_testkit mv_testkit_main ${ARG_LINKS})
    endif()
    if(ARG_UI)
        set(label ui)
        if(ARG_SANITIZED)
            set(label ui-sanitized)
            if(NOT TARGET mirvalt_logic_tests)
                add_custom_target(mirvalt_logic_tests)
            endif()
            add_dependencies(mirvalt_logic_tests ${name})
        endif()
    elseif(ARG_PROGRAM)
        set(label program)
        if(ARG_SANITIZED)
            set(label program-sanitized)
            if(NOT TARGET mirvalt_logic_tests)
                add_custom_target(mirvalt_logic_tests)
            endif()
            add_dependencies(mirvalt_logic_tests ${name})
        endif()
    else()
        set(label logic)
        if(NOT TARGET mirvalt_logic_tests)
            add_custom_target(mirvalt_logic_tests)
        endif()
        add_dependencies(mirvalt_logic_tests ${name})
    endif()
    # A sanitized program starting on a machine busy with sanitized tests can
    # take minutes to show its first window: each holds more than one slot.
    set(slots 1)
    if(label STREQUAL "program-sanitized")
        set(slots 3)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${label} PROCESSORS ${slots})
endfunction()
