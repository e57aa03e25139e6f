# A run that saves and loads its game every 100 days prints the same lines as one that never saves: the
# save file holds everything the world needs.
execute_process(COMMAND ${SIMRUN} --companies 8 --days 1826 --seed 23 --save-every 100
                OUTPUT_FILE ${OUT}/simrun_saved.txt RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "simrun with saves ended with ${rc}")
endif()
execute_process(COMMAND ${SIMRUN} --companies 8 --days 1826 --seed 23
                OUTPUT_FILE ${OUT}/simrun_unsaved.txt RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "simrun without saves ended with ${rc}")
endif()
file(READ ${OUT}/simrun_saved.txt a)
file(READ ${OUT}/simrun_unsaved.txt b)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "simrun printed other lines after saving and loading")
endif()
string(FIND "${a}" "summary: 1826 days" at)
if(at EQUAL -1)
  message(FATAL_ERROR "simrun printed no summary:\n${a}")
endif()
