# Writes a C++ source holding the built-in texts of resources/ as byte arrays.
# Called at build time: cmake -DOUTPUT=file.cpp -DINPUTS=a;b;c -DAT_START=x -P EmbedTexts.cmake
# The resource name is the file name in upper case with every "." made "_".
# The texts that every start reads (AT_START, file names) stay among the other
# read-only data; the rest, read only when a page needs them, are kept in a
# section of their own, away from the data a start touches.
set(body "// Generated from the texts of resources/. Do not edit.\n#include \"resources/EmbeddedTexts.h\"\n\nnamespace {\n")
set(table "")
set(index 0)
foreach(input IN LISTS INPUTS)
    get_filename_component(fname "${input}" NAME)
    string(REPLACE "." "_" rname "${fname}")
    string(TOUPPER "${rname}" rname)
    file(READ "${input}" hex HEX)
    string(LENGTH "${hex}" hexlen)
    math(EXPR size "${hexlen} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    set(placement "")
    list(FIND AT_START "${fname}" at_start)
    if(at_start EQUAL -1)
        set(placement "__attribute__((section(\"qorvel_texts\"))) ")
    endif()
    string(APPEND body "${placement}const unsigned char kText${index}[] = {${bytes}0x00};\n")
    string(APPEND table "    {\"${rname}\", kText${index}, ${size}},\n")
    math(EXPR index "${index} + 1")
endforeach()
# The table ends with an entry whose name is null, so that it is never empty;
# the span leaves that entry out.
string(APPEND body "const EmbeddedText kTexts[] = {\n${table}    {nullptr, nullptr, 0},\n};\n\n} // namespace\n\n"
    "std::span<const EmbeddedText> EmbeddedTexts() {\n    return std::span(kTexts).first(std::size(kTexts) - 1);\n}\n")
file(WRITE "${OUTPUT}.tmp" "${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
