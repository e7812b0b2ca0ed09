# cmake -DMEMBERS=ferro-members -DDOCS=docs/script-members.md -P CompareWithDocs.cmake
# Fails when the member list in the docs is not what the registrations give.
execute_process(COMMAND "${MEMBERS}" OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${MEMBERS} failed: ${status}")
endif()
file(READ "${DOCS}" documented)
if(NOT listed STREQUAL documented)
    message(FATAL_ERROR "${DOCS} does not match the registrations: run scripts/list-members")
endif()
