# Removes what the last install put in place:
#   cmake -DMANIFEST=build/install_manifest.txt -P packaging/Uninstall.cmake
# The files and links that the manifest lists go, then the folders that the
# install created (install_folders.txt beside the manifest) once they are
# empty; a folder that was there before the install stays. DESTDIR is
# honoured as the install honoured it.
if(NOT DEFINED MANIFEST OR NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "nothing to uninstall: no install manifest ${MANIFEST} (run make install first)")
endif()
file(STRINGS "${MANIFEST}" installed)
foreach(path IN LISTS installed)
  set(path "$ENV{DESTDIR}${path}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    file(REMOVE "${path}")
    message(STATUS "Removed: ${path}")
  endif()
endforeach()

get_filename_component(here "${MANIFEST}" DIRECTORY)
set(folderList "${here}/install_folders.txt")
if(EXISTS "${folderList}")
  file(STRINGS "${folderList}" folders)
  # Deepest first, so that a parent is empty by the time it comes.
  list(SORT folders ORDER DESCENDING)
  foreach(folder IN LISTS folders)
    set(folder "$ENV{DESTDIR}${folder}")
    # rmdir removes only an empty folder, and never what a link points to.
    if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
      execute_process(COMMAND rmdir "${folder}" RESULT_VARIABLE failed ERROR_QUIET)
      if(NOT failed)
        message(STATUS "Removed: ${folder}")
      endif()
    endif()
  endforeach()
endif()
