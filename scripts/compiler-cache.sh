# The compiler cache shared by the project's builds (release, Debian,
# sanitizer, fuzz) in every clone on this machine. Source it from a script
# that has set `root` to the clone's folder; it exports what ccache and CMake
# read, and sets `compiler_launcher` to the arguments a cmake configure
# needs:
#
#   source "$root/scripts/compiler-cache.sh"
#   cmake -S "$root" -B "$root/build" "${compiler_launcher[@]}"
#
# Without ccache the builds compile everything, as they always did.
#
# A build folder made here is built by Ninja where it is installed: on two
# cores it finishes a build of the cache's objects in about half the time
# make takes, which spends it deciding what to do. A folder made before keeps
# the generator it was made with (CMake reads CMAKE_GENERATOR only for a new
# folder); the Debian build names its own.
if command -v ninja >/dev/null; then
  export CMAKE_GENERATOR=Ninja
fi

compiler_launcher=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
if command -v ccache >/dev/null; then
  # ccache's own default folder (~/.cache/ccache unless configured), outside
  # the clone; named here because the Debian build gives the compiler a HOME
  # of its own.
  CCACHE_DIR=${CCACHE_DIR:-$(ccache --get-config cache_dir)}
  # Paths inside the clone reach the hash relative to the folder compiled
  # in, so a clone at another path finds the same entries. The folders in
  # -ffile-prefix-map and the working folder ccache leaves out of the hash
  # or maps as the compiler does. The compiler is then given relative source
  # paths, so the debug information of a cached build names its sources
  # relative to the build folder (./src/... in a build without the cache).
  CCACHE_BASEDIR=$root
  export CCACHE_DIR CCACHE_BASEDIR
  # CMake reads these when it configures a folder for the first time: the
  # Debian build and the fuzz build configure theirs themselves.
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  compiler_launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
