# Writes what the platform library needs to carry the C++ runtime for the code
# linked to it: a linker script that takes in the runtime symbols listed in
# SYMBOLS (cmake/runtime-symbols.txt), and a version script that keeps every
# other symbol of the runtime inside the platform, so that its dynamic symbol
# table stays small.
#   cmake -DNM=nm -DRUNTIME=libstdc++.a -DSYMBOLS=list -DLINKER_SCRIPT=out.ld
#         -DVERSION_SCRIPT=out.map -P RuntimeExports.cmake
execute_process(COMMAND ${NM} -g --defined-only ${RUNTIME}
                OUTPUT_VARIABLE listing ERROR_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${RUNTIME}")
endif()
string(REGEX MATCHALL "[0-9a-f]+ [A-Za-z] [^\n]+" defined "${listing}")
list(TRANSFORM defined REPLACE "^[0-9a-f]+ [A-Za-z] " "")
list(REMOVE_DUPLICATES defined)

file(STRINGS ${SYMBOLS} wanted REGEX "^[A-Za-z_]")
list(REMOVE_ITEM defined ${wanted})

list(JOIN wanted "\n    " extern)
file(WRITE ${LINKER_SCRIPT}.new "EXTERN(\n    ${extern}\n)\n")
list(JOIN defined ";\n    " local)
file(WRITE ${VERSION_SCRIPT}.new "{\n  local:\n    ${local};\n};\n")
file(COPY_FILE ${LINKER_SCRIPT}.new ${LINKER_SCRIPT} ONLY_IF_DIFFERENT)
file(COPY_FILE ${VERSION_SCRIPT}.new ${VERSION_SCRIPT} ONLY_IF_DIFFERENT)
file(REMOVE ${LINKER_SCRIPT}.new ${VERSION_SCRIPT}.new)
