# Reads the layer table (cmake/layers.txt) and makes one library a layer that
# holds sources: qorvel_platform (shared; the caller names its file and
# version) and a static, position-independent library for each other layer,
# each linked to the layers it uses. A folder's new files join its layer with
# no edit here. The layer "public" (the C interface) is headers only; a layer
# whose library a folder's own CMakeLists.txt makes (qorvel_text) is linked
# but not made here, and "host" is made and linked by host/CMakeLists.txt.
#
# The resources register themselves with the platform when they are loaded,
# from an object nothing else refers to, so every program takes them whole:
# link QORVEL_RESOURCES_LINK rather than qorvel_resources itself.
set(QORVEL_RESOURCES_LINK "$<LINK_LIBRARY:WHOLE_ARCHIVE,qorvel_resources>")

function(qorvel_layer_sources table)
    file(STRINGS ${table} lines REGEX "^(layer|path)[ \t]")
    set(layers "")
    set(file_entries "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "[ \t]+" ";" words "${line}")
        list(POP_FRONT words kind name)
        if(kind STREQUAL "layer")
            list(APPEND layers ${name})
            set(uses_${name} ${words})
            set(sources_${name} "")
        else()
            list(GET words 0 layer)
            if(name MATCHES "/$")
                file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}*.cpp)
                list(APPEND sources_${layer} ${found})
            else()
                list(APPEND file_entries "${name}=${layer}")
            endif()
        endif()
    endforeach()
    # A file named on its own leaves its folder's layer for the one it names.
    foreach(entry IN LISTS file_entries)
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 path)
        list(GET pair 1 layer)
        if(NOT path MATCHES "\\.cpp$")
            continue()
        endif()
        foreach(other IN LISTS layers)
            list(REMOVE_ITEM sources_${other} ${CMAKE_SOURCE_DIR}/${path})
        endforeach()
        if(EXISTS ${CMAKE_SOURCE_DIR}/${path})
            list(APPEND sources_${layer} ${CMAKE_SOURCE_DIR}/${path})
        endif()
    endforeach()

    set(built "")
    set(made_elsewhere "")
    foreach(layer IN LISTS layers)
        if(layer STREQUAL "public" OR layer STREQUAL "host")
            continue()
        endif()
        if(TARGET qorvel_${layer})
            list(APPEND made_elsewhere ${layer})
            add_dependencies(qorvel_${layer} qorvel_include_check)
            continue()
        endif()
        if(layer STREQUAL "platform")
            add_library(qorvel_platform SHARED ${sources_platform})
        else()
            add_library(qorvel_${layer} STATIC ${sources_${layer}})
            set_target_properties(qorvel_${layer} PROPERTIES
                POSITION_INDEPENDENT_CODE ON
                CXX_VISIBILITY_PRESET hidden
                VISIBILITY_INLINES_HIDDEN ON)
        endif()
        target_include_directories(qorvel_${layer} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/include)
        add_dependencies(qorvel_${layer} qorvel_include_check)
        list(APPEND built ${layer})
    endforeach()
    foreach(layer IN LISTS built)
        foreach(used IN LISTS uses_${layer})
            if(used STREQUAL "resources")
                target_link_libraries(qorvel_${layer} PUBLIC ${QORVEL_RESOURCES_LINK})
            elseif(used IN_LIST built OR used IN_LIST made_elsewhere)
                target_link_libraries(qorvel_${layer} PUBLIC qorvel_${used})
            endif()
        endforeach()
    endforeach()
endfunction()
