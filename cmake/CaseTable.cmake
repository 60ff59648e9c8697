# Writes the upper-case table of text/ from the Unicode character database.
# Called at build time: cmake -DINPUT=UnicodeData.txt -DOUTPUT=file.cpp -P CaseTable.cmake
# Field 12 of a line of UnicodeData.txt is the simple upper-case mapping; the
# release comes from the header of DerivedAge.txt beside it ("# DerivedAge-15.0.0.txt").
get_filename_component(folder "${INPUT}" DIRECTORY)
set(version "")
foreach(header IN ITEMS DerivedAge.txt Blocks.txt)
    if(EXISTS "${folder}/${header}")
        file(STRINGS "${folder}/${header}" first LIMIT_COUNT 1)
        if(first MATCHES "^# [A-Za-z]+-([0-9]+\\.[0-9]+\\.[0-9]+)\\.txt")
            set(version "${CMAKE_MATCH_1}")
            break()
        endif()
    endif()
endforeach()
if(version STREQUAL "")
    message(FATAL_ERROR "cannot tell the Unicode version of ${INPUT}: no DerivedAge.txt or Blocks.txt beside it")
endif()

set(field "[^;]*;")
set(fields "${field}${field}${field}${field}${field}${field}${field}${field}${field}${field}${field}")
file(STRINGS "${INPUT}" lines REGEX "^[0-9A-F]+;${fields}[0-9A-F]+;")
set(rows "")
set(count 0)
foreach(line IN LISTS lines)
    string(REGEX MATCH "^([0-9A-F]+);${fields}([0-9A-F]+);" row "${line}")
    if(NOT row)
        message(FATAL_ERROR "cannot read the line ${line} of ${INPUT}")
    endif()
    string(APPEND rows "    {0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_2}},\n")
    math(EXPR count "${count} + 1")
endforeach()
if(count LESS 1000)
    message(FATAL_ERROR "${INPUT} holds only ${count} upper-case mappings; is it UnicodeData.txt?")
endif()

file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT} (Unicode ${version}). Do not edit.
#include \"text/CaseTable.h\"

namespace qorvel::text {

const CaseMapping kUpperCaseTable[] = {
${rows}};
const std::size_t kUpperCaseTableSize = sizeof kUpperCaseTable / sizeof kUpperCaseTable[0];
const char kUnicodeVersion[] = \"${version}\";

} // namespace qorvel::text
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
