# Adds every sub-folder of the current folder that has a CMakeLists.txt, in
# name order (a macro, so that the folders see the caller's scope).
macro(morvan_add_feature_folders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endmacro()

# A subsystem's library pair (logic and windows) whose sources come from
# feature folders: every sub-folder with a CMakeLists.txt adds its own files
# with target_sources(<lib> PRIVATE ...). A pair with no feature yet gets an
# empty source, so that the program links before the first window is built.
#
# A library's automatic moc runs again when a file it read changes or a list
# file of the folder that made the library, never when a sub-folder's
# CMakeLists.txt adds a header: a new Q_OBJECT header would get no
# meta-object, and the link would miss its vtable. So each library's list of
# sources is written to <lib>_sources.txt in the build folder (only when it
# changed) and made a list file of this folder, on which the moc depends.
function(morvan_feature_libraries logic ui)
  morvan_add_feature_folders()
  foreach(lib ${logic} ${ui})
    get_target_property(sources ${lib} SOURCES)
    if(NOT sources)
      set(empty ${CMAKE_CURRENT_BINARY_DIR}/${lib}_empty.cpp)
      file(WRITE ${empty} "// ${lib} has no sources yet.\n")
      target_sources(${lib} PRIVATE ${empty})
      set(sources ${empty})
    endif()
    list(JOIN sources "\n" listed)
    set(sources_file ${CMAKE_CURRENT_BINARY_DIR}/${lib}_sources.txt)
    file(CONFIGURE OUTPUT ${sources_file} CONTENT "${listed}\n" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sources_file})
  endforeach()
endfunction()

# Test folders: every sub-folder with a CMakeLists.txt declares its tests.
function(morvan_feature_tests)
  morvan_add_feature_folders()
endfunction()
