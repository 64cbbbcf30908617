# Runs the mix-settings form generator into DIR and fails when either form
# differs from the committed one in FORMS.
execute_process(COMMAND ${GEN} ${DIR}/DialogMixCh.ui ${DIR}/DialogMixI.ui RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generator failed: ${rc}")
endif()
foreach(form DialogMixCh DialogMixI)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DIR}/${form}.ui ${FORMS}/${form}.ui RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "${form}.ui is not what the generator writes; run the mix_dialog_forms target")
  endif()
endforeach()
