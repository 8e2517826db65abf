# zuvo_add_child_folders(): every sub-folder with its own CMakeLists.txt is
# part of the build, so a new component, tool or test folder needs no edit
# of its parent.
macro(zuvo_add_child_folders)
  file(GLOB _zuvo_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _zuvo_children)
  foreach(_child IN LISTS _zuvo_children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()
