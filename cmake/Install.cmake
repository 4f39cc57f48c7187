# What a caller gets from `cmake --install`: the header, the library with a
# versioned SONAME, the platform library with the maker's library stand-ins
# beside it, the simulated system directory (system32) that every host links
# from, a pkg-config file and a CMake package. Installed binaries find each
# other through $ORIGIN, so the prefix can be moved.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Linked by the library (or the platform), installed into the library folder.
set(NETMIVO_INSTALL_LIBRARIES netMIVOAPI_x64_mt wzplatform WZtools wz_r4v_npar)
# Found by name in the simulated system directory, installed into
# <libdir>/system32: the platform library looks for it beside itself.
set(NETMIVO_INSTALL_SYSTEM32 wzmivo_standin wer wznic_tool wzvt_tool)

set_target_properties(netMIVOAPI_x64_mt PROPERTIES
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR})

# Everything a program of the library needs at run time, and nothing else
# (scripts/run-example.sh builds just this and the example).
add_custom_target(netmivo_runtime)
foreach(target IN LISTS NETMIVO_INSTALL_LIBRARIES NETMIVO_INSTALL_SYSTEM32)
  if(TARGET ${target})
    add_dependencies(netmivo_runtime ${target})
  endif()
endforeach()
foreach(example netmivo_example netmivo_example_demo)
  if(TARGET ${example})
    add_dependencies(${example} netmivo_runtime)
  endif()
endforeach()

foreach(target IN LISTS NETMIVO_INSTALL_LIBRARIES)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target}
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/system32
      RUNTIME DESTINATION ${CMAKE_INSTALL_LIBDIR}/system32)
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
