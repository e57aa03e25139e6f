# Runs simrun for four months on catalogues filled with values far outside their fields' ranges and at their
# edges (tests/fixtures/catalogues/extreme); fails unless every run ends cleanly. The data folder is the
# fixture's catalogues beside the data set's masks and language files.
set(world ${OUT}/extreme_world)
file(REMOVE_RECURSE ${world})
file(COPY ${FIXTURE}/ DESTINATION ${world})
foreach(folder images language)
  file(CREATE_LINK ${DATA}/${folder} ${world}/${folder} SYMBOLIC)
endforeach()
foreach(seed 1 3)
  execute_process(COMMAND ${SIMRUN} --companies 8 --days 120 --seed ${seed} --data ${world}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "simrun on the extreme catalogues (seed ${seed}) ended with ${rc}:\n${out}\n${err}")
  endif()
  string(FIND "${out}" "summary: 120 days" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "simrun printed no summary:\n${out}\n${err}")
  endif()
endforeach()
