# Installs the build into ROOT with DESTDIR and prefix /usr, then makes the tree read-only.
# With REMOVE set, only takes away an earlier tree.
if(EXISTS "${ROOT}")
  execute_process(COMMAND chmod -R u+w "${ROOT}")
  file(REMOVE_RECURSE "${ROOT}")
endif()
if(REMOVE)
  return()
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${ROOT} ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
execute_process(COMMAND chmod -R a-w "${ROOT}/usr" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot make the installed tree read-only")
endif()
