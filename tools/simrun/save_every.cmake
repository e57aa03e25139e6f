# A run that saves and loads its game every EVERY days prints the same lines as one that never saves: the
# save file holds everything the world needs, every money figure to the last digit. Without arguments, eight
# companies for five years saving every 100 days; COMPANIES, DAYS, SEED and EVERY give another run.
foreach(pair "COMPANIES;8" "DAYS;1826" "SEED;23" "EVERY;100")
  list(GET pair 0 name)
  list(GET pair 1 value)
  if(NOT DEFINED ${name})
    set(${name} ${value})
  endif()
endforeach()
set(run ${COMPANIES}_${DAYS}_${SEED}_${EVERY})
set(args --companies ${COMPANIES} --days ${DAYS} --seed ${SEED})
execute_process(COMMAND ${SIMRUN} ${args} --save-every ${EVERY}
                OUTPUT_FILE ${OUT}/simrun_saved_${run}.txt RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "simrun with saves ended with ${rc}")
endif()
execute_process(COMMAND ${SIMRUN} ${args}
                OUTPUT_FILE ${OUT}/simrun_unsaved_${run}.txt RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "simrun without saves ended with ${rc}")
endif()
file(READ ${OUT}/simrun_saved_${run}.txt a)
file(READ ${OUT}/simrun_unsaved_${run}.txt b)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "simrun printed other lines after saving and loading every ${EVERY} days "
                      "(${OUT}/simrun_saved_${run}.txt, ${OUT}/simrun_unsaved_${run}.txt)")
endif()
string(FIND "${a}" "summary: ${DAYS} days" at)
if(at EQUAL -1)
  message(FATAL_ERROR "simrun printed no summary:\n${a}")
endif()
