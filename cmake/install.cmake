# Install rules: the public headers, the libraries, the program and its manual
# page, the licence, a CMake package (find_package(BigArith CONFIG)) and
# pkg-config files (bigarith, biggcd).
include(CMakePackageConfigHelpers)

set(BIGARITH_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/BigArith)

install(TARGETS bigarith biggcd EXPORT BigArithTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# Only the public headers: the include folder holds nothing else.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ ${PROJECT_BINARY_DIR}/include/
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(TARGET gcd)
  install(TARGETS gcd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_BINARY_DIR}/doc/gcd.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

install(EXPORT BigArithTargets NAMESPACE BigArith:: DESTINATION ${BIGARITH_CMAKE_DIR})
export(EXPORT BigArithTargets NAMESPACE BigArith::
       FILE ${PROJECT_BINARY_DIR}/BigArithTargets.cmake)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/BigArithConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/BigArithConfig.cmake
                              INSTALL_DESTINATION ${BIGARITH_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/BigArithConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/BigArithConfig.cmake
              ${PROJECT_BINARY_DIR}/BigArithConfigVersion.cmake
        DESTINATION ${BIGARITH_CMAKE_DIR})

# The pkg-config files find their prefix from where they lie, so they stay
# right for whatever prefix `cmake --install --prefix` is given.
file(RELATIVE_PATH BIGARITH_PC_UP "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" BIGARITH_PC_UP "${BIGARITH_PC_UP}")
# Users of a shared build see its exported interface (bigarith/api.h).
get_target_property(BIGARITH_TYPE bigarith TYPE)
if(BIGARITH_TYPE STREQUAL "SHARED_LIBRARY")
  set(BIGARITH_PC_DEFINES " -DBIGARITH_SHARED")
else()
  set(BIGARITH_PC_DEFINES "")
endif()
foreach(pc bigarith biggcd)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
