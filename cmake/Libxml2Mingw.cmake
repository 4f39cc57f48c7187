# libxml2 for the Windows DLL: a static MinGW-w64 build of Debian's source
# package, made once into a cache folder outside the work tree by
# scripts/libxml2-mingw.sh (scripts/check-deps.sh fetches the source) and
# found here through its own package files. The script runs at every
# configure and returns at once when its build is there.
set(NETMIVO_LIBXML2_PREFIX "" CACHE PATH "Install prefix of a MinGW-w64 libxml2 (empty: the script's cache)")
set(prefix "${NETMIVO_LIBXML2_PREFIX}")
if(NOT prefix)
  execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/libxml2-mingw.sh
    OUTPUT_VARIABLE prefix_lines
    RESULT_VARIABLE result
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "no libxml2 for MinGW-w64: run scripts/check-deps.sh, which fetches its source")
  endif()
  string(REGEX REPLACE ".*\n" "" prefix "${prefix_lines}")
endif()
find_package(LibXml2 CONFIG REQUIRED PATHS ${prefix} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
