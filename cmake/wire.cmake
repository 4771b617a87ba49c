# Wire records, generated at build time: thrift --gen xml reads each .thrift file, and
# tools/wiregen turns the XML into one header per record and enumeration and one source per
# file. Nothing generated is committed. The test records (tests/wire/idl) are generated the
# same way into the test binaries only.

find_program(STREVO_THRIFT thrift REQUIRED)
# Debian's interpreter: the one that has its python3-thrift module.
set(STREVO_PYTHON /usr/bin/python3)
set(STREVO_WIREGEN ${CMAKE_SOURCE_DIR}/tools/wiregen/wiregen.py)

# strevo_wire_generate(<name> <idl dir> <fwd header> <out sources var>)
function(strevo_wire_generate name idl_dir fwd out_var)
  file(GLOB idl CONFIGURE_DEPENDS ${idl_dir}/*.thrift)
  set(xml_dir ${CMAKE_BINARY_DIR}/wire/${name}_xml)
  set(py_dir ${CMAKE_BINARY_DIR}/wire/${name}_py)
  set(src_dir ${STREVO_GEN_DIR}/${name}_src)
  set(xmls)
  set(pys)
  set(sources)
  set(parts)
  foreach(file IN LISTS idl)
    get_filename_component(module ${file} NAME_WE)
    # A big file compiles in parts of about 40 records, in parallel; cmake runs again when an
    # IDL file changes so that the count stays right.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(STRINGS ${file} structs REGEX "^(struct|union|exception) ")
    list(LENGTH structs count)
    math(EXPR count "(${count} + 39) / 40")
    if(count LESS 1)
      set(count 1)
    endif()
    list(APPEND parts --parts ${module}=${count})
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      list(APPEND sources ${src_dir}/${module}_${i}.cpp)
    endforeach()
    add_custom_command(
      OUTPUT ${xml_dir}/${module}.xml
      COMMAND ${CMAKE_COMMAND} -E make_directory ${xml_dir}
      COMMAND ${STREVO_THRIFT} --gen xml -I ${idl_dir} -out ${xml_dir} ${file}
      DEPENDS ${file}
      COMMENT "thrift --gen xml ${module}.thrift"
      VERBATIM)
    # Python code from Thrift's own generator: the independent peer of the compatibility test.
    add_custom_command(
      OUTPUT ${py_dir}/${module}/ttypes.py
      COMMAND ${CMAKE_COMMAND} -E make_directory ${py_dir}
      COMMAND ${STREVO_THRIFT} --gen py -I ${idl_dir} -out ${py_dir} ${file}
      DEPENDS ${file}
      COMMENT "thrift --gen py ${module}.thrift"
      VERBATIM)
    list(APPEND xmls ${xml_dir}/${module}.xml)
    list(APPEND pys ${py_dir}/${module}/ttypes.py)
  endforeach()
  if(NOT idl)
    set(${out_var} "" PARENT_SCOPE)
    return()
  endif()
  add_custom_command(
    OUTPUT ${sources} ${STREVO_GEN_DIR}/${fwd}
    COMMAND ${STREVO_PYTHON} ${STREVO_WIREGEN} --out ${STREVO_GEN_DIR} --sources ${src_dir}
            --fwd ${fwd} ${parts} ${xmls}
    DEPENDS ${xmls} ${STREVO_WIREGEN}
    COMMENT "wiregen ${name}"
    VERBATIM)
  add_custom_target(${name}_gen DEPENDS ${sources} ${STREVO_GEN_DIR}/${fwd} ${pys})
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

strevo_wire_generate(wire ${CMAKE_SOURCE_DIR}/src/wire/idl wire/wire_fwd.h STREVO_WIRE_SOURCES)
strevo_wire_generate(wire_test ${CMAKE_SOURCE_DIR}/tests/wire/idl wire/test/test_fwd.h
                     STREVO_WIRE_TEST_SOURCES)

if(STREVO_WIRE_SOURCES)
  target_sources(strevo_wire PRIVATE ${STREVO_WIRE_SOURCES})
  # Every layer may include generated headers: they must exist before anything compiles.
  foreach(target strevo_engine strevo_platform strevo_wire strevo_content strevo_game)
    add_dependencies(${target} wire_gen)
  endforeach()
endif()

# The executables are declared after this file: attach to them once they exist.
function(strevo_wire_attach)
  set(targets strevo strevo_tests strevo_bench)
  if(STREVO_SANITIZE)
    file(GLOB fuzzers ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
    foreach(src IN LISTS fuzzers)
      get_filename_component(fuzz ${src} NAME_WE)
      list(APPEND targets ${fuzz})
    endforeach()
  endif()
  foreach(target IN LISTS targets)
    if(NOT TARGET ${target})
      continue()
    endif()
    if(TARGET wire_gen)
      add_dependencies(${target} wire_gen)
    endif()
    if(NOT target STREQUAL "strevo" AND STREVO_WIRE_TEST_SOURCES)
      target_sources(${target} PRIVATE ${STREVO_WIRE_TEST_SOURCES})
      target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
      add_dependencies(${target} wire_test_gen)
    endif()
  endforeach()
  if(TARGET strevo_tests)
    target_compile_definitions(strevo_tests PRIVATE
      STREVO_WIRE_PY_DIRS="${CMAKE_BINARY_DIR}/wire/wire_py:${CMAKE_BINARY_DIR}/wire/wire_test_py"
      STREVO_PYTHON="${STREVO_PYTHON}")
  endif()
endfunction()
cmake_language(DEFER CALL strevo_wire_attach)
