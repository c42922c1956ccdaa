# Configures the fixture tree with the links of each case and compares the outcome with the case:
# a host target linking a module folder (directly or as a library's private dependency) fails the
# configure and is named in the message; platform, host, ABI and outside libraries pass.
# Run with -DCORVANE_SOURCE_DIR=... -DWORK_DIR=...
set(fixture ${CORVANE_SOURCE_DIR}/tests/cmake/host_boundary)

function(configure_case name client_links data_links expect_failure expected_text)
  set(build ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${build})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${fixture} -B ${build} -DCORVANE_SOURCE_DIR=${CORVANE_SOURCE_DIR}
            "-DHOST_CLIENT_LINKS=${client_links}" "-DHOST_DATA_LINKS=${data_links}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_failure AND result EQUAL 0)
    message(FATAL_ERROR "${name}: the configure passed, but a host target links module code")
  endif()
  if(NOT expect_failure AND NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: the configure failed:\n${err}")
  endif()
  if(expected_text)
    string(FIND "${err}" "${expected_text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: the message does not say \"${expected_text}\":\n${err}")
    endif()
  endif()
  message(STATUS "${name}: as expected")
endfunction()

configure_case(allowed "" "" FALSE "")
configure_case(program_links_runtime "runtime" "" TRUE "host/client: corvane links runtime")
configure_case(library_links_controls "" "controls" TRUE "host/data: host_data links controls")
