# Each layer may include only the layers below it:
#   console <- flight <- formats <- views <- app <- study <- host
# (formats: the output formats of the tools, the readout and Python; study:
# the study view's scene, which the front-ends paint), and beside
# them the lanes kernel (src/lanes), which stands on console and flight and
# uses the SIMD library; no other layer of the core includes it.
# And the core (every layer but host) nothing outside the project but the C++
# standard library, so that it builds on any host and for the browser page.
# A violation stops the configure step, so it never reaches a build.

# The C++20 standard library's headers, and the C headers it carries as
# <cname>. Their <name.h> forms are left out on purpose: the core uses the
# <cname> form, and a <name.h> include is more often a platform header.
set(BOOMERANG_STANDARD_HEADERS
  algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex
  concepts condition_variable coroutine deque exception execution filesystem format
  forward_list fstream functional future initializer_list iomanip ios iosfwd iostream
  istream iterator latch limits list locale map memory memory_resource mutex new numbers
  numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set
  shared_mutex source_location span sstream stack stdexcept stop_token streambuf string
  string_view syncstream system_error thread tuple type_traits typeindex typeinfo
  unordered_map unordered_set utility valarray variant vector version
  cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal
  cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype)

# Checks one file; FORBIDDEN are the layers above LAYER. A function of its own
# so that a test can run it on a single file (cmake -P, see tests/scripts).
function(boomerang_check_file f layer forbidden)
  file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(name ${CMAKE_MATCH_1})
      foreach(higher ${forbidden})
        if(name MATCHES "^${higher}/")
          message(FATAL_ERROR "layer violation: ${f} (${layer}) includes ${higher}: ${line}")
        endif()
      endforeach()
      # A quoted name that is no file of the project is found on the
      # compiler's search path: a library header in disguise.
      get_filename_component(dir ${f} DIRECTORY)
      if(NOT layer STREQUAL "host" AND NOT EXISTS ${dir}/${name} AND NOT EXISTS ${PROJECT_SOURCE_DIR}/src/${name})
        message(FATAL_ERROR "layer violation: ${f} (${layer}) includes \"${name}\", which is no file "
                            "of the project: ${line}")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
      set(name ${CMAKE_MATCH_1})
      if(layer STREQUAL "lanes" AND name MATCHES "^hwy/")
        continue()
      endif()
      if(NOT layer STREQUAL "host" AND NOT name IN_LIST BOOMERANG_STANDARD_HEADERS)
        message(FATAL_ERROR "layer violation: ${f} (${layer}) includes <${name}>, which is not "
                            "part of the C++ standard library; only the front-ends (src/host) may: ${line}")
      endif()
    elseif(NOT layer STREQUAL "host")
      # A computed include (#include MACRO) could name anything.
      message(FATAL_ERROR "layer violation: ${f} (${layer}) has an include the check cannot read: ${line}")
    endif()
  endforeach()
endfunction()

function(boomerang_check_layers)
  set(order console flight formats views app study host)
  list(LENGTH order count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET order ${i} layer)
    file(GLOB_RECURSE files ${PROJECT_SOURCE_DIR}/src/${layer}/*.h ${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp)
    math(EXPR above "${i} + 1")
    set(forbidden "")
    if(above LESS_EQUAL last)
      foreach(j RANGE ${above} ${last})
        list(GET order ${j} higher)
        list(APPEND forbidden ${higher})
      endforeach()
    endif()
    if(NOT layer STREQUAL "host")
      list(APPEND forbidden lanes)
    endif()
    foreach(f ${files})
      boomerang_check_file(${f} ${layer} "${forbidden}")
    endforeach()
  endforeach()
  file(GLOB_RECURSE files ${PROJECT_SOURCE_DIR}/src/lanes/*.h ${PROJECT_SOURCE_DIR}/src/lanes/*.cpp)
  foreach(f ${files})
    boomerang_check_file(${f} lanes "formats;views;app;study;host")
  endforeach()
endfunction()
