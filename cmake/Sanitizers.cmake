# Checked builds, each in its own build folder (tools/build.sh picks it):
#   MIRVALT_SANITIZE=address,undefined  every target runs under the named
#       sanitizers; the first report stops the program (no recovery).
#   MIRVALT_FUZZ=ON  the libFuzzer targets of fuzz/ (clang only); the code
#       under test gets the fuzzer's coverage hooks as well.
set(MIRVALT_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined")
option(MIRVALT_FUZZ "Build the libFuzzer targets of fuzz/" OFF)

if(MIRVALT_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MIRVALT_FUZZ needs clang (libFuzzer): configure with CXX=clang++.")
endif()

set(mirvalt_sanitize_flags "")
if(MIRVALT_SANITIZE)
    list(APPEND mirvalt_sanitize_flags -fsanitize=${MIRVALT_SANITIZE})
endif()
if(MIRVALT_FUZZ)
    list(APPEND mirvalt_sanitize_flags -fsanitize=fuzzer-no-link)
endif()
if(mirvalt_sanitize_flags)
    add_compile_options(${mirvalt_sanitize_flags} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(${mirvalt_sanitize_flags})
endif()
