# What a caller gets from `cmake --install`: the header and the library with a
# versioned SONAME in the public folders; the library's private companions
# (the platform library, the maker's library stand-ins and the simulated system
# directory system32 that every host links from) in a folder of their own,
# <libdir>/netmivo, where their generic names clash with nothing; the host
# dump tool; a pkg-config file and a CMake package. Installed binaries find
# each other through $ORIGIN, so the prefix can be moved.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Linked by the library, installed into the library folder.
set(NETMIVO_INSTALL_LIBRARY netMIVOAPI_x64_mt)
# Linked by the library (or the platform), installed into the private folder.
set(NETMIVO_INSTALL_PRIVATE wzplatform WZtools wz_r4v_npar)
set(NETMIVO_INSTALL_PRIVATE_DIR ${CMAKE_INSTALL_LIBDIR}/netmivo)
# Found by name in the simulated system directory, installed into
# <private folder>/system32: the platform library looks for it beside itself.
set(NETMIVO_INSTALL_SYSTEM32 wzmivo_standin wer wznic_tool wzvt_tool)
# Tools for the user, installed into <bindir>.
set(NETMIVO_INSTALL_TOOLS sim_host_dump)

set_target_properties(netMIVOAPI_x64_mt PROPERTIES
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR})

# Everything the install holds, and nothing else (scripts/run-example.sh
# builds just this and the example).
add_custom_target(netmivo_runtime)
foreach(target IN LISTS NETMIVO_INSTALL_LIBRARY NETMIVO_INSTALL_PRIVATE NETMIVO_INSTALL_SYSTEM32
                        NETMIVO_INSTALL_TOOLS)
  if(TARGET ${target})
    add_dependencies(netmivo_runtime ${target})
  endif()
endforeach()
foreach(example netmivo_example netmivo_example_demo)
  if(TARGET ${example})
    add_dependencies(${example} netmivo_runtime)
  endif()
endforeach()

# $ORIGIN-relative run-time path from an installed folder to the private one.
function(netmivo_origin_path out from)
  file(RELATIVE_PATH rel ${CMAKE_INSTALL_PREFIX}/${from} ${CMAKE_INSTALL_PREFIX}/${NETMIVO_INSTALL_PRIVATE_DIR})
  set(${out} "$ORIGIN/${rel}" PARENT_SCOPE)
endfunction()

netmivo_origin_path(library_rpath ${CMAKE_INSTALL_LIBDIR})
set_target_properties(netMIVOAPI_x64_mt PROPERTIES INSTALL_RPATH "${library_rpath}")
install(TARGETS netMIVOAPI_x64_mt
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development)
foreach(target IN LISTS NETMIVO_INSTALL_PRIVATE)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} LIBRARY DESTINATION ${NETMIVO_INSTALL_PRIVATE_DIR})
  endif()
endforeach()
netmivo_origin_path(tool_rpath ${CMAKE_INSTALL_BINDIR})
foreach(target IN LISTS NETMIVO_INSTALL_TOOLS)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${tool_rpath}")
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
foreach(target IN LISTS NETMIVO_INSTALL_SYSTEM32)
  if(TARGET ${target})
    # Tools linked statically with the host (outside sanitizer builds) load
    # no shared library, so they carry no run-time path at all.
    get_target_property(links ${target} LINK_LIBRARIES)
    if("wzplatform_tool" IN_LIST links AND NOT CMAKE_CXX_FLAGS MATCHES "sanitize")
      set_target_properties(${target} PROPERTIES SKIP_BUILD_RPATH ON INSTALL_RPATH "")
    else()
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/..")
    endif()
    install(TARGETS ${target}
      LIBRARY DESTINATION ${NETMIVO_INSTALL_PRIVATE_DIR}/system32
      RUNTIME DESTINATION ${NETMIVO_INSTALL_PRIVATE_DIR}/system32)
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/include/netMIVOAPI.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(NETMIVO_PC_LIBDIR ${CMAKE_INSTALL_LIBDIR})
set(NETMIVO_PC_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
configure_file(${PROJECT_SOURCE_DIR}/cmake/netMIVOAPI.pc.in ${PROJECT_BINARY_DIR}/netMIVOAPI.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/netMIVOAPI.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

set(NETMIVO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/netMIVOAPI)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/netMIVOAPIConfig.cmake.in
  ${PROJECT_BINARY_DIR}/netMIVOAPIConfig.cmake
  INSTALL_DESTINATION ${NETMIVO_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR CMAKE_INSTALL_LIBDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/netMIVOAPIConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/netMIVOAPIConfig.cmake ${PROJECT_BINARY_DIR}/netMIVOAPIConfigVersion.cmake
  DESTINATION ${NETMIVO_CMAKE_DIR})
