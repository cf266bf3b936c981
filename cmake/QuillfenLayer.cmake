# quillfen_layer(NAME deps...): the static library quillfen_NAME from every .cpp
# under src/NAME/. Its headers are reached as "NAME/...", through an include
# folder of its own that holds only that layer, so a layer sees the headers of
# the layers it links and no others.
function(quillfen_layer name)
  set(src_dir ${PROJECT_SOURCE_DIR}/src/${name})
  set(inc_dir ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${inc_dir})
  if(NOT EXISTS ${inc_dir}/${name})
    file(CREATE_LINK ${src_dir} ${inc_dir}/${name} SYMBOLIC)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src_dir}/*.cpp)
  # The program entry is compiled into the executable, not the library.
  list(FILTER sources EXCLUDE REGEX "^${src_dir}/main\\.cpp$")
  if(sources)
    add_library(quillfen_${name} STATIC ${sources})
    target_include_directories(quillfen_${name} PUBLIC ${inc_dir})
    target_link_libraries(quillfen_${name} PUBLIC ${ARGN})
  else()
    add_library(quillfen_${name} INTERFACE)
    target_include_directories(quillfen_${name} INTERFACE ${inc_dir})
    target_link_libraries(quillfen_${name} INTERFACE ${ARGN})
  endif()
endfunction()
