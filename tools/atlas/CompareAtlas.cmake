# Regenerates the atlas into OUT and fails unless both files equal the committed ones in EXPECTED.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${ATLAS} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ovalisk-atlas failed with ${rc}")
endif()
foreach(name CellAtlas.png CellAtlas.json)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${EXPECTED}/${name}
                  RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "${name} differs from the committed ${EXPECTED}/${name}: rerun ovalisk-atlas")
  endif()
endforeach()
