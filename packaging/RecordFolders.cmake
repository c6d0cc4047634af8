# Run by the install before it puts anything in place: writes to
# BOOMERANG_FOLDER_LIST the folders that the install is about to create, one
# a line, so that the uninstall removes those and no folder that was there
# before. BOOMERANG_FOLDERS holds the destinations, relative to the prefix.
set(created)
foreach(folder IN LISTS BOOMERANG_FOLDERS)
  set(path "${CMAKE_INSTALL_PREFIX}/${folder}")
  while(NOT EXISTS "$ENV{DESTDIR}${path}")
    list(APPEND created "${path}")
    get_filename_component(parent "${path}" DIRECTORY)
    if(parent STREQUAL path)
      break()  # the root of a DESTDIR that does not exist yet
    endif()
    set(path "${parent}")
  endwhile()
endforeach()
list(REMOVE_DUPLICATES created)
list(JOIN created "\n" text)
file(WRITE "${BOOMERANG_FOLDER_LIST}" "${text}")
