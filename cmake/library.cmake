# What every library target of the project shares: the public include root
# (only bigarith/ and biggcd/ headers), the project root for the private
# headers, hidden symbols (a shared library exports the marked interface,
# bigarith/api.h, a static one nothing), and position-independent code, so
# that the static libraries link into shared objects too.
function(bigarith_library target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_include_directories(${target}
    PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
           $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
           $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
    PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    target_compile_definitions(${target} PUBLIC BIGARITH_SHARED)
  endif()
  bigarith_warnings(${target})
endfunction()
