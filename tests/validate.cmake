# Runs a validator on one file: cmake -DVALIDATOR=name -DPACKAGE=debian-package
# "-DARGUMENTS=a;b" -DFILE=path -P validate.cmake. Fails when the validator
# exits with an error or reports a warning, an error or a hint; prints a line
# CTest takes as a skip when the validator is not installed.
find_program(validator ${VALIDATOR})
if(NOT validator)
    message("SKIPPED: ${VALIDATOR} is not installed (apt-get install ${PACKAGE}, or make test)")
    return()
endif()
execute_process(COMMAND ${validator} ${ARGUMENTS} ${FILE}
    RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
message("${VALIDATOR} ${FILE}:\n${report}")
string(TOLOWER "${report}" lower_report)
if(NOT result EQUAL 0 OR lower_report MATCHES "warning|error|hint")
    message(FATAL_ERROR "${VALIDATOR} found faults in ${FILE}")
endif()
