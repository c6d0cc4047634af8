# Removes what the last install put in place, as its manifest lists it:
#   cmake -DMANIFEST=build/install_manifest.txt -P packaging/Uninstall.cmake
# DESTDIR is honoured as the install honoured it. Only the listed files and
# links go, and then the folders of ours that are left empty.
if(NOT DEFINED MANIFEST OR NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "nothing to uninstall: no install manifest ${MANIFEST} (run make install first)")
endif()
file(STRINGS "${MANIFEST}" installed)
set(folders)
foreach(path IN LISTS installed)
  set(path "$ENV{DESTDIR}${path}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    file(REMOVE "${path}")
    message(STATUS "Removed: ${path}")
  endif()
  # The documentation folder is named after the program, so it is ours.
  get_filename_component(folder "${path}" DIRECTORY)
  if(folder MATCHES "/doc/boomerang$")
    list(APPEND folders "${folder}")
  endif()
endforeach()
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  file(GLOB left "${folder}/*")
  if(IS_DIRECTORY "${folder}" AND NOT left)
    file(REMOVE_RECURSE "${folder}")
    message(STATUS "Removed: ${folder}/")
  endif()
endforeach()
