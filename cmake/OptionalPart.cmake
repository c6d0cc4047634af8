# boomerang_optional_part(OPTION PACKAGE WHAT LIBRARY) decides whether a part
# that needs a library the program does not (the tests, the benchmarks) is
# built: OPTION is ON, OFF or AUTO. AUTO builds it where find_package(PACKAGE)
# finds the library and says so in the configure summary; ON makes a missing
# library a configure error. Nothing is ever downloaded. Afterwards OPTION is
# a plain ON or OFF in the calling scope, for if(OPTION) below it.
macro(boomerang_optional_part option package what library)
  string(TOUPPER "${${option}}" _boomerang_mode)
  if(_boomerang_mode STREQUAL "AUTO")
    find_package(${package} QUIET)
    if(${package}_FOUND)
      set(${option} ON)
    else()
      set(${option} OFF)
      message(STATUS "boomerang: ${what} left out, ${library} is not installed "
                     "(scripts/install-deps test installs it)")
    endif()
  elseif(${option})
    find_package(${package} QUIET)
    if(NOT ${package}_FOUND)
      message(FATAL_ERROR "boomerang: ${what} needs ${library}, which is not installed: "
                          "run scripts/install-deps test (or configure with -D${option}=OFF)")
    endif()
    set(${option} ON)
  else()
    set(${option} OFF)
  endif()
endmacro()
