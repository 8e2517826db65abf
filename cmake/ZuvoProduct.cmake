# The win32 tree assembles the installed program folder in build/win32/product:
# what Setup carries and installs, and where the demo and the end-to-end tests
# run the programs from.
set(ZUVO_PRODUCT_DIR ${CMAKE_BINARY_DIR}/product)
if(ZUVO_WIN32)
  add_custom_target(product ALL)
endif()

# zuvo_stage_target(<target> [<file name in the program folder>])
function(zuvo_stage_target target)
  if(NOT ZUVO_WIN32)
    return()
  endif()
  set(name "$<TARGET_FILE_NAME:${target}>")
  if(ARGC GREATER 1)
    set(name "${ARGV1}")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZUVO_PRODUCT_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${ZUVO_PRODUCT_DIR}/${name})
  add_dependencies(product ${target})
endfunction()

# zuvo_host_tool(<var> <name>): path of a native tool built by the native tree.
function(zuvo_host_tool var name)
  if(ZUVO_WIN32)
    if(NOT ZUVO_HOST_TOOLS_DIR)
      message(FATAL_ERROR "ZUVO_HOST_TOOLS_DIR is not set (tools/build.sh sets it)")
    endif()
    set(${var} ${ZUVO_HOST_TOOLS_DIR}/${name} PARENT_SCOPE)
  else()
    set(${var} $<TARGET_FILE:${name}> PARENT_SCOPE)
  endif()
endfunction()
