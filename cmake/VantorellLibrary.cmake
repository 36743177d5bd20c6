# The library of one layer: the sources directly in the calling folder, and those below each
# folder named in SUBFOLDERS, except the files matching EXCLUDE; linked to the layers below it
# (LINK). scripts/check-layers.py checks that a layer links and includes only layers below.
# New files are picked up at the next build without editing the CMakeLists.
function(vantorell_library name)
    cmake_parse_arguments(ARG "" "" "SUBFOLDERS;EXCLUDE;LINK" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    foreach(sub IN LISTS ARG_SUBFOLDERS)
        file(GLOB_RECURSE below CONFIGURE_DEPENDS
            "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h")
        list(APPEND sources ${below})
    endforeach()
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${ex}")
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()
