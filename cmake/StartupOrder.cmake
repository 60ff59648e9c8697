# The code a start runs is laid out together at the start of each shipped
# object's code: every function in its own section, ordered by the linker
# from cmake/startup-order.txt (scripts/startup-order.py writes it). The kernel
# maps each touched page of a file with its neighbours, so start-up code spread
# over the whole file makes the whole file resident; packed, a start touches a
# few pages. The loader's initialisation function and the stubs of calls into
# other libraries go just before it (cmake/startup-early.ld), not after all
# the rest. The neighbours are those in the same 64 KiB: each segment starts
# on such a boundary in the file and in memory (the loader keeps the
# alignment), so the packed start-up code fills whole blocks from the start
# of its segment rather than straddling one more wherever the object happens
# to be loaded. Needs lld; with another linker the layout is the compiler's own.
include(CheckLinkerFlag)
set(QORVEL_STARTUP_ORDER_FILE ${CMAKE_SOURCE_DIR}/cmake/startup-order.txt)
set(QORVEL_STARTUP_SCRIPT ${CMAKE_SOURCE_DIR}/cmake/startup-early.ld)
check_linker_flag(CXX "-fuse-ld=lld" QORVEL_HAVE_LLD)
if(QORVEL_HAVE_LLD AND NOT QORVEL_FUZZ)
    add_compile_options(-ffunction-sections)
endif()

# lld 15 and later also pack the relative relocations (DT_RELR, which glibc
# 2.36 and later reads): a bitmap of a few hundred bytes where every pointer
# in the data would otherwise have an entry of 24 bytes, all of them read and
# so made resident at each start. The compiler finds that lld as ld.lld in a
# folder of the build given with -B.
set(QORVEL_LINKER_OPTIONS -fuse-ld=lld)
find_program(QORVEL_PACKING_LLD NAMES ld.lld-16 ld.lld-15)
if(QORVEL_HAVE_LLD AND QORVEL_PACKING_LLD)
    set(QORVEL_LINKER_DIR ${CMAKE_BINARY_DIR}/linker)
    file(MAKE_DIRECTORY ${QORVEL_LINKER_DIR})
    file(CREATE_LINK ${QORVEL_PACKING_LLD} ${QORVEL_LINKER_DIR}/ld.lld SYMBOLIC)
    set(CMAKE_REQUIRED_LINK_OPTIONS -B${QORVEL_LINKER_DIR} -fuse-ld=lld)
    check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" QORVEL_HAVE_RELR)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(QORVEL_HAVE_RELR)
        set(QORVEL_LINKER_OPTIONS -B${QORVEL_LINKER_DIR} -fuse-ld=lld -Wl,-z,pack-relative-relocs)
    endif()
endif()

function(qorvel_startup_order target)
    if(NOT QORVEL_HAVE_LLD OR QORVEL_FUZZ)
        return()
    endif()
    target_link_options(${target} PRIVATE ${QORVEL_LINKER_OPTIONS}
        -Wl,-z,max-page-size=0x10000 -Wl,-z,separate-loadable-segments
        -Wl,--symbol-ordering-file=${QORVEL_STARTUP_ORDER_FILE} -Wl,--no-warn-symbol-ordering
        ${QORVEL_STARTUP_SCRIPT})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${QORVEL_STARTUP_ORDER_FILE}
                 ${QORVEL_STARTUP_SCRIPT})
endfunction()
