# What the tests of several folders share: the SMTP server of the tests (smtp_server.py on
# Debian's python3-aiosmtpd), a recording sendfax, and decoders of the converter's pictures.
find_program(CORVANE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# Gives a test the folder of these helpers and the python that runs them.
function(corvane_use_test_support target)
  target_compile_definitions(${target} PRIVATE
    SYSTEM_PYTHON="${CORVANE_SYSTEM_PYTHON}" TEST_SUPPORT_DIR="${CMAKE_SOURCE_DIR}/tests/support")
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()
