# libxml2 for the Windows DLL: a static MinGW-w64 build of Debian's source
# package, made once into a cache folder outside the work tree by
# scripts/libxml2-mingw.sh (scripts/check-deps.sh fetches the source) and
# found here through its own package files.
set(NETMIVO_LIBXML2_PREFIX "" CACHE PATH "Install prefix of the MinGW-w64 libxml2 (empty: the script's cache)")
if(NOT NETMIVO_LIBXML2_PREFIX)
  execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/libxml2-mingw.sh
    OUTPUT_VARIABLE prefix_lines
    RESULT_VARIABLE result
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "no libxml2 for MinGW-w64: run scripts/check-deps.sh, which fetches its source")
  endif()
  string(REGEX REPLACE ".*\n" "" prefix "${prefix_lines}")
  set(NETMIVO_LIBXML2_PREFIX "${prefix}" CACHE PATH "Install prefix of the MinGW-w64 libxml2 (empty: the script's cache)" FORCE)
endif()
find_package(LibXml2 CONFIG REQUIRED PATHS ${NETMIVO_LIBXML2_PREFIX} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
