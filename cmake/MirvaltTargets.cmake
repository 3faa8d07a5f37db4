# One static library per source folder: every .cpp of the folder (not of
# sub-folders) is compiled in, so adding a file needs no CMake edit.
#
# Libraries link downwards only: a library may link only targets defined
# before it (so no cycle can be written), and only a library in a `ui` folder
# may link Qt's widgets or another ui library; a library under src/core links
# only libraries under src/core and the shared controls of src/ui. All are
# refused at configure time.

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
    set_target_properties(${name} PROPERTIES MIRVALT_UI ${is_ui} MIRVALT_FOLDER "${folder}")
endfunction()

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
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${label})
endfunction()
