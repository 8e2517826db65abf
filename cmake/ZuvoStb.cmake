# stb_image comes from Debian's libstb-dev. The cross compiler must never see
# the host include folder (glibc headers would win), so the one header is
# copied into a private folder of the build tree.
set(ZUVO_STB_HEADER /usr/include/stb/stb_image.h CACHE FILEPATH "stb_image.h from libstb-dev")
if(NOT EXISTS ${ZUVO_STB_HEADER})
  message(FATAL_ERROR "stb_image.h missing: run tools/install-deps.sh")
endif()
set(ZUVO_STB_INCLUDE ${CMAKE_BINARY_DIR}/_stb/include)
file(COPY ${ZUVO_STB_HEADER} DESTINATION ${ZUVO_STB_INCLUDE}/stb)
# stb_image_write.h (the installer's JPEG pictures) sits beside it.
get_filename_component(_zuvo_stb_dir ${ZUVO_STB_HEADER} DIRECTORY)
file(COPY ${_zuvo_stb_dir}/stb_image_write.h DESTINATION ${ZUVO_STB_INCLUDE}/stb)
add_library(zuvo_stb_headers INTERFACE)
target_include_directories(zuvo_stb_headers SYSTEM INTERFACE ${ZUVO_STB_INCLUDE})
