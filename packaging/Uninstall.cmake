# Removes what the last install put in place:
#   cmake -DMANIFEST=build/install_manifest.txt -P packaging/Uninstall.cmake
# The files and links that the manifest lists go, then the folders that the
# install created (install_folders.txt beside the manifest) once they are
# empty; a folder that was there before the install stays. The bytecode that
# importing an installed Python module leaves beside it (__pycache__/NAME.*.pyc)
# goes with the module, and its __pycache__ folder once empty. DESTDIR is
# honoured as the install honoured it.
if(NOT DEFINED MANIFEST OR NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "nothing to uninstall: no install manifest ${MANIFEST} (run make install first)")
endif()
file(STRINGS "${MANIFEST}" installed)
set(caches)
foreach(path IN LISTS installed)
  set(path "$ENV{DESTDIR}${path}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    file(REMOVE "${path}")
    message(STATUS "Removed: ${path}")
  endif()
  if(path MATCHES "\\.py$")
    get_filename_component(folder "${path}" DIRECTORY)
    get_filename_component(stem "${path}" NAME_WLE)
    set(cache "${folder}/__pycache__")
    if(IS_DIRECTORY "${cache}" AND NOT IS_SYMLINK "${cache}")
      # NAME.cpython-311.pyc, NAME.cpython-311.opt-1.pyc, ...
      file(GLOB compiled LIST_DIRECTORIES false "${cache}/${stem}.*.pyc")
      foreach(file IN LISTS compiled)
        file(REMOVE "${file}")
        message(STATUS "Removed: ${file}")
      endforeach()
      list(APPEND caches "${cache}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES caches)
foreach(cache IN LISTS caches)
  execute_process(COMMAND rmdir "${cache}" RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed)
    message(STATUS "Removed: ${cache}")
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
