# Sourced by the build, test and fuzz commands: picks the build folder and
# the cmake arguments of the configuration the environment asks for.
#   (nothing)                          $MIRVALT_BUILD_DIR or build/, the default compiler
#   MIRVALT_SANITIZE=address,undefined <that folder>-asan, clang with those sanitizers
#   MIRVALT_FUZZ=1                     <that folder>-fuzz, clang with libFuzzer, ASan and UBSan
BUILD=${MIRVALT_BUILD_DIR:-$ROOT/build}
CONFIG_ARGS="-DCMAKE_BUILD_TYPE=RelWithDebInfo"
CLANG_ARGS="-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14"
if [ -n "${MIRVALT_FUZZ:-}" ]; then
    BUILD=$BUILD-fuzz
    CONFIG_ARGS="$CONFIG_ARGS $CLANG_ARGS -DMIRVALT_FUZZ=ON -DMIRVALT_SANITIZE=address,undefined"
elif [ -n "${MIRVALT_SANITIZE:-}" ]; then
    BUILD=$BUILD-asan
    CONFIG_ARGS="$CONFIG_ARGS $CLANG_ARGS -DMIRVALT_SANITIZE=$MIRVALT_SANITIZE"
fi
