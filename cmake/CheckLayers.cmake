# Run by the test Layers.IncludePathsKeepTheBoundaries: the include paths of
# the library and its client libraries, written at generate time into
# LAYERS/<target>.txt, keep to their layers.
function(expect_not_on_path target pattern what)
  file(READ ${LAYERS}/${target}.txt dirs)
  string(REPLACE ";" "\n  " listed "${dirs}")
  if(dirs MATCHES "${pattern}")
    message(FATAL_ERROR "${target} has ${what} on its include path:\n  ${listed}")
  endif()
endfunction()

foreach(client wzfu wzvtapi)
  expect_not_on_path(${client} "${SOURCE}/src(/|;|$)" "src/")
endforeach()
foreach(target netmivo_objs wzfu wzvtapi)
  expect_not_on_path(${target} "${SOURCE}/platform/(sim|posix)(/|;|$)" "the simulated host or the kernel services' own headers")
endforeach()
message(STATUS "include paths keep to their layers")
