# Header-only libraries of the build machine for a cross build. Its include
# directory cannot go on the target's search path whole, since its C library
# headers would shadow the target's; a directory holding a link to the one
# library's headers is given instead.
get_property(demo_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(demo_in_try_compile)
  return()
endif()
set(demo_host_headers "${CMAKE_BINARY_DIR}/host-headers")
if(EXISTS /usr/include/boost/version.hpp AND NOT EXISTS "${demo_host_headers}/boost")
  file(MAKE_DIRECTORY "${demo_host_headers}")
  file(CREATE_LINK /usr/include/boost "${demo_host_headers}/boost" SYMBOLIC)
endif()
if(EXISTS "${demo_host_headers}/boost")
  # FindBoost then takes these headers and skips the build machine's
  # BoostConfig.cmake, which describes libraries for the build machine.
  set(Boost_INCLUDE_DIR "${demo_host_headers}" CACHE PATH "Boost headers for the target")
  set(Boost_NO_BOOST_CMAKE ON CACHE BOOL "")
endif()
