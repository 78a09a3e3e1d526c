# Install rules: headers, static libraries, the program and its manual page,
# a CMake package (find_package(BigArith CONFIG)) and a pkg-config file.
include(CMakePackageConfigHelpers)

set(BIGARITH_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/BigArith)

install(TARGETS bigarith biggcd EXPORT BigArithTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS gcd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

file(GLOB BIGARITH_HEADERS ${PROJECT_SOURCE_DIR}/bigarith/*.h)
file(GLOB BIGARITH_PLATFORM_HEADERS ${PROJECT_SOURCE_DIR}/platform/*.h)
install(FILES ${BIGARITH_HEADERS} ${PROJECT_BINARY_DIR}/include/bigarith/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/bigarith)
# bigarith.h includes "platform/..." relative to itself.
install(FILES ${BIGARITH_PLATFORM_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/bigarith/platform)
install(FILES ${PROJECT_SOURCE_DIR}/biggcd/biggcd.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/biggcd)
install(FILES ${PROJECT_BINARY_DIR}/doc/gcd.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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

# The pkg-config file finds its prefix from where it lies, so it stays right
# for whatever prefix `cmake --install --prefix` is given.
file(RELATIVE_PATH BIGARITH_PC_UP "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" BIGARITH_PC_UP "${BIGARITH_PC_UP}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/bigarith.pc.in ${PROJECT_BINARY_DIR}/bigarith.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/bigarith.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
