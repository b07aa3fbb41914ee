# The committed example library must be exactly what its sources make:
#   Symbols.json == scripts/make-example-library.py output  (when Python is there)
#   Symbols.glb  == glbtool build Symbols.json
#   Symbols.glb  == the generator's own byte-layout writer   (a second, independent writer)
# Run with -DGLBTOOL=... -DSOURCE_DIR=... -DWORK_DIR=... [-DPYTHON=...].
set(examples "${SOURCE_DIR}/resources/examples")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}): ${err}")
  endif()
endfunction()

function(same a b what)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${a}" "${b}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: ${a} differs from ${b}")
  endif()
endfunction()

run("${GLBTOOL}" build "${examples}/Symbols.json" "${WORK_DIR}/Symbols.glb")
same("${examples}/Symbols.glb" "${WORK_DIR}/Symbols.glb"
     "the committed Symbols.glb is not what glbtool builds from Symbols.json; rebuild it")

if(PYTHON)
  run("${PYTHON}" "${SOURCE_DIR}/scripts/make-example-library.py"
      --json "${WORK_DIR}/Symbols.json" --glb "${WORK_DIR}/Symbols.py.glb")
  same("${examples}/Symbols.json" "${WORK_DIR}/Symbols.json"
       "Symbols.json was edited by hand or the generator changed; run scripts/make-example-library.py")
  same("${WORK_DIR}/Symbols.glb" "${WORK_DIR}/Symbols.py.glb"
       "glbtool build and the generator's writer disagree about the file layout")
endif()
